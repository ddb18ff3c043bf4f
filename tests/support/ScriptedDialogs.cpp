/*
 * Plays the user at the program's dialogs: an override records what it was shown, then takes the
 * oldest answer from the queue of its own kind, so the order of answers counts within a kind and
 * not between kinds. Progress has no queue; two counters choose which one is cancelled, and its
 * steps are written back into the ScriptedDialogs object, which must outlive it.
 */
#include "tests/support/ScriptedDialogs.h"

#include <QPageLayout>
#include <QPrinter>

#include <utility>

class ScriptedDialogs::ScriptedProgress : public Progress
{
public:
    ScriptedProgress(ScriptedDialogs &dialogs, int cancelAfter)
        : m_dialogs(dialogs)
        , m_cancelAfter(cancelAfter)
    {
    }

    bool advance(qint64 done) override
    {
        m_dialogs.progressSteps.append(done);
        // The step is counted before the test: with a limit of 3, two advances return true and the
        // third false, as do later ones. A negative limit never cancels.
        return m_cancelAfter < 0 || m_dialogs.progressSteps.size() < m_cancelAfter;
    }

private:
    ScriptedDialogs &m_dialogs;
    int m_cancelAfter;
};

std::unique_ptr<Progress> ScriptedDialogs::startProgress(const QString &caption, qint64 total)
{
    shown.append({Kind::Progress, caption});
    // The length of this list is the count that advance() compares with its limit, so it has to
    // start empty.
    progressSteps.clear();
    progressTotal = total;
    // After cancelProgressAfter(3, 1) the first progress runs through and brings the counter to 0,
    // the second gets the limit 3, and the exchange leaves -1, so the third runs through again.
    if (m_progressesBeforeCancel > 0) {
        --m_progressesBeforeCancel;
        return std::make_unique<ScriptedProgress>(*this, -1);
    }
    return std::make_unique<ScriptedProgress>(*this, std::exchange(m_cancelAfter, -1));
}

ScriptedDialogs::ScriptedDialogs()
    : m_previous(setDialogs(this))
{
}

// Nested objects must end in reverse order, or one already destroyed is installed again.
ScriptedDialogs::~ScriptedDialogs() { setDialogs(m_previous); }

QStringList ScriptedDialogs::messages() const
{
    QStringList texts;
    for (const Shown &s : shown) {
        if (s.kind == Kind::Message || s.kind == Kind::Error)
            texts.append(s.text);
    }
    return texts;
}

QStringList ScriptedDialogs::promptValues() const
{
    QStringList values;
    for (const Shown &s : shown) {
        if (s.kind == Kind::Input)
            values.append(s.text);
    }
    return values;
}

void ScriptedDialogs::clear()
{
    // Answers still queued, questionDefaults and the progress values are kept.
    shown.clear();
    unanswered.clear();
    previews.clear();
}

namespace {

// For the text queues T is itself an optional: the outer one is empty when nothing was queued, the
// inner one when a cancel was queued. The callers' value_or() folds both into a cancel, and just
// the first is noted in unanswered.
template <typename T>
std::optional<T> takeAnswer(QList<T> &queue, QStringList &unanswered, const QString &what)
{
    if (queue.isEmpty()) {
        unanswered.append(what);
        return std::nullopt;
    }
    return queue.takeFirst();
}

} // namespace

std::optional<QString> ScriptedDialogs::inputQuery(const QString &caption, const QString &prompt, const QString &value)
{
    shown.append({Kind::Input, value});
    return takeAnswer(m_inputs, unanswered, caption + QLatin1String(": ") + prompt).value_or(std::nullopt);
}

void ScriptedDialogs::showMessage(const QString &text) { shown.append({Kind::Message, text}); }

void ScriptedDialogs::showError(const QString &text) { shown.append({Kind::Error, text}); }

Answer ScriptedDialogs::ask(const QString &text, bool withCancel, Answer byDefault)
{
    shown.append({Kind::Question, text});
    questionDefaults.append(byDefault);
    // byDefault is recorded but never given as the answer; without a queued one, the reply is
    // Cancel where that button exists and No elsewhere.
    return takeAnswer(m_answers, unanswered, text).value_or(withCancel ? Answer::Cancel : Answer::No);
}

std::optional<QString> ScriptedDialogs::openFile(const FileOpenOptions &options)
{
    dialogDirectory = options.directory;
    shown.append({Kind::OpenFile, options.filter});
    return takeAnswer(m_files, unanswered, QStringLiteral("open file")).value_or(std::nullopt);
}

std::optional<QString> ScriptedDialogs::openPicture(const QString &filter, const QString &directory)
{
    dialogDirectory = directory;
    shown.append({Kind::OpenPicture, filter});
    return takeAnswer(m_pictures, unanswered, QStringLiteral("open picture")).value_or(std::nullopt);
}

std::optional<QString> ScriptedDialogs::chooseFolder(const QString &caption, const QString &directory)
{
    dialogDirectory = directory;
    shown.append({Kind::Folder, caption});
    return takeAnswer(m_folders, unanswered, caption).value_or(std::nullopt);
}

bool ScriptedDialogs::confirmMerge(const MergePreview &preview)
{
    shown.append({Kind::Preview, preview.summary});
    previews.append({preview.summary, preview.lines()});
    // The lines are already stored, so what this callback changes on disk does not alter the
    // recorded preview.
    if (whilePreviewShows)
        whilePreviewShows();
    return takeAnswer(m_merges, unanswered, QStringLiteral("Merge Preview")).value_or(false);
}

bool ScriptedDialogs::choosePrinter(QPrinter &printer)
{
    // The page size is read before the printer is switched to PDF, so it is the one the caller had
    // set. On a cancel the printer is left unchanged.
    shown.append({Kind::Print, printer.pageLayout().pageSize().name()});
    const std::optional<QString> pdf = takeAnswer(m_prints, unanswered, QStringLiteral("print")).value_or(std::nullopt);
    if (!pdf)
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(*pdf);
    return true;
}

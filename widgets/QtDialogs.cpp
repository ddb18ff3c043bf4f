/*
 * Answers the program's requests for questions, messages, files and progress with modal Qt
 * dialogs. Each is placed over the window active at the time of the call, and a cancelled request
 * for a text or a path comes back as no value. Messages are shortened before they are laid out,
 * and file filters are rewritten into Qt's form. Progress lives as long as the object handed out,
 * and the work has to report to it regularly for the bar to move and Cancel to be noticed.
 */
#include "widgets/QtDialogs.h"

#include "widgets/MergePreviewDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProgressDialog>

namespace {

// Null while no window of the program is active; the dialog then has no parent.
QWidget *dialogParent() { return QApplication::activeWindow(); }

QString title() { return QCoreApplication::applicationName(); }

// A message box lays its whole text out at once, and a message quoting a long
// line of a damaged file would freeze the program for minutes. Both ends stay,
// so the message still says what went wrong.
QString shortened(const QString &text)
{
    constexpr qsizetype keep = 500;
    if (text.size() <= 2 * keep)
        return text;
    // 1500 characters become 500, an ellipsis and 500; up to 1000 pass unchanged.
    return text.left(keep) + QChar(0x2026) + text.right(keep);
}

} // namespace

QString qtFileFilter(const QString &filter)
{
    // Text|*.txt;*.log|All|*.* becomes Text (*.txt *.log);;All (*). A last name with no patterns
    // after it is left out, and an empty filter gives an empty result.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // "*.*" means every file, with or without a dot.
        for (QString &pattern : patterns) {
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        // Both values go in by one arg call, so a %1 inside a name is not replaced.
        entries.append(QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' '))));
    }
    return entries.join(QLatin1String(";;"));
}

std::optional<QString> QtDialogs::inputQuery(const QString &caption, const QString &prompt, const QString &value)
{
    // The flag tells Cancel from an empty text that was accepted.
    bool ok = false;
    const QString text = QInputDialog::getText(dialogParent(), caption, prompt, QLineEdit::Normal, value, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

void QtDialogs::showMessage(const QString &text) { QMessageBox::information(dialogParent(), title(), shortened(text)); }

void QtDialogs::showError(const QString &text) { QMessageBox::critical(dialogParent(), title(), shortened(text)); }

Answer QtDialogs::ask(const QString &text, bool withCancel, Answer byDefault)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    const auto buttonOf = [](Answer answer) {
        switch (answer) {
        case Answer::Yes:
            return QMessageBox::Yes;
        case Answer::No:
            return QMessageBox::No;
        case Answer::Cancel:
            break;
        }
        return QMessageBox::Cancel;
    };
    switch (QMessageBox::question(dialogParent(), title(), shortened(text), buttons, buttonOf(byDefault))) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        // Any other result counts as Cancel only where Cancel was offered, so a plain yes or no
        // question never returns it.
        return withCancel ? Answer::Cancel : Answer::No;
    }
}

std::optional<QString> QtDialogs::openFile(const FileOpenOptions &options)
{
    QFileDialog dialog(dialogParent());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile also lets the user name a file that does not exist yet.
    dialog.setFileMode(options.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilter(qtFileFilter(options.filter));
    dialog.setDefaultSuffix(options.defaultExtension);
    dialog.setDirectory(options.directory);
    dialog.selectFile(options.initialName);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setSizeGripEnabled(options.resizable);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtDialogs::openPicture(const QString &filter, const QString &directory)
{
    const QString file = QFileDialog::getOpenFileName(dialogParent(), QString(), directory, qtFileFilter(filter),
                                                      nullptr, QFileDialog::DontUseNativeDialog);
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

std::optional<QString> QtDialogs::chooseFolder(const QString &caption, const QString &directory)
{
    const QString folder = QFileDialog::getExistingDirectory(dialogParent(), caption, directory);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

bool QtDialogs::confirmMerge(const MergePreview &preview)
{
    MergePreviewDialog dialog(preview, dialogParent());
    return dialog.exec() == QDialog::Accepted;
}

namespace {

class DialogProgress : public Progress
{
public:
    // A total of 0 or less becomes 1, since advance divides by it.
    DialogProgress(const QString &caption, qint64 total)
        : m_dialog(caption, QStringLiteral("Cancel"), 0, steps, dialogParent())
        , m_total(qMax<qint64>(total, 1))
    {
        m_dialog.setWindowTitle(caption);
        // setValue handles pending events only for a modal dialog; that is how a click on Cancel
        // gets in while the work runs.
        m_dialog.setWindowModality(Qt::ApplicationModal);
        m_dialog.setMinimumDuration(500);
        // By default the dialog resets and hides itself at its top value, though work may still be
        // going on.
        m_dialog.setAutoReset(false);
        m_dialog.setAutoClose(false);
        m_dialog.setValue(0);
        m_shown.start();
    }

    bool advance(qint64 done) override
    {
        // The dialog handles events at each new value, which is slow done
        // for every one of 100,000 teams: the bar moves in steps and at
        // most every 50 ms, often enough for Cancel to answer at once.
        const int step = int(qBound<qint64>(0, done * steps / m_total, qint64(steps)));
        // A step held back by the time limit is not lost: a later call compares with the value
        // shown and catches up. Of 100,000 teams, 2,500 done make step 25.
        if (step != m_dialog.value() && m_shown.elapsed() >= 50) {
            m_dialog.setValue(step);
            m_shown.restart();
        }
        return !m_dialog.wasCanceled();
    }

private:
    static constexpr int steps = 1000;
    QProgressDialog m_dialog;
    qint64 m_total;
    QElapsedTimer m_shown;
};

} // namespace

std::unique_ptr<Progress> QtDialogs::startProgress(const QString &caption, qint64 total)
{
    return std::make_unique<DialogProgress>(caption, total);
}

bool QtDialogs::choosePrinter(QPrinter &printer)
{
    QPrintDialog dialog(&printer, dialogParent());
    return dialog.exec() == QDialog::Accepted;
}

#pragma once

#include "widgets/Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Answers from queues filled by a test, and records everything shown in order.
// An interaction with no answer queued is recorded in unanswered and cancelled.
class ScriptedDialogs : public Dialogs
{
public:
    enum class Kind { Input, Message, Error, Question, OpenFile, OpenPicture, Progress, Folder, Preview, Print };
    struct Shown
    {
        Kind kind;
        QString text;
    };

    // Installs itself as the program's dialogs for its lifetime.
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    void answerInput(std::optional<QString> answer) { m_inputs.append(std::move(answer)); }
    void answerQuestion(Answer answer) { m_answers.append(answer); }
    void answerOpenFile(std::optional<QString> path) { m_files.append(std::move(path)); }
    void answerOpenPicture(std::optional<QString> path) { m_pictures.append(std::move(path)); }
    void answerFolder(std::optional<QString> path) { m_folders.append(std::move(path)); }
    // Merge, or Cancel for false.
    void answerMerge(bool merge) { m_merges.append(merge); }
    // The next progress, or the one after the next `later` ones, is cancelled at its steps-th advance.
    void cancelProgressAfter(int steps, int later = 0)
    {
        m_cancelAfter = steps;
        m_progressesBeforeCancel = later;
    }
    // The print dialog is answered by printing into this PDF file; nothing is Cancel.
    void answerPrint(std::optional<QString> pdfPath) { m_prints.append(std::move(pdfPath)); }

    // The texts of messages and errors, in the order shown.
    QStringList messages() const;
    // The value each input prompt was shown with, in order.
    QStringList promptValues() const;
    void clear();

    QList<Shown> shown;
    // The answer Enter would give to each question, in order.
    QList<Answer> questionDefaults;
    QStringList unanswered;
    // Where the last file or picture dialog started.
    QString dialogDirectory;
    // The values the last progress advanced to, in order, and its total.
    QList<qint64> progressSteps;
    qint64 progressTotal = 0;
    // Run while each merge preview shows, before it is answered: another
    // program writing meanwhile.
    std::function<void()> whilePreviewShows;
    // Every merge preview shown, in order, its lines made at once.
    struct ShownPreview
    {
        QString summary;
        QStringList lines;
    };
    QList<ShownPreview> previews;

    std::optional<QString> inputQuery(const QString &caption, const QString &prompt, const QString &value) override;
    void showMessage(const QString &text) override;
    void showError(const QString &text) override;
    Answer ask(const QString &text, bool withCancel, Answer byDefault) override;
    std::optional<QString> openFile(const FileOpenOptions &options) override;
    std::optional<QString> openPicture(const QString &filter, const QString &directory) override;
    std::optional<QString> chooseFolder(const QString &caption, const QString &directory) override;
    bool confirmMerge(const MergePreview &preview) override;
    std::unique_ptr<Progress> startProgress(const QString &caption, qint64 total) override;
    // Recorded with the name of the page size the printer was offered with.
    bool choosePrinter(QPrinter &printer) override;

private:
    class ScriptedProgress;

    Dialogs *m_previous;
    QList<std::optional<QString>> m_inputs;
    QList<Answer> m_answers;
    QList<std::optional<QString>> m_files;
    QList<std::optional<QString>> m_pictures;
    QList<std::optional<QString>> m_folders;
    QList<bool> m_merges;
    QList<std::optional<QString>> m_prints;
    int m_cancelAfter = -1;
    int m_progressesBeforeCancel = 0;
};

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Options of the file-open dialog; the filter is written as "Name|patterns|Name|patterns".
struct FileOpenOptions
{
    QString filter;
    QString defaultExtension;
    QString initialName;
    // Where the dialog starts.
    QString directory;
    bool fileMustExist = false;
    bool resizable = true;
};

enum class Answer { Yes, No, Cancel };

// A progress bar with Cancel for long work, gone when this is destroyed.
class Progress
{
public:
    virtual ~Progress();
    // Moves the bar to done of the total; false once the user cancelled.
    virtual bool advance(qint64 done) = 0;
};

// Every modal interaction of the program goes through here, so tests can
// script the answers and read what was shown.
class Dialogs
{
public:
    virtual ~Dialogs();

    // The single-line input prompt; nothing on Cancel.
    virtual std::optional<QString> inputQuery(const QString &caption, const QString &prompt,
                                              const QString &value) = 0;
    // A message box with one OK button.
    virtual void showMessage(const QString &text) = 0;
    // The application's error handler showing a failure.
    virtual void showError(const QString &text) = 0;
    // A question answered Yes or No, or also Cancel when withCancel is set.
    virtual Answer ask(const QString &text, bool withCancel) = 0;
    // The full path of the chosen file; nothing on Cancel.
    virtual std::optional<QString> openFile(const FileOpenOptions &options) = 0;
    // Starts in directory.
    virtual std::optional<QString> openPicture(const QString &filter, const QString &directory) = 0;
    // Shown only when the work lasts longer than half a second.
    virtual std::unique_ptr<Progress> startProgress(const QString &caption, qint64 total) = 0;
};

// The dialogs the program uses: real ones in the program, scripted ones in tests.
Dialogs &dialogs();
void setDialogs(Dialogs *dialogs);

// Turns a "Name|patterns|..." filter into Qt's "Name (patterns);;..." form.
QString qtFileFilter(const QString &filter);

// Real dialogs on Qt's widgets, parented to the active window.
class QtDialogs : public Dialogs
{
public:
    std::optional<QString> inputQuery(const QString &caption, const QString &prompt,
                                      const QString &value) override;
    void showMessage(const QString &text) override;
    void showError(const QString &text) override;
    Answer ask(const QString &text, bool withCancel) override;
    std::optional<QString> openFile(const FileOpenOptions &options) override;
    std::optional<QString> openPicture(const QString &filter, const QString &directory) override;
    std::unique_ptr<Progress> startProgress(const QString &caption, qint64 total) override;
};

// Answers from queues filled by a test, and records everything shown in order.
// An interaction with no answer queued is recorded in unanswered and cancelled.
class ScriptedDialogs : public Dialogs
{
public:
    enum class Kind { Input, Message, Error, Question, OpenFile, OpenPicture, Progress };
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
    // The next progress is cancelled at its steps-th advance.
    void cancelProgressAfter(int steps) { m_cancelAfter = steps; }

    // The texts of messages and errors, in the order shown.
    QStringList messages() const;
    // The value each input prompt was shown with, in order.
    QStringList promptValues() const;
    void clear();

    QList<Shown> shown;
    QStringList unanswered;
    // Where the last file or picture dialog started.
    QString dialogDirectory;
    // The values the last progress advanced to, in order, and its total.
    QList<qint64> progressSteps;
    qint64 progressTotal = 0;

    std::optional<QString> inputQuery(const QString &caption, const QString &prompt,
                                      const QString &value) override;
    void showMessage(const QString &text) override;
    void showError(const QString &text) override;
    Answer ask(const QString &text, bool withCancel) override;
    std::optional<QString> openFile(const FileOpenOptions &options) override;
    std::optional<QString> openPicture(const QString &filter, const QString &directory) override;
    std::unique_ptr<Progress> startProgress(const QString &caption, qint64 total) override;

private:
    class ScriptedProgress;

    Dialogs *m_previous;
    QList<std::optional<QString>> m_inputs;
    QList<Answer> m_answers;
    QList<std::optional<QString>> m_files;
    QList<std::optional<QString>> m_pictures;
    int m_cancelAfter = -1;
};

#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QPrinter;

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

// What a merge would do, shown for the user to confirm before anything is written.
struct MergePreview
{
    // Above the list: "2 new, 5 changed, 3 unchanged".
    QString summary;
    // One line per team, "alpha: ticks Climbs, marks Defends, notes +2", made
    // as it comes into sight: a preview of a million teams holds no line for each.
    qsizetype count = 0;
    std::function<QString(qsizetype k)> line;

    // A preview of lines made beforehand.
    static MergePreview ofLines(const QString &summary, const QStringList &lines);
    QStringList lines() const;
};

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
    virtual std::optional<QString> inputQuery(const QString &caption, const QString &prompt, const QString &value) = 0;
    // A message box with one OK button.
    virtual void showMessage(const QString &text) = 0;
    // The application's error handler showing a failure.
    virtual void showError(const QString &text) = 0;
    // A question answered Yes or No, or also Cancel when withCancel is set;
    // byDefault is the answer Enter gives.
    virtual Answer ask(const QString &text, bool withCancel, Answer byDefault) = 0;
    // The full path of the chosen file; nothing on Cancel.
    virtual std::optional<QString> openFile(const FileOpenOptions &options) = 0;
    // Starts in directory.
    virtual std::optional<QString> openPicture(const QString &filter, const QString &directory) = 0;
    // The full path of the chosen folder, starting in directory; nothing on Cancel.
    virtual std::optional<QString> chooseFolder(const QString &caption, const QString &directory) = 0;
    // The merge's preview, "Merge Preview": true for Merge (the default), false for Cancel and Escape.
    virtual bool confirmMerge(const MergePreview &preview) = 0;
    // Shown only when the work lasts longer than half a second.
    virtual std::unique_ptr<Progress> startProgress(const QString &caption, qint64 total) = 0;
    // Qt's print dialog on printer, which it sets up; false on Cancel.
    virtual bool choosePrinter(QPrinter &printer) = 0;
};

// The dialogs the program uses: real ones in the program, scripted ones in tests.
Dialogs &dialogs();
// Installs dialogs and gives back the ones installed before.
Dialogs *setDialogs(Dialogs *dialogs);

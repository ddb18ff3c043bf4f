#pragma once

#include "Dialogs.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/types.h>

#include <memory>

class TForm1;
class TTeamForm;

// A program folder inside a watched parent folder, and the main window on it.
// The parent holds files of its own, so anything that reaches outside the
// program's folder shows in outsideSnapshot().
class Program
{
public:
    Program();
    ~Program();

    QString parentPath() const { return m_parent.path(); }
    QString path() const { return m_path; }
    QString filePath(const QString &name) const;

    void write(const QString &name, const QByteArray &bytes) const;
    // The file's bytes; "<no file>" when there is none.
    QByteArray read(const QString &name) const;

    // Creates the main window in the program's folder, which loads the team list.
    TForm1 &start();
    TForm1 &form() { return *m_form; }
    // Closes the main window, as Exit does, and forgets it.
    void exit();

    // Selects the row and runs Open; the new team window, or none.
    TTeamForm *open(const QString &row);
    void select(const QString &row);

    // Every entry under the parent folder outside the program's folder, with its bytes and time.
    QStringList outsideSnapshot() const;
    // The names in the program's folder, sorted.
    QStringList files() const;

    ScriptedDialogs dialogs;

private:
    QTemporaryDir m_parent;
    QString m_path;
    std::unique_ptr<TForm1> m_form;
};

// The team windows that exist now.
QList<TTeamForm *> teamWindows();

// Peak memory of this process in MiB since the last reset.
void resetPeakMemory();
qint64 peakMemoryMiB();

// True in a build with AddressSanitizer, whose memory figures mean little.
bool sanitized();

// While it lives, files cannot grow beyond the limit: a write that would fails
// with EFBIG, as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();

private:
    rlimit m_previous;
    void (*m_previousHandler)(int);
};

// While it lives, the process acts as the user "nobody", so permissions hold
// even when the tests run as root. Root's groups stay: a folder it is to
// reach needs the same group and other permissions.
class Unprivileged
{
public:
    Unprivileged();
    ~Unprivileged();

private:
    uid_t m_previous;
};

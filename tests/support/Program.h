#pragma once

#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFolder.h"

#include <QString>
#include <QStringList>

#include <memory>

#include <sys/resource.h>
#include <sys/types.h>

class MainWindow;
class QAction;
class QAbstractItemView;
class QListWidget;
class TeamWindow;

// A test folder with scripted dialogs and the main window on it.
class Program : public TestFolder
{
public:
    Program();
    ~Program();

    // Creates the main window on the program's folder, which loads the team list.
    MainWindow &start();
    MainWindow &mainWindow() { return *m_mainWindow; }
    // Closes the main window, as Exit does, and forgets it.
    void exit();

    // Runs a main window command by its action's object name ("newTeam", "openSelectedTeam", ...).
    void trigger(const QString &command);
    void select(const QString &row);
    // Selects the row and runs Open; the new team window, or none.
    TeamWindow *open(const QString &row);
    // The rows of the main list as shown.
    QStringList rows() const;
    // The team entries of the Window menu, in menu order.
    QList<QAction *> windowEntries() const;

    ScriptedDialogs dialogs;

private:
    std::unique_ptr<MainWindow> m_mainWindow;
};

// The main window's list view, and a main window or team window action by its object name.
QAbstractItemView *teamViewOf(const MainWindow &window);
QAction *actionOf(const QWidget &window, const QString &objectName);
// A team window's list of names, and its rows.
QListWidget *teamNamesOf(const TeamWindow &window);
QStringList rowsOf(const QListWidget *list);
// Every team window that exists now, whoever opened it.
QList<TeamWindow *> allTeamWindows();

// Peak memory of this process in MiB since the last reset.
void resetPeakMemory();
qint64 peakMemoryMiB();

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

// The folder and the one holding it open to every user, so that Unprivileged
// reaches and writes it; the permissions of the files in it then decide.
void openToEveryone(const TestFolder &folder);

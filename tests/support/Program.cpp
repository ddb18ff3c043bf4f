/*
 * Works the main window as a user would: start() builds it on the folder, select() and trigger()
 * act on its list and its actions, and open() joins the two and finds the team window that came of
 * it. Calls that use the main window need start() first, since they follow its pointer unchecked.
 * The rest acts on the whole process: peak memory is read from /proc, and the file size limit and
 * the effective user change when an object is made and go back when it ends.
 */
#include "tests/support/Program.h"

#include "app/MainWindow.h"
#include "teamwindow/TeamWindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QTest>

#include <csignal>

#include <unistd.h>

Program::Program() = default;

Program::~Program()
{
    // The windows go while the scripted dialogs and the folder still exist. The team windows are
    // looked up after the main window is gone, so one destroyed with it is not deleted twice.
    m_mainWindow.reset();
    for (TeamWindow *window : allTeamWindows())
        delete window;
}

MainWindow &Program::start()
{
    // On a second start() the new window is built before the old one is destroyed.
    m_mainWindow = std::make_unique<MainWindow>(folder());
    m_mainWindow->show();
    return *m_mainWindow;
}

void Program::exit()
{
    trigger(QStringLiteral("exitProgram"));
    m_mainWindow.reset();
}

void Program::trigger(const QString &command) { actionOf(*m_mainWindow, command)->trigger(); }

void Program::select(const QString &row)
{
    const QAbstractItemModel *model = teamViewOf(*m_mainWindow)->model();
    // Of equal rows the first is taken. A text not in the list gives -1, which is no valid row, so
    // the selection ends up empty.
    const QModelIndex index = model->index(int(rows().indexOf(row)), 0);
    teamViewOf(*m_mainWindow)->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
}

TeamWindow *Program::open(const QString &row)
{
    select(row);
    // The window is told by comparing the lists from before and after; when Open adds no window,
    // the result is null.
    const QList<TeamWindow *> before = m_mainWindow->teamWindows();
    trigger(QStringLiteral("openSelectedTeam"));
    for (TeamWindow *window : m_mainWindow->teamWindows()) {
        if (!before.contains(window))
            return window;
    }
    return nullptr;
}

QStringList Program::rows() const
{
    const QAbstractItemModel *model = teamViewOf(*m_mainWindow)->model();
    QStringList shown;
    for (int row = 0; row < model->rowCount(); ++row)
        shown.append(model->index(row, 0).data().toString());
    return shown;
}

QList<QAction *> Program::windowEntries() const
{
    const QList<QAction *> actions = m_mainWindow->findChild<QMenu *>(QStringLiteral("windowMenu"))->actions();
    // With two commands, a separator and three teams, separator stops at 2 and mid(3) gives the
    // teams. Without a separator the result is empty.
    qsizetype separator = 0;
    while (separator < actions.size() && !actions.at(separator)->isSeparator())
        ++separator;
    return actions.mid(separator + 1);
}

QAbstractItemView *teamViewOf(const MainWindow &window)
{
    return window.findChild<QAbstractItemView *>(QStringLiteral("teams"));
}

QAction *actionOf(const QWidget &window, const QString &objectName)
{
    QAction *action = window.findChild<QAction *>(objectName);
    // A misspelt name ends the test program here, with the name in the output.
    if (!action)
        qFatal("no action %s", qPrintable(objectName));
    return action;
}

QListWidget *teamNamesOf(const TeamWindow &window)
{
    return window.findChild<QListWidget *>(QStringLiteral("teamNames"));
}

QStringList rowsOf(const QListWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows.append(list->item(i)->text());
    return rows;
}

QList<TeamWindow *> allTeamWindows()
{
    QList<TeamWindow *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<TeamWindow *>(widget))
            windows.append(window);
    }
    return windows;
}

void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // Linux takes a 5 written here as the order to set VmHWM back to the present resident size.
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        qFatal("cannot reset the peak memory");
}

qint64 peakMemoryMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        qFatal("cannot read the process status");
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The line gives kB: "VmHWM:  204800 kB" is cut to "204800" and returned as 200.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
    }
    qFatal("no peak memory in the process status");
}

// Unless SIGXFSZ is ignored, a write past the limit kills the process instead of failing.
FileSizeLimit::FileSizeLimit(rlim_t bytes)
    : m_previousHandler(std::signal(SIGXFSZ, SIG_IGN))
{
    getrlimit(RLIMIT_FSIZE, &m_previous);
    rlimit limit = m_previous;
    // The hard limit stays as it was, so the destructor may raise the soft one again without
    // privileges.
    limit.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        qFatal("cannot limit the file size");
}

FileSizeLimit::~FileSizeLimit()
{
    // The limit is lifted before the signal handler returns, so no write meets the limit with the
    // old handler in place.
    setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
}

Unprivileged::Unprivileged()
    : m_previous(geteuid())
{
    // Just the effective user changes; the real one stays root, which lets the destructor switch
    // back. For a process not acting as root, both do nothing.
    if (m_previous == 0 && seteuid(65534) != 0)
        qFatal("cannot drop privileges");
}

Unprivileged::~Unprivileged()
{
    if (m_previous == 0 && seteuid(0) != 0)
        qFatal("cannot take back privileges");
}

void openToEveryone(const TestFolder &folder)
{
    const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QFile::setPermissions(folder.parentPath(), all);
    QFile::setPermissions(folder.path(), all);
}

#include "app/MainWindow.h"

#include "app/AboutDialog.h"
#include "commands/TeamListCommands.h"
#include "commands/TeamListModel.h"
#include "picklist/PickCommands.h"
#include "picklist/PickListDocument.h"
#include "picklist/PickListWindow.h"
#include "platform/Failure.h"
#include "teamtable/TeamTableWindow.h"
#include "teamwindow/TeamWindow.h"
#include "widgets/Guard.h"
#include "widgets/ListBoxes.h"
#include "widgets/WindowFrames.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>

namespace {

const QString unsavedListQuestion = QStringLiteral(
    "The team list was not saved. End the program all the same? The list will then be as it was at start.");
const QString unsavedPickListQuestion =
    QStringLiteral("The pick list was not saved. End the program all the same? Its last changes will then be lost.");

// The whole primary screen, task bars and panels included, in contrast to availableGeometry.
QSize screenSize() { return QGuiApplication::primaryScreen()->geometry().size(); }

} // namespace

MainWindow::MainWindow(const ProgramFolder &folder, QWidget *parent)
    : QMainWindow(parent)
    , m_folder(folder)
    , m_store(new TeamStore(folder, this))
    , m_teamRows(new TeamListModel(folder, this))
    , m_teamView(new FixedRowList(13, this))
    , m_pickList(new PickListDocument(folder, this))
    , m_teamCommands({*m_store, *m_teamRows, [this](const QString &teamName) { openTeamWindow(teamName); },
                      [this](const QString &oldName, const QString &newName) { followRename(oldName, newName); }})
    , m_transfers({folder, *m_store, [this] { return m_teamRows->rows(); }, [this] { return importListing(); },
                   [this](const QString &teamName) {
                       return std::any_of(m_teamWindows.cbegin(), m_teamWindows.cend(), [&](const TeamWindow *window) {
                           return window->hasUnsavedChanges(teamName);
                       });
                   }})
{
    setWindowTitle(QStringLiteral("Dudozive"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    m_teamView->setObjectName(QStringLiteral("teams"));
    m_teamView->setModel(m_teamRows);
    m_teamView->setFrameShape(QFrame::NoFrame);
    m_teamView->setBackgroundRole(QPalette::Button);
    m_teamView->viewport()->setBackgroundRole(QPalette::Button);
    m_teamView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_teamView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_teamView->setDragEnabled(true);
    m_teamView->setDragDropMode(QAbstractItemView::DragOnly);
    m_teamView->setDefaultDropAction(Qt::CopyAction);
    m_teamView->setAcceptDrops(false);
    selectCurrentOnNavigation(m_teamView);
    m_teamView->viewport()->installEventFilter(this);
    setCentralWidget(m_teamView);

    createMenus();

    // The design size: 208 x 533 below the menu bar.
    setFixedSize(208, 533 + menuBar()->sizeHint().height());
    // A list that cannot be read leaves the window at its design size and place.
    guarded([this] {
        loadTeamList();
        // In the top-left corner, as tall as the screen less 50, by its frame, so its title bar is on the screen.
        placeByFrame(this, [this] {
            setFixedSize(width(), screenSize().height() - 50 - (frameGeometry().height() - height()));
            move(0, 0);
        });
    });
    // An unreadable pick list is said at start and left as it is.
    guarded([this] { m_pickList->load(); });
}

void MainWindow::createMenus()
{
    struct Command
    {
        const char *name;
        const char *caption;
        QKeySequence key;
        std::function<void()> run;
    };
    const auto addMenu = [this](const char *title, const QList<Command> &commands) {
        QMenu *menu = menuBar()->addMenu(QString::fromLatin1(title));
        for (const Command &command : commands) {
            QAction *action = menu->addAction(QString::fromLatin1(command.caption));
            action->setObjectName(QString::fromLatin1(command.name));
            action->setShortcut(command.key);
            // The main window's keys work from every window of the program, team windows included.
            action->setShortcutContext(Qt::ApplicationShortcut);
            connect(action, &QAction::triggered, this, [run = command.run] { guarded(run); });
        }
        return menu;
    };
    addMenu("&File",
            {{"addFile", "&Add File", Qt::Key_F10, [this] { m_teamCommands.addFile(); }},
             {"newTeam", "&New Team", Qt::Key_F9, [this] { m_teamCommands.newTeam(); }},
             {"openSelectedTeam", "&Open", Qt::Key_F3, [this] { openSelectedTeam(); }},
             {"loadText", "&Load Text", Qt::Key_F8, [this] { m_transfers.loadText(); }},
             {"mergeText", "&Merge Text", Qt::SHIFT | Qt::Key_F8, [this] { m_transfers.mergeText(); }},
             {"mergeFolder", "Merge &Folder", Qt::CTRL | Qt::SHIFT | Qt::Key_F8, [this] { m_transfers.mergeFolder(); }},
             {"exportText", "&Export Text", Qt::Key_F11, [this] { m_transfers.exportText(); }},
             {"exportCsv", "Export &CSV", Qt::CTRL | Qt::Key_F11, [this] { m_transfers.exportCsv(); }},
             {"exportWorkbook", "Export &Workbook", Qt::SHIFT | Qt::Key_F11, [this] { m_transfers.exportWorkbook(); }},
             {"renameTeam", "&Rename", Qt::Key_F6, [this] { m_teamCommands.renameAt(selectedRow()); }},
             {"deleteTeam", "&Delete", Qt::Key_F7, [this] { m_teamCommands.deleteAt(selectedRow()); }},
             {"exitProgram", "E&xit", Qt::Key_F4, [this] { exitProgram(); }}});
    m_windowMenu = addMenu("&Window",
                           {{"showAllWindows", "&Show All", Qt::Key_F12, [this] { showAllWindows(); }},
                            {"showTeamTable", "&Team Table", Qt::CTRL | Qt::Key_T, [this] { showTeamTable(); }},
                            {"showPickList", "&Pick List", Qt::CTRL | Qt::Key_L, [this] { showPickList(); }}});
    m_windowMenu->setObjectName(QStringLiteral("windowMenu"));
    m_windowSeparator = m_windowMenu->addSeparator();
    addMenu("&Help",
            {{"showHelpIndex", "&Index", QKeySequence(), [this] { showHelpIndex(); }},
             {"showAbout", "&About", QKeySequence(), [this] { showAbout(); }}});
    addPickCommands(*this, nullptr, *m_pickList, [this]() -> std::optional<QString> {
        const int i = selectedRow();
        return i == -1 ? std::nullopt : std::optional(m_teamRows->row(i));
    });
}

MainWindow::~MainWindow()
{
    // They show the team list and the pick list, which go with this window.
    delete m_teamTable;
    delete m_pickListWindow;
}

// Out of line: the About window's class is complete only here.
void MainWindow::setAboutDialog(AboutDialog *aboutDialog) { m_aboutDialog = aboutDialog; }

// Gives -1 when no row is selected; the methods that take a row number check for that value before
// they use it.
int MainWindow::selectedRow() const { return lastSelectedRow(m_teamView); }

// Returns the list by value. Loops over it keep their own copy, so a window that closes meanwhile
// can be taken out of m_teamWindows without upsetting them.
QList<TeamWindow *> MainWindow::teamWindows() const { return m_teamWindows; }

void MainWindow::loadTeamList()
{
    // Without its folder the program could keep nothing; say so at once rather than at Exit.
    if (!QFileInfo(m_folder.path()).isDir())
        throw Failure::fileNotFound(m_folder.path());
    m_teamRows->load();
}

void MainWindow::saveTeamList() { m_teamRows->save(); }

void MainWindow::closeEvent(QCloseEvent *event)
{
    bool mayClose = false;
    guarded([&] {
        // In the order the Window menu lists them, so the questions come in an order the user knows.
        for (TeamWindow *window : teamWindows()) {
            if (!window->maybeSave())
                return;
        }
        mayClose = true;
    });
    if (!mayClose) {
        event->ignore();
        return;
    }
    // A change whose write failed is tried once more. Before the list: once "teams.lst" is written, a
    // program kept running would record its later changes against a list the next start no longer reads.
    bool picksSaved = false;
    guarded([&] {
        m_pickList->saveUnsaved();
        picksSaved = true;
    });
    if (!picksSaved && dialogs().ask(unsavedPickListQuestion, false, Answer::Yes) == Answer::No) {
        event->ignore();
        return;
    }
    bool listSaved = false;
    guarded([&] {
        saveTeamList();
        listSaved = true;
    });
    // Ending now would lose this run's changes to the list; the backup still holds it as it was at start.
    if (!listSaved && dialogs().ask(unsavedListQuestion, false, Answer::Yes) == Answer::No) {
        event->ignore();
        return;
    }
    for (TeamWindow *window : teamWindows())
        delete window;
    delete m_teamTable;
    delete m_pickListWindow;
    event->accept();
    emit closed();
}

// Goes through close(), so the menu command meets the same questions and saves in closeEvent as
// the title bar's button.
void MainWindow::exitProgram() { close(); }

// Does nothing until setAboutDialog has been called. raise and activateWindow are for a window
// that is already showing but covered, where show alone changes nothing.
void MainWindow::showAbout()
{
    if (!m_aboutDialog)
        return;
    m_aboutDialog->show();
    m_aboutDialog->raise();
    m_aboutDialog->activateWindow();
}

// Builds the text from the live menus, so a command added with addCommand appears without a change
// here. "&Add File" with F10 becomes "Add File", a tab and "F10"; an entry without a key, such as
// About, ends at the tab. The team window's commands come from their own table and follow with a
// prefix.
void MainWindow::showHelpIndex()
{
    QStringList lines;
    for (QMenu *menu : menuBar()->findChildren<QMenu *>()) {
        for (const QAction *action : menu->actions()) {
            // Separators and the Window menu's team entries have no command name.
            if (!action->objectName().isEmpty() && action->objectName() != QLatin1String("showHelpIndex"))
                lines.append(QStringLiteral("%1\t%2").arg(QString(action->text()).remove(u'&'),
                                                          action->shortcut().toString(QKeySequence::NativeText)));
        }
    }
    for (const TeamWindowCommand &command : TeamWindow::fileCommands())
        lines.append(QStringLiteral("Team window: %1\t%2")
                         .arg(QString(command.caption).remove(u'&'), command.key.toString(QKeySequence::NativeText)));
    dialogs().showMessage(lines.join(u'\n'));
}

// Returning true swallows the event before the view sees it, and false lets the view handle it as
// usual. Only the team list's viewport is filtered; events of other objects pass untouched.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_teamView->viewport())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        // A click below the rows keeps the selection, so F3, F6 and F7 still act on the team selected.
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        // The position is relative to the viewport, which is the coordinate system indexAt
        // expects, so scrolling needs no correction.
        if (!m_teamView->indexAt(mouse->position().toPoint()).isValid())
            return true;
        if (event->type() != QEvent::MouseButtonDblClick)
            return false;
        // This call does not come through a menu action, so it needs its own guard: an exception
        // must not escape into Qt's event delivery. The double click's first press has already
        // selected the row.
        guarded([this] { openSelectedTeam(); });
        return true;
    }
    default:
        return false;
    }
}

void MainWindow::openSelectedTeam() { m_teamCommands.openAt(selectedRow()); }

void MainWindow::showTeamAt(int i)
{
    const QString team = m_teamRows->row(i);
    for (TeamWindow *window : teamWindows()) {
        if (window->entryName() == team) {
            window->bringToFront();
            return;
        }
    }
    m_teamCommands.openAt(i);
}

void MainWindow::openTeamWindow(const QString &teamName)
{
    computeNextWindowPosition();
    TeamWindow *window = TeamWindow::create(*m_store, teamName);
    m_teamWindows.append(window);
    connect(window, &TeamWindow::closed, this, [this, window] {
        m_teamWindows.removeAll(window);
        updateWindowMenu();
    });
    updateWindowMenu();
    placeTeamWindow(window);
}

// Cascades from the right edge of the main window. With the main window at x = 0 and a frame 214
// wide, the first team window goes to (224, 10); with two already visible, the next goes to (264,
// 50). Hidden windows do not count.
void MainWindow::computeNextWindowPosition()
{
    m_nextWindowPos = QPoint(x() + frameGeometry().width() + 10, 10);
    for (const TeamWindow *window : teamWindows()) {
        if (window->isVisible())
            m_nextWindowPos += QPoint(20, 20);
    }
}

void MainWindow::placeTeamWindow(TeamWindow *window) const
{
    // The position is captured by value, so this window's place does not change if m_nextWindowPos
    // is computed again for another one.
    placeByFrame(window, [window, next = m_nextWindowPos] {
        // Each way on its own: where it does not fit, the window stays where it was designed to show.
        const QSize screen = screenSize();
        // The frame must end before the screen does. On a screen 1920 wide, a frame of 1000 at x =
        // 224 ends at 1224 and stays there; one of 1800 would reach 2024 and takes the design x,
        // while y is still judged by height alone.
        const QSize frame = window->frameGeometry().size();
        window->move(frame.width() + next.x() < screen.width() ? next.x() : TeamWindow::designPosition.x(),
                     frame.height() + next.y() < screen.height() ? next.y() : TeamWindow::designPosition.y());
    });
}

// Throws away all team entries and makes them anew in the order of m_teamWindows. It has to be
// called whenever a window opens, closes or changes its name.
void MainWindow::updateWindowMenu()
{
    // A copy of the action list: deleting an action also removes it from the menu, which would
    // shift the indexes of a live list.
    const QList<QAction *> actions = m_windowMenu->actions();
    for (qsizetype i = actions.indexOf(m_windowSeparator) + 1; i < actions.size(); ++i)
        delete actions.at(i);
    for (TeamWindow *window : teamWindows()) {
        QAction *entry = m_windowMenu->addAction(window->entryName());
        // The window is the connection's receiver, so Qt drops the connection when the window is
        // deleted.
        connect(entry, &QAction::triggered, window, guardedSlot(window, &TeamWindow::bringToFront));
    }
}

void MainWindow::showAllWindows()
{
    // In menu order, so the last team window opened ends on top.
    for (TeamWindow *window : teamWindows())
        window->bringToFront();
}

// Puts a window to the right of the main window, shifted by left and kept on the screen. With the
// main frame's right edge at 213 and left 0, x is 223. A window 800 wide on a screen of 1920 goes
// no further than 1120, and one wider than the screen starts at 0.
void MainWindow::placeBeside(QWidget *window, int left) const
{
    const int x = frameGeometry().right() + 10 + left;
    window->move(qMax(0, qMin(x, screenSize().width() - window->frameGeometry().width())), 10);
}

void MainWindow::showTeamTable()
{
    if (!m_teamTable) {
        TeamRowCommands commands{[this](int i) { showTeamAt(i); }, [this](int i) { m_teamCommands.renameAt(i); },
                                 [this](int i) { m_teamCommands.deleteAt(i); }};
        m_teamTable = new TeamTableWindow(m_folder, *m_teamRows, *m_pickList, std::move(commands));
        connect(m_store, &TeamStore::teamsWritten, m_teamTable, &TeamTableWindow::reread);
        // Room is left for the Pick List beside it.
        m_teamTable->fitWidth(screenSize().width() - frameGeometry().right() - 30 - PickListWindow::defaultWidth);
        placeBeside(m_teamTable, 0);
    }
    m_teamTable->bringToFront();
}

void MainWindow::showPickList()
{
    if (!m_pickListWindow) {
        m_pickListWindow = new PickListWindow(m_folder, *m_pickList, *m_teamRows);
        // Beside the Team Table, so both show at once.
        placeBeside(m_pickListWindow, m_teamTable ? m_teamTable->frameGeometry().width() + 10 : 0);
    }
    m_pickListWindow->bringToFront();
}

// Adds rows and keeps the same team selected, although new rows may push it down. The name is read
// before the rows go in, because its number may mean another team afterwards. With row 4 selected
// and two of the new names placed before it, row 6 is selected.
void MainWindow::addImportedRows(const QStringList &rows)
{
    const int selected = selectedRow();
    const QString selectedName = selected == -1 ? QString() : m_teamRows->row(selected);
    m_teamRows->addRows(rows);
    if (selected != -1) {
        const int index = selected + int(TeamList::countBefore(rows, selectedName));
        m_teamView->selectionModel()->select(m_teamRows->index(index), QItemSelectionModel::ClearAndSelect);
    }
}

void MainWindow::removeImportedRows(const QStringList &rows)
{
    // Taking them off again must not fail the command that writes the teams; a failure is said.
    guarded([&] { m_teamRows->removeRows(rows); });
}

TeamStore::Batch::Listing MainWindow::importListing()
{
    const auto list = [this](const QStringList &rows) {
        try {
            addImportedRows(rows);
        } catch (const Failure &failure) {
            // Their files are not written then: the rows go again, so the list shows what the folder holds.
            // Taking them off fails as adding them did, and stays pending with it: said once.
            try {
                m_teamRows->removeRows(rows);
            } catch (const Failure &) {
            }
            throw Failure(QStringLiteral("%1: %2 could not be written")
                              .arg(failure.message(), ProgramFolder::teamListChangesName));
        }
    };
    return {list, [this](const QStringList &rows) { removeImportedRows(rows); }};
}

void MainWindow::followRename(const QString &oldName, const QString &newName)
{
    const QModelIndex index = m_teamRows->index(m_teamRows->indexOf(newName));
    m_teamView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_teamView->scrollTo(index);
    if (newName == oldName)
        return;
    // Its open windows save to the new name, so the old file is not made again.
    for (TeamWindow *window : teamWindows())
        window->followRename(oldName, newName);
    updateWindowMenu();
    m_pickList->followRename(oldName, newName);
}

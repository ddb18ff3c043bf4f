/*
 * Runs the program's main window against a temporary folder with scripted dialogs and checks what
 * a user would see: rows, menus, messages and the files left on disk. A typical test writes files,
 * starts the program, queues the answers a command will ask for, triggers the command by its
 * object name and then compares messages, rows and file bytes. The order matters, since the list
 * is read at start and a prompt is answered while the command runs. Test functions with a data
 * table run once per row. The font, icon and quit behaviour set up before the first test are
 * shared by the tests; folders and windows are their own.
 */
#include "app/AboutDialog.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "commands/TeamListModel.h"
#include "teamwindow/TeamWindow.h"
#include "tests/support/Program.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

// Test tables carry their values as QVariant, so addColumn and QFETCH need this type known to Qt's
// meta-type system. The macro has to stand outside a namespace.
Q_DECLARE_METATYPE(Answer)

namespace {

// While the program runs this name is free: the start moves the list to the backup name, and the
// exit writes a new list here.
const QString listName = QStringLiteral("teams.lst");
const QString backupName = QStringLiteral("teams.bak");
// Stands for a file that is not there, so a table can say so.
const QByteArray absent = TestFolder::noFile;
// Opening a team window needs this file as edit.dat; tests that leave it out expect "edit.dat:
// File not found" instead.
const QByteArray layout = crlfLines({"100 80", "checkbox", "4", "20", "90", "17", "Fast"});

// Leaves the file missing when the table says so, instead of creating one that holds the marker as
// its content.
void writeUnlessAbsent(const TestFolder &folder, const QString &name, const QByteArray &bytes)
{
    if (bytes != absent)
        folder.write(name, bytes);
}

// Reads through the view's model, so the result is what the list shows, in its shown order, not
// what the files hold.
QStringList viewRows(const MainWindow &window)
{
    QStringList rows;
    const QAbstractItemModel *model = teamViewOf(window)->model();
    for (int i = 0; i < model->rowCount(); ++i)
        rows.append(model->index(i, 0).data().toString());
    return rows;
}

// A menu as its captions, "-" for a separator line, with the shortcuts and command names beside.
QStringList captions(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// toString() gives the portable form, such as "Ctrl+Shift+F8", whatever the language of the
// machine. An action without a shortcut gives an empty string, which keeps this list in step with
// captions().
QStringList shortcuts(const QMenu *menu)
{
    QStringList keys;
    for (const QAction *action : menu->actions())
        keys.append(action->shortcut().toString());
    return keys;
}

// These object names are the strings the tests pass to Program::trigger(), so renaming an action
// breaks its callers here as well as the menu table.
QStringList commandNames(const QMenu *menu)
{
    QStringList names;
    for (const QAction *action : menu->actions())
        names.append(action->objectName());
    return names;
}

// Takes a list of actions instead of a menu, because the entries for open windows share their menu
// with fixed commands.
QStringList captionsOf(const QList<QAction *> &entries)
{
    QStringList texts;
    for (const QAction *entry : entries)
        texts.append(entry->text());
    return texts;
}

// Replaces the earlier selection without moving the view's current index, so a command tested
// after this has to go by the selection.
void selectRow(const MainWindow &window, int row)
{
    QAbstractItemView *view = teamViewOf(window);
    view->selectionModel()->select(view->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
}

// A program whose folder holds the layout and a team file for every row of the list.
void addTeams(Program &program, const QStringList &teams)
{
    // Call this before the program starts, because the list is read then. Team names must fit
    // Latin-1, the encoding the rows are written in here.
    program.write(QStringLiteral("edit.dat"), layout);
    QList<QByteArray> rows;
    for (const QString &team : teams) {
        rows.append(team.toLatin1());
        program.write(team + QStringLiteral(".rob"), "#rup\r\n");
    }
    program.write(listName, crlfLines(rows));
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. Apart from the set-up slot
// they build their own windows and folders, so a test may be added, moved or run alone.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Not a test: Qt Test calls a slot of this name once, before the first test function.
    void initTestCase();

    // Qt Test pairs a table with its test by the "_data" ending, so the two have to be renamed
    // together; otherwise the test runs without its rows and QFETCH fails.
    void startStates_data();
    void startStates();
    void failedWriteKeepsBackup_data();
    void failedWriteKeepsBackup();
    void unreadableListReported_data();
    void unreadableListReported();
    void placedTopLeft();
    void menus_data();
    void menus();
    void shortcutsRunCommands_data();
    void shortcutsRunCommands();
    void teamListBehaviour();
    void windowMenuListsOpenWindows();
    void showAllBringsEveryWindowBack();
    void helpIndexListsCommands();
    void aboutNotModal();
    void aboutTexts();
    void aboutReadsWhole();
    void applicationSetUp();
    void failingCommandGoesOn_data();
    void failingCommandGoesOn();
    void missingFileNamed_data();
    void missingFileNamed();
    void loadTextCancelled();
    void loadTextAddsRows();
    void loadTextListsUnsafeNames();
};

// As the program's entry does, so the windows are tested as the user sees them.
void TestMainWindow::initTestCase() { setUpApplication(); }

// The columns follow a whole run: the two files before the start, the rows shown, the backup while
// running, and the list file after exit. Values in a row are matched to columns by position, and
// QFETCH finds them by name.
void TestMainWindow::startStates_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QByteArray>("backup");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QByteArray>("backupWhileRunning");
    QTest::addColumn<QByteArray>("listAfterExit");

    // With nothing to move there is no backup during the run, yet the exit still writes a list
    // file, an empty one.
    QTest::newRow("neither file") << absent << absent << QStringList() << absent << QByteArray("");
    // A list read out of order is written back in order at start, with CR LF line ends; one in order is left
    // as it is.
    QTest::newRow("only backup") << absent << QByteArray("bravo\r\nalpha\r\n") << QStringList{"alpha", "bravo"}
                                 << QByteArray("alpha\r\nbravo\r\n") << QByteArray("alpha\r\nbravo\r\n");
    // When both exist the list file wins: "charlie" is shown and replaces the old backup's
    // content, so the row "old" is gone.
    QTest::newRow("both files") << QByteArray("charlie\r\n") << QByteArray("old\r\n") << QStringList{"charlie"}
                                << QByteArray("charlie\r\n") << QByteArray("charlie\r\n");
    // An empty list file is still moved to the backup name, unlike a missing one, which leaves no
    // backup.
    QTest::newRow("empty list file") << QByteArray("") << absent << QStringList() << QByteArray("") << QByteArray("");
    // An empty line counts as a row and sorts first. Being in order already, the backup keeps its
    // LF ends byte for byte; the CR LF ends appear when the exit writes the list.
    QTest::newRow("in order, LF") << QByteArray("\nAlpha\nbravo\n") << absent << QStringList{"", "Alpha", "bravo"}
                                  << QByteArray("\nAlpha\nbravo\n") << QByteArray("\r\nAlpha\r\nbravo\r\n");
    // Same rows as above plus "delta" in the wrong place, so here the backup itself is rewritten
    // at start, with CR LF ends.
    QTest::newRow("unsorted, LF, empty line")
        << QByteArray("delta\nAlpha\n\nbravo\n") << absent << QStringList{"", "Alpha", "bravo", "delta"}
        << QByteArray("\r\nAlpha\r\nbravo\r\ndelta\r\n") << QByteArray("\r\nAlpha\r\nbravo\r\ndelta\r\n");
    // A lone CR ends a row too, and the last row needs no end: "b", "a" and "c" are read, then
    // written back sorted with an end after each.
    QTest::newRow("CR ends, no last end") << QByteArray("b\ra\rc") << absent << QStringList{"a", "b", "c"}
                                          << QByteArray("a\r\nb\r\nc\r\n") << QByteArray("a\r\nb\r\nc\r\n");
    // Sorting ignores case, as a plain byte order would put "ALPHA" before "alpha". Rows that are
    // equal but for case both stay, in the order they were read.
    QTest::newRow("duplicates kept") << QByteArray("alpha\r\nbravo\r\nALPHA\r\n") << absent
                                     << QStringList{"alpha", "ALPHA", "bravo"}
                                     << QByteArray("alpha\r\nALPHA\r\nbravo\r\n")
                                     << QByteArray("alpha\r\nALPHA\r\nbravo\r\n");
}

// Takes one program through start and close, looking at the disk in between, since the state
// during the run is what a crash would leave.
void TestMainWindow::startStates()
{
    QFETCH(QByteArray, list);
    QFETCH(QByteArray, backup);
    QFETCH(QStringList, rows);
    QFETCH(QByteArray, backupWhileRunning);
    QFETCH(QByteArray, listAfterExit);
    Program program;
    writeUnlessAbsent(program, listName, list);
    writeUnlessAbsent(program, backupName, backup);

    // Both files must be in place by now, or this start would see an empty folder.
    MainWindow &window = program.start();
    QSignalSpy closed(&window, &MainWindow::closed);

    QCOMPARE(viewRows(window), rows);
    // The list file is gone while the program runs; the rows are held by the backup, checked next.
    QCOMPARE(program.read(listName), absent);
    QCOMPARE(program.read(backupName), backupWhileRunning);

    // close() returns false when the window refuses to go, so this also shows that nothing held up
    // the exit.
    QVERIFY(window.close());

    QCOMPARE(program.read(listName), listAfterExit);
    // The backup of this run stays beside the new list.
    QCOMPARE(program.read(backupName), backupWhileRunning);
    // One signal for one close: a second would mean the end of the program is announced twice.
    QCOMPARE(closed.count(), 1);
    QCOMPARE(program.dialogs.shown.size(), 0);
}

// The same failure with both answers to the question that follows it; "ends" says whether the
// program is expected to go.
void TestMainWindow::failedWriteKeepsBackup_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("ends");

    QTest::newRow("end all the same") << Answer::Yes << true;
    QTest::newRow("keep running") << Answer::No << false;
}

// Exits while the list cannot be written. The backup must keep the row whatever the answer, as it
// is then the only file that holds it.
void TestMainWindow::failedWriteKeepsBackup()
{
    QFETCH(Answer, answer);
    QFETCH(bool, ends);
    Program program;
    program.write(listName, "alpha\r\n");
    MainWindow &window = program.start();
    QSignalSpy closed(&window, &MainWindow::closed);
    // A folder in the list's place cannot be replaced by the file.
    QVERIFY(QDir(program.path()).mkdir(listName));
    // Queued before the exit is triggered, because the question is asked and answered inside that
    // call.
    program.dialogs.answerQuestion(answer);

    program.trigger(QStringLiteral("exitProgram"));

    // One dialog does both jobs: the single message is the error text, and the next check shows
    // that it was put as a question.
    QCOMPARE(program.dialogs.messages(), QStringList{"Cannot create file teams.lst"});
    QCOMPARE(program.dialogs.shown.constLast().kind, ScriptedDialogs::Kind::Question);
    QCOMPARE(program.read(backupName), QByteArray("alpha\r\n"));
    QVERIFY(QFileInfo(program.filePath(listName)).isDir());
    // The answer Yes closes the window without a saved list; No leaves it open and emits no closed
    // signal, so that the user can try again.
    QCOMPARE(window.isVisible(), !ends);
    QCOMPARE(closed.count(), ends ? 1 : 0);
    if (ends)
        return;

    // Kept running, the list is saved once the way is clear.
    QVERIFY(QDir(program.path()).rmdir(listName));
    // No answer is queued for this second exit, since the write is expected to go through.
    program.trigger(QStringLiteral("exitProgram"));
    QCOMPARE(program.read(listName), QByteArray("alpha\r\n"));
    // Still one in total: the exit that was called off added nothing to the count.
    QCOMPARE(closed.count(), 1);
}

// The folder is relative to the test's own: "." is that folder, and "gone" is a subfolder that was
// not created.
void TestMainWindow::unreadableListReported_data()
{
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("message");

    // The backup cannot be renamed onto a folder, and a folder cannot be read.
    QTest::newRow("list is a folder") << "."
                                      << "Cannot open file teams.lst";
    QTest::newRow("program folder gone") << "gone"
                                         << "gone: File not found";
}

// Builds the window directly, as the program folder here may differ from the test's folder or not
// exist.
void TestMainWindow::unreadableListReported()
{
    QFETCH(QString, programFolder);
    QFETCH(QString, message);
    TestFolder folder;
    folder.write(backupName, "alpha\r\n");
    QVERIFY(QDir(folder.path()).mkdir(listName));
    // Has to exist before the window, whose constructor already reports the failure.
    ScriptedDialogs dialogs;

    MainWindow window(ProgramFolder(QDir(folder.path()).filePath(programFolder)));

    QCOMPARE(dialogs.messages(), QStringList{message});
    QCOMPARE(viewRows(window), QStringList());
    // The row is not lost though the list shows nothing. In the "gone" case the backup lies
    // outside the program folder and is not touched at all.
    QCOMPARE(folder.read(backupName), QByteArray("alpha\r\n"));
    // A failed read does not stop the window: it is complete enough to be shown and used.
    window.show();
    QVERIFY(window.isVisible());
}

// Checks place, size and border, where the frame counts for some values and not for others.
void TestMainWindow::placedTopLeft()
{
    Program program;
    MainWindow &window = program.start();

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The height is the outer one, frame included; the width is the design client width.
    QCOMPARE(window.frameGeometry().topLeft(), QPoint(0, 0));
    // On a screen 600 high the window is 550 high from the top of its title bar to its lower edge.
    QCOMPARE(window.frameGeometry().height(), screen.height() - 50);
    QCOMPARE(window.width(), 208);
    QCOMPARE(window.windowTitle(), QStringLiteral("Dudozive"));
    // A fixed border: neither resizing nor a maximise button.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
}

// Position is the menu's place in the bar, counted from 0. The three lists of a row run in
// parallel: the seventh File entry is "&Export Text", its key F11 and its name exportText. A new
// command needs an entry in each list at the same place.
void TestMainWindow::menus_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("commands");

    QTest::newRow("File") << 0 << "&File"
                          << QStringList{"&Add File",        "&New Team",     "&Open",        "&Load Text",
                                         "&Merge Text",      "Merge &Folder", "&Export Text", "Export &CSV",
                                         "Export &Workbook", "&Rename",       "&Delete",      "E&xit"}
                          << QStringList{"F10", "F9",       "F3",        "F8", "Shift+F8", "Ctrl+Shift+F8",
                                         "F11", "Ctrl+F11", "Shift+F11", "F6", "F7",       "F4"}
                          << QStringList{"addFile",        "newTeam",     "openSelectedTeam", "loadText",
                                         "mergeText",      "mergeFolder", "exportText",       "exportCsv",
                                         "exportWorkbook", "renameTeam",  "deleteTeam",       "exitProgram"};
    // No team window is open in this test, so the separator is the last entry. It has neither key
    // nor name, hence the empty strings that keep the lists equally long.
    QTest::newRow("Window") << 1 << "&Window" << QStringList{"&Show All", "&Team Table", "&Pick List", "-"}
                            << QStringList{"F12", "Ctrl+T", "Ctrl+L", ""}
                            << QStringList{"showAllWindows", "showTeamTable", "showPickList", ""};
    QTest::newRow("Help") << 2 << "&Help" << QStringList{"&Index", "&About"} << QStringList{"", ""}
                          << QStringList{"showHelpIndex", "showAbout"};
}

void TestMainWindow::menus()
{
    QFETCH(int, position);
    QFETCH(QString, title);
    QFETCH(QStringList, items);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, commands);
    Program program;
    MainWindow &window = program.start();

    const QList<QAction *> bar = window.menuBar()->actions();
    // Checked before the bar is indexed: a failed QCOMPARE leaves the function, so a missing menu
    // does not lead to a read past the end.
    QCOMPARE(bar.size(), 3);
    QMenu *menu = bar[position]->menu();
    QVERIFY(menu);
    QCOMPARE(menu->title(), title);
    QCOMPARE(captions(menu), items);
    QCOMPARE(shortcuts(menu), keys);
    QCOMPARE(commandNames(menu), commands);
    // The Window menu must also be found by its object name, and be this very menu, not a second
    // one with the same content.
    if (position == 1)
        QCOMPARE(menu, window.findChild<QMenu *>(QStringLiteral("windowMenu")));
}

// These are keys pressed without a modifier, as the test sends none. The key is stored as an int
// and cast back when it is sent.
void TestMainWindow::shortcutsRunCommands_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("command");

    QTest::newRow("F10") << int(Qt::Key_F10) << "&Add File";
    QTest::newRow("F9") << int(Qt::Key_F9) << "&New Team";
    QTest::newRow("F3") << int(Qt::Key_F3) << "&Open";
    QTest::newRow("F8") << int(Qt::Key_F8) << "&Load Text";
    QTest::newRow("F6") << int(Qt::Key_F6) << "&Rename";
    QTest::newRow("F7") << int(Qt::Key_F7) << "&Delete";
    QTest::newRow("F4") << int(Qt::Key_F4) << "E&xit";
    QTest::newRow("F12") << int(Qt::Key_F12) << "&Show All";
}

void TestMainWindow::shortcutsRunCommands()
{
    QFETCH(int, key);
    QFETCH(QString, command);
    Program program;
    MainWindow &window = program.start();
    // Qt runs a window's shortcuts only while that window is active, so a key sent too early would
    // be lost.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QStringList triggered;
    for (QAction *bar : window.menuBar()->actions()) {
        // Listens to the actions of the whole bar, not just the expected one, so that a key which
        // runs a wrong command or two at once shows up in the list. The lambda takes the action by
        // value, because the loop variable changes.
        for (QAction *action : bar->menu()->actions())
            connect(action, &QAction::triggered, this, [&triggered, action] { triggered.append(action->text()); });
    }

    QTest::keyClick(&window, Qt::Key(key));

    QCOMPARE(triggered, QStringList{command});
    // Every prompt is cancelled, so nothing but the dialog itself happens.
    QCOMPARE(program.dialogs.messages(), QStringList());
}

// Covers what the list allows the user to do, then how commands use the selection and where a new
// row goes.
void TestMainWindow::teamListBehaviour()
{
    Program program;
    program.write(listName, "bravo\r\nalpha\r\n");
    program.write(QStringLiteral("edit.dat"), layout);
    MainWindow &window = program.start();
    QAbstractItemView *view = teamViewOf(window);

    QCOMPARE(window.centralWidget(), view);
    QCOMPARE(view->selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(view->dragEnabled());
    QCOMPARE(view->dragDropMode(), QAbstractItemView::DragOnly);
    QVERIFY(!view->acceptDrops());
    // Drops on a scrolling view arrive at its viewport, so that has to refuse them as well.
    QVERIFY(!view->viewport()->acceptDrops());
    QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The second row starts at 13 and is 13 high, so the first one fills 0 to 12 and there is no
    // gap between them.
    const QRect second = view->visualRect(view->model()->index(1, 0));
    QCOMPARE(second.top(), 13);
    QCOMPARE(second.height(), 13);

    // One row at a time: the commands act on the last one selected.
    selectRow(window, 0);
    // Row 1 is "bravo", as the list was sorted at start. Had row 0 stayed selected, the delete
    // below could have taken "alpha".
    selectRow(window, 1);
    QCOMPARE(view->selectionModel()->selectedRows().size(), 1);
    program.trigger(QStringLiteral("deleteTeam"));
    QCOMPARE(viewRows(window), QStringList{"alpha"});
    // With nothing selected the delete changes nothing; the last check of this test shows that it
    // raises no message either.
    view->selectionModel()->clearSelection();
    program.trigger(QStringLiteral("deleteTeam"));
    QCOMPARE(viewRows(window), QStringList{"alpha"});

    // A row added later still takes its sorted place.
    program.dialogs.answerInput(QStringLiteral("Able"));
    program.trigger(QStringLiteral("newTeam"));
    // "Able" comes before "alpha" because b sorts before l once case is ignored.
    QCOMPARE(viewRows(window), (QStringList{"Able", "alpha"}));
    const QAbstractItemModel *model = view->model();
    // A drag needs the item's own flag besides the view's setting; without it the row could be
    // selected but not dragged.
    QVERIFY(model->flags(model->index(0, 0)) & Qt::ItemIsDragEnabled);
    QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsDropEnabled));
    QCOMPARE(program.dialogs.messages(), QStringList());
}

// Follows the menu entries and the window list through opening, closing and deletion. The two must
// agree at each step, and both keep the order of opening.
void TestMainWindow::windowMenuListsOpenWindows()
{
    Program program;
    addTeams(program, {"alpha", "bravo", "charlie"});
    MainWindow &window = program.start();

    TeamWindow *charlie = program.open(QStringLiteral("charlie"));
    TeamWindow *alpha = program.open(QStringLiteral("alpha"));
    TeamWindow *bravo = program.open(QStringLiteral("bravo"));
    QVERIFY(charlie && alpha && bravo);

    // In opening order, not in list order; a team opened twice has two entries.
    QCOMPARE(captionsOf(program.windowEntries()), (QStringList{"charlie", "alpha", "bravo"}));
    // Compares the windows themselves, which the captions cannot do once a team has two of them.
    QCOMPARE(window.teamWindows(), (QList<TeamWindow *>{charlie, alpha, bravo}));
    TeamWindow *alphaAgain = program.open(QStringLiteral("alpha"));
    QCOMPARE(captionsOf(program.windowEntries()), (QStringList{"charlie", "alpha", "bravo", "alpha"}));

    // Gone from the menu at once, before the window is deleted.
    QPointer<TeamWindow> closed = alpha;
    QVERIFY(alpha->close());
    // A QPointer turns null when its object is deleted, so this shows that the window is closed
    // but still exists.
    QVERIFY(closed);
    QCOMPARE(captionsOf(program.windowEntries()), (QStringList{"charlie", "bravo", "alpha"}));
    // The first "alpha" is gone and the second remains; by caption alone the two could not be told
    // apart.
    QCOMPARE(window.teamWindows(), (QList<TeamWindow *>{charlie, bravo, alphaAgain}));
    // Runs the pending deletion now, without an event loop. The entries are compared again below,
    // because deleting the window must not take a further entry away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!closed);
    QCOMPARE(captionsOf(program.windowEntries()), (QStringList{"charlie", "bravo", "alpha"}));

    // Each entry brings its own window to the front.
    charlie->showMinimized();
    // The first entry is "charlie", opened first, and it must restore the window from its
    // minimised state as well as raise it.
    program.windowEntries().constFirst()->trigger();
    QVERIFY(!charlie->isMinimized());
    QVERIFY(QTest::qWaitForWindowActive(charlie));
    QCOMPARE(program.dialogs.shown.size(), 0);
}

void TestMainWindow::showAllBringsEveryWindowBack()
{
    Program program;
    addTeams(program, {"alpha", "bravo", "charlie"});
    program.start();
    const QList<TeamWindow *> windows{program.open(QStringLiteral("alpha")), program.open(QStringLiteral("bravo")),
                                      program.open(QStringLiteral("charlie"))};
    // The first and last windows are minimised and the middle one stays open, so both kinds go
    // through the command.
    windows[0]->showMinimized();
    windows[2]->showMinimized();

    program.trigger(QStringLiteral("showAllWindows"));

    for (TeamWindow *window : windows) {
        QVERIFY(window->isVisible());
        QVERIFY(!window->isMinimized());
    }
    // The last one opened ends on top.
    QVERIFY(QTest::qWaitForWindowActive(windows[2]));
    QCOMPARE(program.dialogs.shown.size(), 0);
}

// The help text is expected to follow the menus, so a new command or a changed key has to be
// entered here too.
void TestMainWindow::helpIndexListsCommands()
{
    Program program;
    addTeams(program, {"alpha"});
    program.start();
    // An open team window is no command.
    QVERIFY(program.open(QStringLiteral("alpha")));

    program.trigger(QStringLiteral("showHelpIndex"));

    // One command a line: its caption without the "&", a tab, then its key. About has no key, so
    // nothing follows its tab, and Index does not list itself. The last two lines are keys of the
    // team window, which has no entry in these menus.
    QCOMPARE(program.dialogs.messages(),
             QStringList{"Add File\tF10\nNew Team\tF9\nOpen\tF3\nLoad Text\tF8\nMerge Text\tShift+F8\n"
                         "Merge Folder\tCtrl+Shift+F8\nExport Text\tF11\n"
                         "Export CSV\tCtrl+F11\nExport Workbook\tShift+F11\nRename\tF6\nDelete\tF7\nExit\tF4\n"
                         "Show All\tF12\nTeam Table\tCtrl+T\nPick List\tCtrl+L\nAbout\t\nTeam window: Save\tF2\n"
                         "Team window: Exit\tF5"});
    QCOMPARE(program.dialogs.shown.constFirst().kind, ScriptedDialogs::Kind::Message);
}

// Goes through showing, raising, dismissing and showing again with one dialog object.
void TestMainWindow::aboutNotModal()
{
    Program program;
    MainWindow &window = program.start();
    AboutDialog about;
    window.setAboutDialog(&about);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Handing the dialog to the window must not show it yet.
    QVERIFY(!about.isVisible());

    program.trigger(QStringLiteral("showAbout"));
    QVERIFY(QTest::qWaitForWindowActive(&about));
    QVERIFY(!about.isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);

    // Shown again while open, it comes to the front.
    window.activateWindow();
    // A modal dialog would keep the main window from being used here; this one lets it come to the
    // front while staying open.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    program.trigger(QStringLiteral("showAbout"));
    QVERIFY(QTest::qWaitForWindowActive(&about));

    QTest::mouseClick(about.findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
    QVERIFY(!about.isVisible());
    QVERIFY(window.isVisible());
    QCOMPARE(program.dialogs.shown.size(), 0);

    // OK hides the dialog and leaves it usable, so the same object can be shown a second time.
    program.trigger(QStringLiteral("showAbout"));
    QVERIFY(about.isVisible());
}

void TestMainWindow::aboutTexts()
{
    AboutDialog about;
    // Labels are found by object name, which leaves their text free to be checked.
    const auto label = [&about](const char *name) { return about.findChild<QLabel *>(QLatin1String(name)); };
    const auto *memoEdit = about.findChild<QPlainTextEdit *>(QStringLiteral("memo"));
    const auto *ok = about.findChild<QPushButton *>(QStringLiteral("okButton"));
    // A child that is not found is null, so this has to pass before the pointers are used below.
    QVERIFY(label("productName") && label("version") && label("comments") && label("programIcon") && memoEdit && ok);

    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    QCOMPARE(label("productName")->text(), QStringLiteral("Tavrin Videreda Zezuzud"));
    QCOMPARE(label("version")->text(), QStringLiteral("Version: 3.7.3.17"));
    QCOMPARE(label("comments")->text(), QStringLiteral("Comments"));
    QVERIFY(label("comments")->wordWrap());
    // The memo is split at its line breaks. The first two lines end in spaces that belong to the
    // expected text.
    const QStringList memo = memoEdit->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(memo.size(), 3);
    QCOMPARE(memo[0], QStringLiteral("A program for strategy and scouting.  "));
    QCOMPARE(memo[1], QStringLiteral("Use with extreme caution.  Visit our "));
    // The third line is compared only up to the address, then checked to be longer than that
    // opening.
    QVERIFY(memo[2].startsWith(QStringLiteral("website at ")));
    QVERIFY(memo[2].size() > QStringLiteral("website at ").size());
    QVERIFY(memoEdit->isReadOnly());
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(ok->isDefault());
    QCOMPARE(about.size(), QSize(298, 213));
    QVERIFY(!about.isVisible());
    // The program's picture, as setUpApplication() left the application.
    QVERIFY(!label("programIcon")->pixmap().isNull());
    // The place and size are fixed, so a picture of another size must not move or stretch the
    // label.
    QCOMPARE(label("programIcon")->geometry(), QRect(8, 8, 65, 57));
}

// Whatever font stands in for "MS Sans Serif", every label shows its text
// whole beside the next, and the memo its three lines without scroll bars.
void TestMainWindow::aboutReadsWhole()
{
    AboutDialog about;
    about.show();
    // Viewport sizes and scroll bars are settled once the dialog is really shown; measured earlier
    // they could be wrong.
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const QList<QLabel *> labels = about.findChildren<QLabel *>();
    for (const QLabel *label : labels) {
        if (label->text().isEmpty())
            continue;
        // Measures the text unwrapped, so even a label that may wrap has to be wide enough for its
        // text as it stands.
        const QSize needed = QFontMetrics(label->font()).size(0, label->text());
        QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height(), qPrintable(label->text()));
        // A label intersects itself, so that pair is left out.
        for (const QLabel *other : labels)
            QVERIFY2(other == label || !label->geometry().intersects(other->geometry()), qPrintable(label->text()));
    }
    const auto *memo = about.findChild<QPlainTextEdit *>(QStringLiteral("memo"));
    QVERIFY(!about.findChild<QLabel *>(QStringLiteral("comments"))->geometry().intersects(memo->geometry()));
    QVERIFY(!memo->verticalScrollBar()->isVisible() && !memo->horizontalScrollBar()->isVisible());
    // Hidden scroll bars could also mean that they are switched off while text is cut, so the
    // lines are measured against the viewport as well.
    const QFontMetrics metrics(memo->font());
    const QStringList lines = memo->toPlainText().split(u'\n');
    for (const QString &line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= memo->viewport()->width(), qPrintable(line));
    // Three lines at the font's line spacing have to fit the visible height.
    QVERIFY(metrics.lineSpacing() * lines.size() <= memo->viewport()->height());
}

void TestMainWindow::applicationSetUp()
{
    // family() gives the name that was asked for, not the font found for it, so this holds on a
    // machine without that font.
    QCOMPARE(QApplication::font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(QApplication::font().pointSize(), 8);
    QVERIFY(!QApplication::windowIcon().isNull());
    QVERIFY(!programIcon().pixmap(48, 48).isNull());
    // Only the main window's close ends the program.
    QVERIFY(!QApplication::quitOnLastWindowClosed());
    Program program;
    // The main window takes the application's font and sets none of its own.
    QCOMPARE(program.start().font(), QApplication::font());
}

// Three commands that fail at different points: reading a file, opening a window, and renaming a
// team's file. Opening asks nothing, so its list of answers is empty.
void TestMainWindow::failingCommandGoesOn_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("message");

    QTest::newRow("load text of a missing file")
        << "loadText" << QStringList{"missing.txt"} << "missing.txt: File not found";
    QTest::newRow("open without a layout file") << "openSelectedTeam" << QStringList() << "edit.dat: File not found";
    QTest::newRow("rename onto a folder") << "renameTeam" << QStringList{"charlie"} << "File access denied";
}

void TestMainWindow::failingCommandGoesOn()
{
    QFETCH(QString, command);
    QFETCH(QStringList, answers);
    QFETCH(QString, message);
    Program program;
    program.write(listName, "alpha\r\n");
    program.write(QStringLiteral("alpha.rob"), "#rup\r\n");
    program.write(QStringLiteral("input.txt"), "$bravo\r\n");
    QVERIFY(QDir(program.path()).mkdir(QStringLiteral("charlie.rob")));
    MainWindow &window = program.start();
    selectRow(window, 0);
    for (const QString &answer : answers)
        program.dialogs.answerInput(answer);

    program.trigger(command);

    QCOMPARE(program.dialogs.messages(), QStringList{message});
    QVERIFY(window.isVisible());
    QCOMPARE(window.teamWindows().size(), 0);
    // Asked besides the main window's own list, to find a half-made window that was not entered
    // there.
    QCOMPARE(allTeamWindows().size(), 0);
    // The row is still "alpha" after the failed rename too, matching the file that kept its name.
    QCOMPARE(viewRows(window), QStringList{"alpha"});

    // The next command runs as usual.
    program.dialogs.clear();
    // The name is queued after the clearing, so that it is there for the next command.
    program.dialogs.answerInput(QStringLiteral("input.txt"));
    program.trigger(QStringLiteral("loadText"));
    QCOMPARE(program.dialogs.messages(), QStringList{"1 team loaded from input.txt"});
    QCOMPARE(viewRows(window), (QStringList{"alpha", "bravo"}));
}

// The path a user gives may lead through other folders; in the expected message
// "nowhere/combined.txt" has become "combined.txt".
void TestMainWindow::missingFileNamed_data()
{
    QTest::addColumn<QString>("command");
    // Typed names, or for Add File the file chosen, relative to the program's folder.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message");

    QTest::newRow("New Team without a layout file") << "newTeam"
                                                    << "delta"
                                                    << "edit.dat: File not found";
    QTest::newRow("Load Text, the folder missing too") << "loadText"
                                                       << "nowhere/combined.txt"
                                                       << "combined.txt: File not found";
    QTest::newRow("Merge Text") << "mergeText"
                                << "missing.txt"
                                << "missing.txt: File not found";
    QTest::newRow("Add File from another folder") << "addFile"
                                                  << "../elsewhere/delta.rob"
                                                  << "delta.rob: File not found";
}

// Only the file's own name: the rest of the path is the user's machine, not what went wrong.
void TestMainWindow::missingFileNamed()
{
    QFETCH(QString, command);
    QFETCH(QString, answer);
    QFETCH(QString, message);
    Program program;
    program.write(listName, "alpha\r\n");
    program.start();
    // Add File gets its name from the file dialog, which returns a full path, while the other
    // commands ask for typed text.
    if (command == u"addFile")
        program.dialogs.answerOpenFile(QDir(program.path()).filePath(answer));
    else
        program.dialogs.answerInput(answer);

    program.trigger(command);

    // Shows that the prompts were answered, so the message comes from the missing file and not
    // from a cancelled command.
    QCOMPARE(program.dialogs.unanswered, QStringList());
    QCOMPARE(program.dialogs.messages(), QStringList{message});
    QCOMPARE(allTeamWindows().size(), 0);
}

// Queues no answer, which the scripted dialogs treat as a cancelled prompt and note as unanswered.
void TestMainWindow::loadTextCancelled()
{
    Program program;
    program.write(listName, "alpha\r\n");
    MainWindow &window = program.start();

    program.trigger(QStringLiteral("loadText"));

    QCOMPARE(program.dialogs.unanswered, QStringList{"Load File: Enter name of text file"});
    // The prompt opens with an empty field, not with a suggested name.
    QCOMPARE(program.dialogs.promptValues(), QStringList{""});
    QCOMPARE(program.dialogs.messages(), QStringList());
    QCOMPARE(viewRows(window), QStringList{"alpha"});
}

// Mixes a new team, one whose file exists and one with a dot in its name, to show what each leaves
// in the list and on disk.
void TestMainWindow::loadTextAddsRows()
{
    Program program;
    program.write(listName, "charlie\r\n");
    program.write(QStringLiteral("bravo.rob"), "#rup\r\n");
    // A "$" line starts a team and the lines after it belong to that team: "!limbo" goes to delta
    // and "-x" to bravo.
    program.write(QStringLiteral("input.txt"), "$delta\r\n!limbo\r\n$bravo\r\n-x\r\n$alpha.b\r\n");
    MainWindow &window = program.start();
    program.dialogs.answerInput(QStringLiteral("input.txt"));

    program.trigger(QStringLiteral("loadText"));

    // bravo's file was there, so its lines were dropped: the message says so.
    QCOMPARE(
        program.dialogs.messages(),
        QStringList{
            "2 teams loaded from input.txt\nThese teams' files existed already and were left as they were; their lines in input.txt "
            "were not imported: bravo"});
    // "alpha.b" is listed as "alpha", without the part from the dot on. bravo gets a row although
    // its lines were dropped, because its file is there.
    QCOMPARE(viewRows(window), (QStringList{"alpha", "bravo", "charlie", "delta"}));
    // The file holds the team's own lines only; the "$delta" line that named it is left out.
    QCOMPARE(program.read(QStringLiteral("delta.rob")), QByteArray("!limbo\r\n"));
    QCOMPARE(program.read(QStringLiteral("bravo.rob")), QByteArray("#rup\r\n"));
}

// A refused name must cost neither the other teams nor a file elsewhere: one team of four is
// imported, and the rest are named in the message.
void TestMainWindow::loadTextListsUnsafeNames()
{
    Program program;
    // The refused names try a parent folder, a backslash and a drive letter. The "#rup" line
    // belongs to the first of them and is dropped with it.
    program.write(QStringLiteral("input.txt"), "$../up\r\n#rup\r\n$ok\r\n$a\\b\r\n$C:x\r\n");
    MainWindow &window = program.start();
    // Taken before the command, so that the last check can tell a file written outside the folder
    // from one that was already there.
    const QStringList outside = program.outsideSnapshot();
    program.dialogs.answerInput(QStringLiteral("input.txt"));

    program.trigger(QStringLiteral("loadText"));

    QCOMPARE(
        program.dialogs.messages(),
        QStringList{
            "1 team loaded from input.txt\nThese teams were not imported, because their names would lead outside the program's "
            "folder: ../up, a\\b, C:x"});
    QCOMPARE(viewRows(window), QStringList{"ok"});
    QVERIFY(!QFileInfo::exists(program.filePath(QStringLiteral("../up.rob"))));
    QCOMPARE(program.outsideSnapshot(), outside);
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because a class with Q_OBJECT is defined in this source file, not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_app_mainwindow.moc"

/*
 * Drives the pick list window inside a running program, by keys, menu actions, drops and direct
 * calls. A test fills the folder, starts the program, acts, and then compares picklist.txt with
 * the bytes pickListOf builds, so a change has to be on disk by the time the key or drop returns.
 * Dialogs are scripted: answers are queued in program.dialogs before the action that asks, and
 * what was shown is read from there afterwards. Exported and printed sheets are read back with
 * pdftotext, which must be installed.
 */
#include "app/Application.h"
#include "app/MainWindow.h"
#include "picklist/PickListModel.h"
#include "picklist/PickListWindow.h"
#include "records/TeamList.h"
#include "teamtable/TeamTableWindow.h"
#include "tests/support/PickDayWindows.h"
#include "tests/support/Program.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/Testing.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QTableView>
#include <QTest>

namespace {

const QString fileName = QStringLiteral("picklist.txt");

// A program whose folder holds a layout, the teams listed and their files.
struct PickDay : Program
{
    // Everything must be in the folder before start(), which reads it. With noFile no pick list is
    // written, so a test can tell whether the program made one.
    explicit PickDay(const QByteArray &pickList = TestFolder::noFile)
    {
        write(QStringLiteral("edit.dat"), layoutOf({"checkbox:Climbs", "checkbox:Shoots", "edit:Team number"}));
        // The teams are given as teams.bak only. No teams.lst is there until the program writes
        // one, which exitWritesAFailedChange relies on. Team 33 is listed but has no team file.
        write(QStringLiteral("teams.bak"), crlfLines({"1678", "254", "33"}));
        write(QStringLiteral("254.rob"), crlfLines({"#rup", "$Poofs"}));
        write(QStringLiteral("1678.rob"), crlfLines({"!rdown"}));
        if (pickList != TestFolder::noFile)
            write(fileName, pickList);
        start();
    }

    PickListWindow *pickList() { return &openPickList(*this); }
    TeamTableWindow *teamTable() { return &openTeamTable(*this); }
    void activateMain() { activate(mainWindow()); }
};

// The names stand in the order of the PickList constants, with firstPick at 0; list must be 0 to
// 2. The views are found by object name, so renaming one in the window gives null here.
QListView *listOf(const PickListWindow &window, int list)
{
    static const char *const names[] = {"firstPick", "secondPick", "doNotPick"};
    return window.findChild<QListView *>(QString::fromLatin1(names[list]));
}

QStringList texts(const QListView *view)
{
    QStringList shown;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        shown.append(view->model()->index(row, 0).data().toString());
    return shown;
}

// ClearAndSelect drops any earlier selection, so that one team is both current and selected when
// the key arrives.
void selectIn(QListView *view, int row)
{
    view->setFocus();
    view->selectionModel()->setCurrentIndex(view->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
}

QTableView *tableOf(const TeamTableWindow &window)
{
    return window.findChild<QTableView *>(QStringLiteral("teamTable"));
}

// Finds the row by the team name in column 0, so the tests don't depend on how the table is
// sorted.
void selectTeamInTable(const TeamTableWindow &window, const QString &team)
{
    QTableView *view = tableOf(window);
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        if (view->model()->index(row, 0).data().toString() == team) {
            view->setFocus();
            view->selectionModel()->setCurrentIndex(view->model()->index(row, 0),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return;
        }
    }
    // Going on with nothing selected would send the key to no team and fail far from the cause, so
    // the run ends here.
    qFatal("no row %s", qPrintable(team));
}

// Gives one string an action, such as "&Undo Ctrl+Z". Any shortcut context other than the window's
// adds " (global)", so the plain strings in menus() also check that these keys work in their own
// window only.
QStringList menuOf(const QMenu *menu)
{
    QStringList items;
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator())
            items.append(QStringLiteral("-"));
        else
            items.append(action->text() + u' ' + action->shortcut().toString()
                         + (action->shortcutContext() == Qt::WindowShortcut ? QString() : QStringLiteral(" (global)")));
    }
    return items;
}

// simplified() turns line breaks and form feeds into single blanks, so all pages come back as one
// line.
QString pdfText(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished() || process.exitCode() != 0)
        qFatal("pdftotext failed on %s", qPrintable(path));
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

} // namespace

class TestPickListWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void menus();
    void opensOnce();
    void keysPutTeamsOnLists_data();
    void keysPutTeamsOnLists();
    void pickedDeclinedTakenOff();
    void undoKeysStayInTheWindow();
    void shown();
    void dropsPlaceTeams();
    void dragsFromElsewhereRefused();
    void renameFollows();
    void unreadablePickList();
    void exitWritesAFailedChange();
    void exportPdf_data();
    void exportPdf();
    void exportPdfReplaces();
    void exportPdfCancelled();
    void print_data();
    void print();
};

// Qt Test runs this once, before the first test.
void TestPickListWindow::initTestCase() { setUpApplication(); }

void TestPickListWindow::menus()
{
    PickDay program;
    PickListWindow *window = program.pickList();

    QCOMPARE(window->windowTitle(), QStringLiteral("Pick List"));
    const QList<QAction *> bar = window->menuBar()->actions();
    QCOMPARE(bar.size(), 2);
    QCOMPARE(bar.at(0)->text(), QStringLiteral("&File"));
    QCOMPARE(menuOf(bar.at(0)->menu()), (QStringList{"&Print\u2026 Ctrl+P", "&Export PDF\u2026 Ctrl+E"}));
    QCOMPARE(bar.at(1)->text(), QStringLiteral("&Edit"));
    QCOMPARE(menuOf(bar.at(1)->menu()),
             (QStringList{"&Undo Ctrl+Z", "&Redo Ctrl+Shift+Z", "-", "To &First pick Ctrl+1", "To &Second pick Ctrl+2",
                          "To &Do not pick Ctrl+3", "-", "&Take off Del", "&Picked Space", "&Declined D"}));
    QStringList headings;
    // Hidden labels are passed over: the window also has a label named readOnly, which may show
    // only when the file could not be read.
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (label->isVisible())
            headings.append(label->text());
    }
    QCOMPARE(headings, (QStringList{"First pick", "Second pick", "Do not pick"}));
}

void TestPickListWindow::opensOnce()
{
    PickDay program;
    PickListWindow *window = program.pickList();
    // The main window is brought to the front first, so the second opening starts from there as it
    // would for a user.
    program.activateMain();

    QCOMPARE(program.pickList(), window);
    window->close();
    // No event loop runs between these lines, so deletions put off by closing are carried out by
    // hand. Otherwise the next opening could still meet the closed window.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(program.pickList());
    // The file is written by changes only.
    QCOMPARE(program.read(fileName), TestFolder::noFile);
}

void TestPickListWindow::keysPutTeamsOnLists_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QByteArray>("expected");

    // The arguments of pickListOf are the three lists in order. 254 starts as picked, and its x
    // must go with it to whichever list it is moved to.
    const QByteArray start = pickListOf({"=33"}, {"x254"});
    // A team put on a list by key goes to its end: 254 lands after 33.
    QTest::newRow("Ctrl+1 in the main list") << "main" << int(Qt::Key_1) << pickListOf({"=33", "x254"});
    QTest::newRow("Ctrl+3 in the main list") << "main" << int(Qt::Key_3) << pickListOf({"=33"}, {}, {"x254"});
    // 254 is the only team on the second list and so already its last; the file must come out the
    // same.
    QTest::newRow("Ctrl+2 in the main list: already last") << "main" << int(Qt::Key_2) << start;
    QTest::newRow("Ctrl+1 in the Team Table") << "table" << int(Qt::Key_1) << pickListOf({"=33", "x254"});
    QTest::newRow("Ctrl+3 in the Pick List") << "pick list" << int(Qt::Key_3) << pickListOf({"=33"}, {}, {"x254"});
}

void TestPickListWindow::keysPutTeamsOnLists()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QByteArray, expected);
    PickDay program(pickListOf({"=33"}, {"x254"}));
    // Each branch selects 254 in a different window and leaves in focus the widget that is to get
    // the key.
    QWidget *focus = nullptr;
    if (from == u"main") {
        program.activateMain();
        program.select(QStringLiteral("254"));
        focus = teamViewOf(program.mainWindow());
    } else if (from == u"table") {
        TeamTableWindow *table = program.teamTable();
        selectTeamInTable(*table, QStringLiteral("254"));
        focus = tableOf(*table);
    } else {
        PickListWindow *window = program.pickList();
        selectIn(listOf(*window, PickList::secondPick), 0);
        focus = listOf(*window, PickList::secondPick);
    }

    QTest::keyClick(focus, Qt::Key(key), Qt::ControlModifier);

    QCOMPARE(program.read(fileName), expected);
    // A key that works, or has nothing to change, must do so without a message.
    QCOMPARE(program.dialogs.messages(), QStringList());
}

void TestPickListWindow::pickedDeclinedTakenOff()
{
    PickDay program(pickListOf({"=254", "=1678"}));
    PickListWindow *window = program.pickList();
    QListView *first = listOf(*window, PickList::firstPick);
    selectIn(first, 0);

    // The steps build on each other. "=" is a team still free, "x" a picked one and "d" a declined
    // one.
    struct Step
    {
        Qt::Key key;
        QByteArray file;
        QString text;
    };
    // Each key sets its own mark, or clears it if it is there already: Space takes = to x, D takes
    // x to d, Space takes d back to x and a second Space gives = again. After Delete, 1678 moves
    // up and is numbered 1.
    const QList<Step> steps = {
        {Qt::Key_Space, pickListOf({"x254", "=1678"}), "1. 254"},
        {Qt::Key_D, pickListOf({"d254", "=1678"}), "1. 254 declined"},
        {Qt::Key_Space, pickListOf({"x254", "=1678"}), "1. 254"},
        {Qt::Key_Space, pickListOf({"=254", "=1678"}), "1. 254"},
        {Qt::Key_D, pickListOf({"d254", "=1678"}), "1. 254 declined"},
        {Qt::Key_D, pickListOf({"=254", "=1678"}), "1. 254"},
        {Qt::Key_Delete, pickListOf({"=1678"}), "1. 1678"},
    };
    for (const Step &step : steps) {
        // The row is not selected again between steps, so this also checks that the selection
        // outlives each change to the model.
        QTest::keyClick(first, step.key);
        QCOMPARE(program.read(fileName), step.file);
        QCOMPARE(texts(first).constFirst(), step.text);
    }
    QCOMPARE(program.dialogs.messages(), QStringList());
}

void TestPickListWindow::undoKeysStayInTheWindow()
{
    PickDay program(pickListOf({"=254"}));
    PickListWindow *window = program.pickList();
    QListView *first = listOf(*window, PickList::firstPick);
    selectIn(first, 0);
    QTest::keyClick(first, Qt::Key_Space);
    // This empties the first list, yet the undo keys below still go to its view: they must work
    // with nothing selected.
    QTest::keyClick(first, Qt::Key_3, Qt::ControlModifier);
    QCOMPARE(program.read(fileName), pickListOf({}, {}, {"x254"}));

    // Each Ctrl+Z takes back one change, the latest first: the move to the third list, then the
    // picked mark. Redo brings back the mark but not the move.
    QTest::keyClick(first, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(program.read(fileName), pickListOf({"x254"}));
    QTest::keyClick(first, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(program.read(fileName), pickListOf({"=254"}));
    QTest::keyClick(first, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(program.read(fileName), pickListOf({"x254"}));

    // Ctrl+Z in the Team Table's filter undoes the typing there.
    TeamTableWindow *table = program.teamTable();
    auto *filter = table->findChild<QLineEdit *>(QStringLiteral("filter"));
    filter->setFocus();
    QTest::keyClicks(filter, QStringLiteral("ab"));
    QTest::keyClick(filter, Qt::Key_Z, Qt::ControlModifier);
    // One undo in a line edit may take back several typed characters, so the check asks only that
    // fewer than the two typed are left.
    QVERIFY(filter->text().size() < 2);
    QCOMPARE(program.read(fileName), pickListOf({"x254"}));
}

void TestPickListWindow::shown()
{
    // One team of each mark; ghost is not among the teams in teams.bak.
    PickDay program(pickListOf({"=254", "xghost", "d33"}));
    PickListWindow *window = program.pickList();
    QListView *first = listOf(*window, PickList::firstPick);

    QCOMPARE(texts(first), (QStringList{"1. 254", "2. ghost (not listed)", "3. 33 declined"}));
    const QModelIndex picked = first->model()->index(1, 0);
    // A picked team is told apart by font and colour alone; its text has no word for it, unlike
    // "declined".
    QVERIFY(picked.data(Qt::FontRole).value<QFont>().strikeOut());
    QCOMPARE(picked.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
    QVERIFY(first->model()->index(2, 0).data(Qt::FontRole).value<QFont>().italic());
    QVERIFY(!first->model()->index(0, 0).data(Qt::FontRole).value<QFont>().italic());

    // The team list changes what is listed.
    program.dialogs.answerInput(QStringLiteral("ghost"));
    program.trigger(QStringLiteral("newTeam"));
    QCOMPARE(texts(first).at(1), QStringLiteral("2. ghost"));
    program.select(QStringLiteral("254"));
    program.trigger(QStringLiteral("deleteTeam"));
    QCOMPARE(texts(first).at(0), QStringLiteral("1. 254 (not listed)"));
    // Adding ghost to the team list and deleting 254 from it changed only how the rows read; the
    // pick list itself keeps both.
    QCOMPARE(program.read(fileName), pickListOf({"=254", "xghost", "d33"}));
}

void TestPickListWindow::dropsPlaceTeams()
{
    PickDay program(pickListOf({"=a", "=b", "=c"}));
    PickListWindow *window = program.pickList();
    // Calls the model the way a view does on a drop. The row is the gap to insert at, and the
    // invalid parent stands for the list itself.
    const auto drop = [&](int list, const QStringList &teams, int row) {
        QMimeData mime;
        mime.setData(teamNamesMimeType, teamNamesToMime(teams));
        QAbstractItemModel *model = listOf(*window, list)->model();
        QVERIFY(model->canDropMimeData(&mime, Qt::CopyAction, row, 0, QModelIndex()));
        QVERIFY(model->dropMimeData(&mime, Qt::CopyAction, row, 0, QModelIndex()));
    };

    // Row -1 means the drop fell on the list and not between two rows.
    drop(PickList::secondPick, {"254"}, -1);
    QCOMPARE(program.read(fileName), pickListOf({"=a", "=b", "=c"}, {"=254"}));
    // Within a list: before the row dropped on, as it was before.
    drop(PickList::firstPick, {"a"}, 2);
    // Row 2 is counted while a is still in its old place: in a, b, c it is the gap before c. Once
    // a is taken out that gap is index 1, which gives b, a, c.
    QCOMPARE(program.read(fileName), pickListOf({"=b", "=a", "=c"}, {"=254"}));
    // The team comes from another list. Though the action is a copy, it must leave the second
    // list, as a team stands on one list at a time.
    drop(PickList::firstPick, {"254"}, 0);
    QCOMPARE(program.read(fileName), pickListOf({"=254", "=b", "=a", "=c"}));
    // The dropped team is the selected one.
    QCOMPARE(window->selectedTeam(), std::optional<QString>(QStringLiteral("254")));
    QCOMPARE(listOf(*window, PickList::firstPick)->selectionModel()->selectedIndexes().size(), 1);
    // Items take no drop on themselves, only between them.
    QVERIFY(!(listOf(*window, 0)->model()->flags(listOf(*window, 0)->model()->index(0, 0)) & Qt::ItemIsDropEnabled));
}

void TestPickListWindow::dragsFromElsewhereRefused()
{
    PickDay program;
    PickListWindow *window = program.pickList();
    // A scroll area gets its drag and drop events through its viewport, so they are sent there and
    // not to the view.
    QWidget *viewport = listOf(*window, PickList::firstPick)->viewport();
    QMimeData mime;
    // The data is of the right type and names a listed team, so the missing source is the reason
    // left for refusing it.
    mime.setData(teamNamesMimeType, teamNamesToMime({QStringLiteral("254")}));

    // Outside any drag of this program, as from a second copy: no source.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QVERIFY(!enter.isAccepted());
    // The drop is sent although the drag was refused on entry, so the refusal must not rest on the
    // enter event alone.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    QCOMPARE(program.read(fileName), TestFolder::noFile);
}

void TestPickListWindow::renameFollows()
{
    PickDay program(pickListOf({"=254"}, {"=33"}));
    PickListWindow *window = program.pickList();
    program.select(QStringLiteral("254"));
    // Queued before the trigger, because the action asks for the new name while it runs.
    program.dialogs.answerInput(QStringLiteral("255"));

    program.trigger(QStringLiteral("renameTeam"));

    // The new name takes over the old one's place and mark, and the other list is untouched.
    QCOMPARE(program.read(fileName), pickListOf({"=255"}, {"=33"}));
    QCOMPARE(texts(listOf(*window, PickList::firstPick)), QStringList{"1. 255"});
}

void TestPickListWindow::unreadablePickList()
{
    // A plain Program, because PickDay starts at once and the obstacle has to be in the folder
    // before that.
    Program program;
    program.write(QStringLiteral("edit.dat"), layoutOf({"checkbox:Climbs"}));
    program.write(QStringLiteral("teams.bak"), crlfLines({"254"}));
    // A directory under the file's name cannot be read as a file by any user, whatever the
    // permissions.
    QVERIFY(QDir(program.path()).mkdir(fileName));
    const QString reason =
        QStringLiteral("picklist.txt could not be read (File access denied); the pick list is read-only and the file "
                       "is left as it is");
    program.start();
    QCOMPARE(program.dialogs.messages(), QStringList{reason});
    program.dialogs.clear();

    program.trigger(QStringLiteral("showPickList"));
    PickListWindow *window = shownPickList();
    QVERIFY(window);
    auto *label = window->findChild<QLabel *>(QStringLiteral("readOnly"));
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), reason);
    // Entry 1 of the bar is the Edit menu, whose actions would change the list; separators are
    // passed over.
    for (QAction *action : window->menuBar()->actions().at(1)->menu()->actions())
        QVERIFY(action->isSeparator() || !action->isEnabled());
    // The flags of the invalid index say whether the list itself takes drops, which covers the
    // gaps between rows.
    QVERIFY(!listOf(*window, 0)->model()->flags(QModelIndex()).testFlag(Qt::ItemIsDropEnabled));

    activate(program.mainWindow());
    program.select(QStringLiteral("254"));
    QTest::keyClick(teamViewOf(program.mainWindow()), Qt::Key_1, Qt::ControlModifier);
    // Trying to change the list from the main window shows the reason again instead of failing
    // silently.
    QCOMPARE(program.dialogs.messages(), QStringList{reason});
    program.exit();
    // Neither the refused change nor the exit may replace the directory.
    QVERIFY(QFileInfo(program.filePath(fileName)).isDir());
}

void TestPickListWindow::exitWritesAFailedChange()
{
    PickDay program;
    // The link is made after the start, so the program has found no pick list and begins with an
    // empty one. It points at a file outside the folder.
    QVERIFY(QFile::link(program.parentPath() + QStringLiteral("/victim.rob"), program.filePath(fileName)));
    // Taken before the first change and compared at the end, to show that nothing was written
    // through the link.
    const QStringList outside = program.outsideSnapshot();
    program.activateMain();
    program.select(QStringLiteral("254"));
    QTest::keyClick(teamViewOf(program.mainWindow()), Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(program.dialogs.messages(), QStringList{"picklist.txt is a link; the program writes only its own files"});
    program.dialogs.clear();

    // Still a link at Exit: asked, and No keeps the program running.
    program.dialogs.answerQuestion(Answer::No);
    program.trigger(QStringLiteral("exitProgram"));
    QVERIFY(program.mainWindow().isVisible());
    // Counted from clear() above, the question is the second dialog shown.
    QCOMPARE(program.dialogs.shown.at(1).text,
             QStringLiteral("The pick list was not saved. End the program all the "
                            "same? Its last changes will then be lost."));
    // The team list is written only once the program ends, so its changes while it runs on go where a start
    // after a kill finds them.
    QCOMPARE(program.read(QStringLiteral("teams.lst")), TestFolder::noFile);

    // Removes the link and not the file it points to, so the name is free for the write at exit.
    QVERIFY(QFile::remove(program.filePath(fileName)));
    program.dialogs.clear();
    program.exit();
    // The change that failed earlier was kept in memory, and the exit writes it without a new
    // edit.
    QCOMPARE(program.read(fileName), pickListOf({"=254"}));
    QCOMPARE(program.dialogs.messages(), QStringList());
    QCOMPARE(program.outsideSnapshot(), outside);
}

void TestPickListWindow::exportPdf_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("file");

    QTest::newRow("a bare name, .pdf added") << "sheet"
                                             << "sheet.pdf";
    QTest::newRow(".pdf there already") << "sheet.pdf"
                                        << "sheet.pdf";
    QTest::newRow(".PDF in capitals") << "Sheet.PDF"
                                      << "Sheet.PDF";
    // The extension is added and not swapped, so the typed name stays whole in front of it.
    QTest::newRow("another extension") << "sheet.txt"
                                       << "sheet.txt.pdf";
}

void TestPickListWindow::exportPdf()
{
    QFETCH(QString, answer);
    QFETCH(QString, file);
    PickDay program(pickListOf({"=254", "x1678"}, {}, {"d33"}));
    PickListWindow *window = program.pickList();
    program.dialogs.answerInput(answer);

    QTest::keyClick(listOf(*window, 0), Qt::Key_E, Qt::ControlModifier);

    // The message gives the name actually written, with any added extension, and not the answer as
    // typed.
    QCOMPARE(program.dialogs.messages(), QStringList{"Pick sheet written to " + file});
    QCOMPARE(program.dialogs.unanswered, QStringList());
    // A step for each team painted.
    QCOMPARE(program.dialogs.progressTotal, 3);
    QCOMPARE(program.dialogs.progressSteps, (QList<qint64>{1, 2, 3}));
    // 33 has no team file, so its row holds just the rank, the name and the state.
    QCOMPARE(pdfText(program.filePath(file)),
             QStringLiteral("First pick 1 254 Climbs Poofs 2 1678 Shoots Second pick Do not pick 1 33 declined"));
    // Sorted after the name is put in, because its place varies: "Sheet.PDF" comes before
    // "edit.dat", "sheet.pdf" after "picklist.txt". The full list also shows that no temporary
    // file is left.
    QStringList files{"1678.rob", "254.rob", "edit.dat", file, "picklist.txt", "teams.bak"};
    files.sort();
    QCOMPARE(program.files(), files);
}

void TestPickListWindow::exportPdfReplaces()
{
    PickDay program(pickListOf({"=254"}));
    PickListWindow *window = program.pickList();
    program.write(QStringLiteral("sheet.pdf"), "old");
    QVERIFY(QFile::link(program.parentPath() + QStringLiteral("/victim.rob"),
                        program.filePath(QStringLiteral("link.pdf"))));
    const QStringList outside = program.outsideSnapshot();

    program.dialogs.answerInput(QStringLiteral("sheet"));
    program.dialogs.answerQuestion(Answer::No);
    window->exportPdf();
    // The question comes before anything is written, so No leaves the old bytes.
    QCOMPARE(program.read(QStringLiteral("sheet.pdf")), QByteArray("old"));
    QCOMPARE(program.dialogs.shown.at(1).text, QStringLiteral("sheet.pdf already exists. Replace it?"));

    program.dialogs.answerInput(QStringLiteral("sheet"));
    program.dialogs.answerQuestion(Answer::Yes);
    window->exportPdf();
    // A PDF file begins with these bytes, so the old text is gone.
    QVERIFY(program.read(QStringLiteral("sheet.pdf")).startsWith("%PDF"));

    program.dialogs.clear();
    program.dialogs.answerInput(QStringLiteral("link"));
    // The typed name gets its extension first, so the check meets link.pdf and refuses it before
    // any write reaches the file behind the link.
    QCOMPARE(failureOf([&] { window->exportPdf(); }),
             QStringLiteral("link.pdf is a link; the program writes only its own files"));
    program.dialogs.answerInput(QString());
    window->exportPdf();
    QCOMPARE(program.dialogs.unanswered, QStringList());
    QCOMPARE(program.outsideSnapshot(), outside);
}

// Cancel stops after the team being painted, and the file is left as it was.
void TestPickListWindow::exportPdfCancelled()
{
    PickDay program(pickListOf({"=254", "x1678"}, {}, {"d33"}));
    PickListWindow *window = program.pickList();
    program.write(QStringLiteral("sheet.pdf"), "the sheet printed yesterday");
    const QStringList files = program.files();
    program.dialogs.answerInput(QStringLiteral("sheet"));
    // Replacing is agreed to, so it is the cancel alone that must save the old sheet.
    program.dialogs.answerQuestion(Answer::Yes);
    program.dialogs.cancelProgressAfter(2);

    window->exportPdf();

    QCOMPARE(program.dialogs.messages(),
             QStringList{"Export PDF cancelled after 2 of 3 teams; sheet.pdf was not written"});
    // The cancel comes with step 2: the second team is finished, and the third is never painted or
    // counted.
    QCOMPARE(program.dialogs.progressSteps, (QList<qint64>{1, 2}));
    QCOMPARE(program.read(QStringLiteral("sheet.pdf")), QByteArray("the sheet printed yesterday"));
    // The folder holds the same names as before, so no half-written sheet stays behind.
    QCOMPARE(program.files(), files);
}

void TestPickListWindow::print_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("paper");

    QTest::newRow("A4") << QLocale(QLocale::German, QLocale::Germany) << "A4";
    // "Letter / ANSI A" is Qt's own name for the Letter page size.
    QTest::newRow("Letter where the locale measures in inches")
        << QLocale(QLocale::English, QLocale::UnitedStates) << "Letter / ANSI A";
}

void TestPickListWindow::print()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, paper);
    PickDay program(pickListOf({"=254"}));
    PickListWindow *window = program.pickList();
    // Holds the default locale from before the test, to be put back after printing.
    const QLocale before;
    QLocale::setDefault(locale);
    // The output goes beside the program's folder, so the folder's own files are left out of it.
    const QString printed = program.parentPath() + QStringLiteral("/printed.pdf");
    program.dialogs.answerPrint(printed);

    QTest::keyClick(listOf(*window, 0), Qt::Key_P, Qt::ControlModifier);
    // Put back before any check, as a failing one returns at once and would leave the locale to
    // later tests.
    QLocale::setDefault(before);

    // No printer here: the print dialog is offered the locale's paper.
    QCOMPARE(program.dialogs.shown.constFirst().kind, ScriptedDialogs::Kind::Print);
    QCOMPARE(program.dialogs.shown.constFirst().text, paper);
    QCOMPARE(pdfText(printed), QStringLiteral("First pick 1 254 Climbs Poofs Second pick Do not pick"));
    // Cancel prints nothing.
    QVERIFY(QFile::remove(printed));
    // The one print answer was used up above, so this dialog ends as cancelled. The earlier output
    // was removed first, so a file found now could only come from this key.
    QTest::keyClick(listOf(*window, 0), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(!QFileInfo::exists(printed));
    QCOMPARE(program.dialogs.messages(), QStringList());
}

QTEST_MAIN(TestPickListWindow)
#include "tst_picklist_window.moc"

/*
 * Runs the program on a folder of four teams and checks the table window that lists them: its
 * cells, thumbnails and status line, its filter, sorting and keys, and how it follows changes made
 * elsewhere in the program. Most tests start from Teams, which writes its files before starting
 * the program, then open the table and read it back through the view's model, so rows come in the
 * order shown. Saves and list commands have to reach the open table without it being opened again.
 */
#include "app/Application.h"
#include "app/MainWindow.h"
#include "records/TeamList.h"
#include "team/TeamPanel.h"
#include "teamtable/TeamTableModel.h"
#include "teamtable/TeamTableWindow.h"
#include "teamwindow/TeamWindow.h"
#include "tests/support/Panels.h"
#include "tests/support/PickDayWindows.h"
#include "tests/support/Program.h"
#include "tests/support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTableView>
#include <QTest>

namespace {

// The table does not follow the order of these records. Its columns are the team, the two check
// boxes as 1 and 2, the edit as 3, then notes, picture and pick as 4 to 6, although image and memo
// come before the edit here.
const QByteArray layout =
    layoutOf({"checkbox:Climbs the ramp", "checkbox:Shoots high", "image", "memo", "edit:Team number"});

// A program whose folder holds the layout and the teams, listed as text sorts them and shown in natural
// order (33, 254, 1678, alpha): 254 with a picture of its own.
struct Teams : Program
{
    Teams()
    {
        write(QStringLiteral("edit.dat"), layout);
        // The list of teams. alpha is in it but gets no .rob file, which makes it the example of a
        // team with nothing recorded.
        write(QStringLiteral("teams.bak"), crlfLines({"1678", "254", "33", "alpha"}));
        QImage robot(400, 300, QImage::Format_RGB32);
        robot.fill(Qt::darkGreen);
        robot.save(filePath(QStringLiteral("robot.png")));
        write(QStringLiteral("broken.png"), "no picture");
        // "#" checks a box and "!" checks it in bold, with rup for the first box and rdown for the
        // second. "@" names the picture, "$" fills the edit, and each "-" line is a note.
        write(QStringLiteral("254.rob"), crlfLines({"#rup", "@robot.png", "$Poofs", "-fast", "-accurate"}));
        write(QStringLiteral("1678.rob"), crlfLines({"!rup", "!rdown", "-strong defense"}));
        // Names a picture that exists but cannot be decoded, so the team counts as having one
        // while no thumbnail can be shown.
        write(QStringLiteral("33.rob"), crlfLines({"#rdown", "@broken.png", "$Killer Bees"}));
        // Comes last, so the program finds the list, the layout and the records already written.
        start();
    }

    TeamTableWindow &table() { return openTeamTable(*this); }
};

QTableView *viewOf(const TeamTableWindow &window)
{
    // Found by object name, so the name set in the window has to stay "teamTable"; otherwise this
    // gives null and the callers fail on it.
    return window.findChild<QTableView *>(QStringLiteral("teamTable"));
}

QString statusOf(const TeamTableWindow &window) { return window.findChild<QLabel *>(QStringLiteral("status"))->text(); }

// The table's rows as shown, each its cells' texts.
QList<QStringList> cellsOf(const TeamTableWindow &window)
{
    // The model the view itself uses, so a filter or a sort changes the rows that come back here.
    const QAbstractItemModel *model = viewOf(window)->model();
    QList<QStringList> rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells.append(model->index(row, column).data().toString());
        rows.append(cells);
    }
    return rows;
}

QStringList teamsOf(const TeamTableWindow &window)
{
    QStringList teams;
    for (const QStringList &cells : cellsOf(window))
        teams.append(cells.constFirst());
    return teams;
}

void selectTeam(const TeamTableWindow &window, const QString &team)
{
    QTableView *view = viewOf(window);
    // Looked up among the rows shown now, so it holds under any filter or sort. A team that is not
    // shown gives row -1 and with it an invalid index.
    const int row = int(teamsOf(window).indexOf(team));
    view->setFocus();
    // Sets the current cell and selects its whole row in one go. The Rows flag matters because
    // selectedRows() reports a row only when all of it is selected.
    view->selectionModel()->setCurrentIndex(view->model()->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QStringList menuOf(const QMenu *menu)
{
    QStringList items;
    // Each action becomes its text, with the "&" of its access key, then a space and its shortcut:
    // "&Open F3". Changing either one breaks the comparison.
    for (const QAction *action : menu->actions())
        items.append(action->text() + u' ' + action->shortcut().toString());
    return items;
}

const QString tick = QStringLiteral("\u2713");

} // namespace

class TestTeamTableWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsEveryTeam();
    void markedCells();
    void thumbnails();
    void filterAndStatus();
    void headerSorts();
    void enterInTheFilterOpensTheTeamFound();
    void keysActOnTheTable_data();
    void keysActOnTheTable();
    void openBringsToFront();
    void savingUpdatesAtOnce();
    void listCommandsUpdateAtOnce();
    void pickColumn();
    void draggedAsTeamNames();
    void brokenLayout();
};

// Qt Test calls this once, before the first test.
void TestTeamTableWindow::initTestCase() { setUpApplication(); }

void TestTeamTableWindow::showsEveryTeam()
{
    Teams program;
    TeamTableWindow &window = program.table();

    QCOMPARE(window.windowTitle(), QStringLiteral("Team Table"));
    QStringList headings;
    for (int c = 0; c < viewOf(window)->model()->columnCount(); ++c)
        headings.append(viewOf(window)->model()->headerData(c, Qt::Horizontal).toString());
    QCOMPARE(headings,
             (QStringList{"Team", "Climbs the ramp", "Shoots high", "Team number", "Notes", "Picture", "Pick"}));
    // Read from the records: 254 has "#rup", so the first box is ticked, and its two "-" lines
    // give "2" under Notes. 1678 has both boxes bold, yet the cell text is the same tick. The
    // Picture cells carry no text even for 33 and 254, which name one.
    QCOMPARE(cellsOf(window),
             (QList<QStringList>{{"33", "", tick, "Killer Bees", "", "", ""},
                                 {"254", tick, "", "Poofs", "2", "", ""},
                                 {"1678", tick, tick, "", "1", "", ""},
                                 {"alpha", "", "", "", "", "", ""}}));
    QCOMPARE(menuOf(window.menuBar()->actions().at(0)->menu()), (QStringList{"&Open F3", "&Rename F6", "&Delete F7"}));
    QCOMPARE(menuOf(window.menuBar()->actions().at(1)->menu()),
             (QStringList{"To &First pick Ctrl+1", "To &Second pick Ctrl+2", "To &Do not pick Ctrl+3"}));
    // Opened again, the same window comes to the front.
    activate(program.mainWindow());
    // Compares addresses, so a second window with the same contents would not pass.
    QCOMPARE(&program.table(), &window);
}

void TestTeamTableWindow::markedCells()
{
    Teams program;
    const QAbstractItemModel *model = viewOf(program.table())->model();

    // Row 2 is 1678, whose "!rup" makes the first box bold. Row 1 below is 254 with a plain
    // "#rup", and there both roles have to be unset rather than merely not bold.
    const QModelIndex marked = model->index(2, 1);
    QVERIFY(marked.data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(marked.data(Qt::BackgroundRole).isValid());
    const QModelIndex ticked = model->index(1, 1);
    QVERIFY(!ticked.data(Qt::FontRole).isValid());
    QVERIFY(!ticked.data(Qt::BackgroundRole).isValid());
    QCOMPARE(model->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("Climbs the ramp"));
}

void TestTeamTableWindow::thumbnails()
{
    Teams program;
    const QAbstractItemModel *model = viewOf(program.table())->model();
    const int picture = 5;

    // Decoded between events for the rows asked for.
    QTRY_VERIFY(!model->index(1, picture).data(Qt::DecorationRole).value<QImage>().isNull());
    const QImage thumbnail = model->index(1, picture).data(Qt::DecorationRole).value<QImage>();
    // Compared in device-independent size, so that a thumbnail holding more pixels for a dense
    // screen still matches.
    QCOMPARE(thumbnail.deviceIndependentSize().toSize(), TeamTableModel::thumbnailSize);
    QCOMPARE(thumbnail.pixelColor(20, 15), QColor(Qt::darkGreen));
    // None for the default picture; a picture that cannot be shown says why.
    QVERIFY(!model->index(2, picture).data(Qt::DecorationRole).isValid());
    // Empty at first in any case, but asking for the decoration is also what sets the decoding
    // going. The tooltip awaited next depends on it.
    QVERIFY(!model->index(0, picture).data(Qt::DecorationRole).isValid());
    QTRY_COMPARE(model->index(0, picture).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("broken.png: PNG image is not valid"));
    QVERIFY(!model->index(0, picture).data(Qt::DecorationRole).isValid());
    // A picture not here is named once.
    program.write(QStringLiteral("alpha.rob"), crlfLines({"@gone.png"}));
    // The file was written from outside the program, so the table has to be told to read this team
    // again.
    program.table().reread({"alpha"});
    // The value is thrown away on purpose: the request alone starts the loading whose failure the
    // tooltip then reports.
    model->index(3, picture).data(Qt::DecorationRole);
    QTRY_COMPARE(model->index(3, picture).data(Qt::ToolTipRole).toString(), QStringLiteral("gone.png: File not found"));
}

void TestTeamTableWindow::filterAndStatus()
{
    Teams program;
    TeamTableWindow &window = program.table();
    // Pictures are counted by name, so 33 is included though its file is broken; the notes are
    // those of 254 and 1678. The filter changes just the last number.
    QCOMPARE(statusOf(window), QStringLiteral("4 teams \u00B7 2 with a picture \u00B7 2 with notes \u00B7 showing 4"));
    auto *filter = window.findChild<QLineEdit *>(QStringLiteral("filter"));

    // Matches the heading "Climbs the ramp" regardless of case, and finds the teams with that box
    // ticked: 33 and alpha are left out.
    QTest::keyClicks(filter, QStringLiteral("climb"));
    QCOMPARE(teamsOf(window), (QStringList{"254", "1678"}));
    QCOMPARE(statusOf(window), QStringLiteral("4 teams \u00B7 2 with a picture \u00B7 2 with notes \u00B7 showing 2"));
    // The filter now reads "climb ACC". Both words have to match, each in its own place: 254 has
    // the tick and the note "accurate", while 1678 lacks the second.
    QTest::keyClicks(filter, QStringLiteral(" ACC"));
    QCOMPARE(teamsOf(window), QStringList{"254"});
    filter->clear();
    QCOMPARE(teamsOf(window).size(), 4);
}

void TestTeamTableWindow::headerSorts()
{
    Teams program;
    TeamTableWindow &window = program.table();
    QHeaderView *header = viewOf(window)->horizontalHeader();
    // The click goes to the header's viewport, which is the widget that receives the mouse, 5
    // pixels into the column and halfway down.
    const auto clickHeading = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };

    // The first click sorts upwards in natural order, which is how the table starts out; the
    // second turns the order round.
    clickHeading(0);
    QCOMPARE(teamsOf(window), (QStringList{"33", "254", "1678", "alpha"}));
    clickHeading(0);
    QCOMPARE(teamsOf(window), (QStringList{"alpha", "1678", "254", "33"}));
    // Bold ticks come before plain ones and those before empty cells: 1678, then 254. Teams that
    // tie, here 33 and alpha, stand in natural order.
    clickHeading(1);
    QCOMPARE(teamsOf(window), (QStringList{"1678", "254", "33", "alpha"}));
    // Killer Bees, then Poofs. The teams with an empty cell go last, although an empty text would
    // sort first.
    clickHeading(3);
    QCOMPARE(teamsOf(window), (QStringList{"33", "254", "1678", "alpha"}));
}

void TestTeamTableWindow::enterInTheFilterOpensTheTeamFound()
{
    Teams program;
    TeamTableWindow &window = program.table();
    auto *filter = window.findChild<QLineEdit *>(QStringLiteral("filter"));
    filter->setFocus();

    QTest::keyClicks(filter, QStringLiteral("poofs"));
    // Pressed in the filter without touching the table, so the one team left by the filter is the
    // one that opens.
    QTest::keyClick(filter, Qt::Key_Return);
    QCOMPARE(program.mainWindow().teamWindows().value(0)->windowTitle(), QStringLiteral("Viewing: 254"));
    QCOMPARE(program.dialogs.messages(), QStringList());
}

void TestTeamTableWindow::keysActOnTheTable_data()
{
    QTest::addColumn<int>("key");

    QTest::newRow("F3") << int(Qt::Key_F3);
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("F6") << int(Qt::Key_F6);
    QTest::newRow("F7") << int(Qt::Key_F7);
}

void TestTeamTableWindow::keysActOnTheTable()
{
    QFETCH(int, key);
    Teams program;
    // The main list's selection is another team.
    program.select(QStringLiteral("1678"));
    TeamTableWindow &window = program.table();
    selectTeam(window, QStringLiteral("254"));
    // The new name for F6, queued before the key because the prompt is answered while the key is
    // being handled.
    program.dialogs.answerInput(QStringLiteral("255"));

    QTest::keyClick(viewOf(window), Qt::Key(key));

    switch (key) {
    case Qt::Key_F6:
        // The prompt has to start with 254, the table's selection, and not with 1678 from the main
        // list.
        QCOMPARE(program.dialogs.promptValues(), QStringList{"254"});
        QCOMPARE(program.rows(), (QStringList{"33", "255", "1678", "alpha"}));
        QCOMPARE(teamsOf(window), (QStringList{"33", "255", "1678", "alpha"}));
        // The record moves with the name: the renamed row still shows the old team's text.
        QCOMPARE(cellsOf(window).at(1).at(3), QStringLiteral("Poofs"));
        break;
    case Qt::Key_F7:
        QCOMPARE(program.rows(), (QStringList{"33", "1678", "alpha"}));
        QCOMPARE(teamsOf(window), (QStringList{"33", "1678", "alpha"}));
        break;
    // F3 and Enter both land here, as both open the selected team.
    default:
        QCOMPARE(program.mainWindow().teamWindows().size(), 1);
        QCOMPARE(program.mainWindow().teamWindows().constFirst()->windowTitle(), QStringLiteral("Viewing: 254"));
    }
    QCOMPARE(program.dialogs.messages(), QStringList());
}

void TestTeamTableWindow::openBringsToFront()
{
    Teams program;
    TeamTableWindow &window = program.table();
    selectTeam(window, QStringLiteral("254"));

    QTest::keyClick(viewOf(window), Qt::Key_F3);
    TeamWindow *team = program.mainWindow().teamWindows().value(0);
    QVERIFY(team);
    // Puts the table in front first; otherwise the team's window would already be active and the
    // last check would prove nothing.
    activate(window);
    const QPoint row = viewOf(window)->visualRect(viewOf(window)->model()->index(1, 0)).center();
    // As a hand does it: a click, then a second one that makes it a double-click.
    QTest::mouseClick(viewOf(window)->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(viewOf(window)->viewport(), Qt::LeftButton, {}, row);

    // The same single window as before: opening a team that is already open must not add another.
    QCOMPARE(program.mainWindow().teamWindows(), QList<TeamWindow *>{team});
    QVERIFY(QTest::qWaitForWindowActive(team));
}

void TestTeamTableWindow::savingUpdatesAtOnce()
{
    Teams program;
    TeamTableWindow &window = program.table();
    TeamWindow *team = program.open(QStringLiteral("254"));
    QVERIFY(team);
    // Box 1 is the second check box, "Shoots high", which is column 2 of the table.
    checkBoxOf(*panelsOf(*team).constFirst(), 1)->setChecked(true);

    actionOf(*team, QStringLiteral("save"))->trigger();

    QCOMPARE(cellsOf(window).at(1), (QStringList{"254", tick, tick, "Poofs", "2", "", ""}));
}

void TestTeamTableWindow::listCommandsUpdateAtOnce()
{
    Teams program;
    TeamTableWindow &window = program.table();
    // A "$" line here starts a team, and the marks after it belong to that team: bravo gets the
    // first box, alpha the second in bold.
    program.write(QStringLiteral("input.txt"), crlfLines({"$bravo", "#rup", "$alpha", "!rdown"}));

    program.dialogs.answerInput(QStringLiteral("zulu"));
    program.trigger(QStringLiteral("newTeam"));
    QCOMPARE(teamsOf(window), (QStringList{"33", "254", "1678", "alpha", "zulu"}));
    // alpha had no file, so Load Text gave it one.
    program.dialogs.answerInput(QStringLiteral("input.txt"));
    program.trigger(QStringLiteral("loadText"));
    // alpha is now listed twice. Both rows stand for the one alpha.rob, so both show its tick in
    // the checks that follow.
    QCOMPARE(teamsOf(window), (QStringList{"33", "254", "1678", "alpha", "alpha", "bravo", "zulu"}));
    QCOMPARE(cellsOf(window).at(3).at(2), tick);
    QCOMPARE(cellsOf(window).at(4).at(2), tick);
    QCOMPARE(cellsOf(window).at(5).at(1), tick);
    program.select(QStringLiteral("33"));
    program.trigger(QStringLiteral("deleteTeam"));
    QCOMPARE(teamsOf(window), (QStringList{"254", "1678", "alpha", "alpha", "bravo", "zulu"}));
}

void TestTeamTableWindow::pickColumn()
{
    Teams program;
    program.write(QStringLiteral("picklist.txt"),
                  crlfLines({"[First pick]", "=33", "x254", "[Second pick]", "[Do not pick]", "dalpha"}));
    // Teams has already started the program, so it is restarted to take in the pick list just
    // written.
    program.exit();
    program.start();
    TeamTableWindow &window = program.table();
    QStringList picks;
    for (const QStringList &cells : cellsOf(window))
        picks.append(cells.constLast());
    // A position counts within its own list, and the first character gives the state: "=33"
    // becomes "1st 1", "x254" becomes "1st 2 picked" and "dalpha" becomes "DNP 1 declined". 1678
    // is on no list and stays empty.
    QCOMPARE(picks, (QStringList{"1st 1", "1st 2 picked", "", "DNP 1 declined"}));

    selectTeam(window, QStringLiteral("1678"));
    // Ctrl+2 adds the selected team to the second list, which is empty, so it gets position 1.
    QTest::keyClick(viewOf(window), Qt::Key_2, Qt::ControlModifier);
    QCOMPARE(cellsOf(window).at(2).constLast(), QStringLiteral("2nd 1"));
    // The selection stays on the team.
    QCOMPARE(viewOf(window)->selectionModel()->selectedRows().value(0).row(), 2);
}

void TestTeamTableWindow::draggedAsTeamNames()
{
    Teams program;
    const QAbstractItemModel *model = viewOf(program.table())->model();

    // Three cells of one row must give the team's name once. The caller owns what mimeData()
    // returns, hence the unique_ptr.
    const std::unique_ptr<QMimeData> mime(
        model->mimeData({model->index(1, 0), model->index(1, 3), model->index(1, 5)}));

    QCOMPARE(teamNamesFromMime(mime->data(teamNamesMimeType)), QStringList{"254"});
    // Checked on the edit's column, so a drag need not start from the team's name.
    QVERIFY(model->flags(model->index(1, 3)) & Qt::ItemIsDragEnabled);
}

void TestTeamTableWindow::brokenLayout()
{
    // A plain Program, since Teams would write a good layout and start before this test could put
    // in its own.
    Program program;
    program.write(QStringLiteral("edit.dat"), crlfLines({"100 80", "checkbox", "4", "x"}));
    program.start();

    program.trigger(QStringLiteral("showTeamTable"));

    // The "x" stands where the check box's top is read. The user gets that one message, and no
    // half-made window is left behind.
    QCOMPARE(program.dialogs.messages(), QStringList{"'x' is not a valid integer value"});
    QVERIFY(!shownTeamTable());
}

QTEST_MAIN(TestTeamTableWindow)
#include "tst_teamtable_window.moc"

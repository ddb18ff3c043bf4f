/*
 * Opens teams from the main window's list and checks which windows appear, what they show and
 * where they are placed. Each test builds its own FourTeams, which writes the layout, the list and
 * the team files before starting the program, so nothing carries over between tests. Teams are
 * opened either through the view and its action, or directly by name through openRow, which yields
 * null when no window opens. Results are read back from the window lists, the dialogs recorded and
 * the files in the folder.
 */
#include "app/MainWindow.h"
#include "commands/TeamListModel.h"
#include "team/TeamPanel.h"
#include "teamwindow/TeamWindow.h"
#include "tests/support/Panels.h"
#include "tests/support/Program.h"
#include "widgets/Dialogs.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QScreen>
#include <QTest>

namespace {

// The first line holds the panel's size, and the rest describe a single checkbox. That box is what
// checkBoxOf(panel, 0) finds, and its state tells whether a team's file was read: "#rup" ticks it,
// a blank team leaves it clear.
QByteArray layoutOfSize(int width, int height)
{
    return crlfLines(
        {QByteArray::number(width) + ' ' + QByteArray::number(height), "checkbox", "4", "20", "90", "17", "Fast"});
}

const QByteArray smallLayout = layoutOfSize(100, 80);
// Where a window goes when its cascade position does not fit. Left and top fall back separately,
// so a window can take 437 from here and still keep its cascaded top.
const QPoint designPosition(437, 115);

// The whole screen, not the area left free by panels or taskbars; placement() works out its
// exact-fit sizes from it.
QSize screenSize() { return QGuiApplication::primaryScreen()->geometry().size(); }

// The program's folder with a layout, team files for the rows, and the main window shown.
struct FourTeams : Program
{
    // The files have to be there before start(), because the list is read then. The layout is read
    // when a team is opened, so a test may still replace edit.dat afterwards.
    explicit FourTeams(const QByteArray &layout = smallLayout)
    {
        write(QStringLiteral("edit.dat"), layout);
        write(QStringLiteral("teams.lst"), "alpha\r\nbravo\r\ncharlie\r\ndelta\r\n");
        for (const char *team : {"alpha.rob", "bravo.rob", "charlie.rob", "delta.rob"})
            write(QString::fromLatin1(team), "#rup\r\n");
        start();
    }

    // Replaces the selection without opening anything; the caller triggers the action itself.
    void select(int row)
    {
        QAbstractItemView *view = teamViewOf(mainWindow());
        view->selectionModel()->select(view->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
    }

    // Goes by the name in the row and leaves the view's selection alone. The row must exist, as
    // at() does not accept an index out of range.
    TeamWindow *openRow(int row) { return open(rows().at(row)); }

    // Where the cascade starts: 10 pixels right of the main window's outer right edge.
    int firstLeft() { return mainWindow().x() + mainWindow().frameGeometry().width() + 10; }
};

// Carries out deleteLater() requests at once. They otherwise wait for the event loop, which a test
// function does not return to while it runs.
void deletePendingWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

// Qt Test runs the private slots as tests, and calls a slot once per row of the _data slot that
// shares its name.
class TestOpen : public QObject
{
    Q_OBJECT

private slots:
    void opensSelectedRow_data();
    void opensSelectedRow();
    void nothingSelected();
    void clickBelowRowsKeepsSelection();
    void teamWithoutFileOpensBlank_data();
    void teamWithoutFileOpensBlank();
    void emptyRowOpensNothing();
    void brokenLayout_data();
    void brokenLayout();
    void sameTeamTwice();
    void cascade_data();
    void cascade();
    void placement_data();
    void placement();
    void tooWideKeepsDesignLeft();
};

void TestOpen::opensSelectedRow_data()
{
    QTest::addColumn<bool>("doubleClick");

    QTest::newRow("Open") << false;
    QTest::newRow("double-click") << true;
}

void TestOpen::opensSelectedRow()
{
    QFETCH(bool, doubleClick);
    FourTeams program;
    QAbstractItemView *view = teamViewOf(program.mainWindow());

    if (doubleClick) {
        const QRect row = view->visualRect(view->model()->index(1, 0));
        // The first click of a double-click selects the row.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, row.center());
    } else {
        program.select(1);
        program.trigger(QStringLiteral("openSelectedTeam"));
    }

    const QList<TeamWindow *> windows = program.mainWindow().teamWindows();
    QCOMPARE(windows.size(), 1);
    // Both lists must agree, so a window the main window does not know of would fail here.
    QCOMPARE(allTeamWindows(), windows);
    QCOMPARE(windows[0]->windowTitle(), QStringLiteral("Viewing: bravo"));
    const QList<TeamPanel *> panels = panelsOf(*windows[0]);
    QCOMPARE(panels.size(), 1);
    QCOMPARE(panels[0]->teamName(), QStringLiteral("bravo"));
    // Filled from the team's file in the program's folder.
    QVERIFY(checkBoxOf(*panels[0], 0)->isChecked());
    // With no earlier window the cascade is at step zero, hence the bare starting point.
    QCOMPARE(windows[0]->frameGeometry().topLeft(), QPoint(program.firstLeft(), 10));
    QCOMPARE(program.dialogs.shown.size(), 0);
}

// Here there is no selection to begin with, so neither the action nor the double-click has a team
// to open.
void TestOpen::nothingSelected()
{
    FourTeams program;
    QAbstractItemView *view = teamViewOf(program.mainWindow());

    program.trigger(QStringLiteral("openSelectedTeam"));
    // A double-click below the last row selects nothing.
    const QPoint below(5, view->viewport()->height() - 5);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, below);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, below);

    QCOMPARE(view->selectionModel()->selectedRows().size(), 0);
    QCOMPARE(allTeamWindows().size(), 0);
    QCOMPARE(program.rows().size(), 4);
    QCOMPARE(program.dialogs.shown.size(), 0);
}

// A click below the last row changes nothing: the team selected stays
// selected for F3, F6 and F7, and a double-click there opens nothing.
void TestOpen::clickBelowRowsKeepsSelection()
{
    FourTeams program;
    QAbstractItemView *view = teamViewOf(program.mainWindow());
    program.select(1);
    const QPoint below(5, view->viewport()->height() - 5);
    // Makes sure the point really misses the rows; if they filled the viewport, the clicks would
    // hit a team and the test would prove nothing.
    QVERIFY(!view->indexAt(below).isValid());

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, below);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, below);

    QCOMPARE(view->selectionModel()->selectedRows(), QModelIndexList{view->model()->index(1, 0)});
    QCOMPARE(allTeamWindows().size(), 0);
    // The surviving selection must also still work: the action opens bravo, not just any row.
    program.trigger(QStringLiteral("openSelectedTeam"));
    QCOMPARE(allTeamWindows().size(), 1);
    QCOMPARE(allTeamWindows().constFirst()->windowTitle(), QStringLiteral("Viewing: bravo"));
}

void TestOpen::teamWithoutFileOpensBlank_data()
{
    QTest::addColumn<QString>("otherName");
    // The name the first Save must write to: the existing file's own spelling if there is one,
    // otherwise the team's name with ".rob".
    QTest::addColumn<QString>("savedTo");

    // As New Team leaves a team until its first Save.
    QTest::newRow("no file at all") << QString() << "bravo.rob";
    // A Windows machine or a USB stick may leave the name so.
    QTest::newRow("a file of the name in other letter case") << "bravo.ROB"
                                                             << "bravo.ROB";
    QTest::newRow("the team's name in other letter case") << "BRAVO.rob"
                                                          << "BRAVO.rob";
}

void TestOpen::teamWithoutFileOpensBlank()
{
    QFETCH(QString, otherName);
    QFETCH(QString, savedTo);
    FourTeams program;
    QVERIFY(QFile::remove(program.filePath(QStringLiteral("bravo.rob"))));
    if (!otherName.isEmpty())
        program.write(otherName, "#rup\r\n");

    TeamWindow *window = program.openRow(1);

    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Viewing: bravo"));
    // Ticked exactly when a file in other letter case was found and read.
    QCOMPARE(checkBoxOf(*panelsOf(*window).constFirst(), 0)->isChecked(), !otherName.isEmpty());
    QCOMPARE(program.rows(), (QStringList{"alpha", "bravo", "charlie", "delta"}));
    QCOMPARE(program.dialogs.shown.size(), 0);
    // Opening a team without a file must not be recorded as a change to the list.
    QCOMPARE(program.read(QStringLiteral("teams.chg")), TestFolder::noFile);

    // Changes only the blank team, since the other rows are ticked already; from here all rows
    // expect the same bytes.
    checkBoxOf(*panelsOf(*window).constFirst(), 0)->setChecked(true);
    actionOf(*window, QStringLiteral("save"))->trigger();
    QCOMPARE(program.dialogs.messages(), QStringList{savedTo + " successfully saved"});
    QCOMPARE(program.read(savedTo), QByteArray("#rup\r\n<**********>\r\n"));
    // Saving under the other spelling must not leave a second file beside it. This relies on a
    // file system that tells letter case apart.
    QCOMPARE(program.exists(QStringLiteral("bravo.rob")), savedTo == QLatin1String("bravo.rob"));
}

void TestOpen::emptyRowOpensNothing()
{
    FourTeams program;
    // Only the list file brings in an empty row.
    program.exit();
    // The leading line break makes an empty first row, moving alpha to row 1.
    program.write(QStringLiteral("teams.lst"), "\r\nalpha\r\nbravo\r\ncharlie\r\ndelta\r\n");
    program.start();
    // The file an empty name would lead to exists, so the refusal below comes from the empty name
    // and not from a missing file.
    program.write(QStringLiteral(".rob"), "#rup\r\n");

    QCOMPARE(program.openRow(0), nullptr);

    QCOMPARE(program.rows(), (QStringList{"", "alpha", "bravo", "charlie", "delta"}));
    QCOMPARE(program.dialogs.shown.size(), 0);
    QCOMPARE(allTeamWindows().size(), 0);
}

void TestOpen::brokenLayout_data()
{
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<QString>("message");

    // An empty layout stands for removing edit.dat, not for writing an empty one.
    QTest::newRow("missing") << QByteArray() << "edit.dat: File not found";
    QTest::newRow("bad number") << crlfLines({"100 80", "checkbox", "4", "x"}) << "'x' is not a valid integer value";
    QTest::newRow("bad size") << crlfLines({"wide"}) << "Invalid numeric input";
}

void TestOpen::brokenLayout()
{
    QFETCH(QByteArray, layout);
    QFETCH(QString, message);
    // Starts with a good layout and spoils it afterwards, so the message can only come from
    // opening the team.
    FourTeams program;
    if (layout.isEmpty())
        QVERIFY(QFile::remove(program.filePath(QStringLiteral("edit.dat"))));
    else
        program.write(QStringLiteral("edit.dat"), layout);

    QCOMPARE(program.openRow(0), nullptr);

    QCOMPARE(program.dialogs.messages(), QStringList{message});
    // A failed opening must leave no entry behind for a window that does not exist.
    QCOMPARE(program.windowEntries().size(), 0);
    QCOMPARE(allTeamWindows().size(), 0);
    QCOMPARE(program.rows().size(), 4);
}

void TestOpen::sameTeamTwice()
{
    FourTeams program;

    TeamWindow *first = program.openRow(0);
    TeamWindow *second = program.openRow(0);

    QVERIFY(first && second && first != second);
    QCOMPARE(program.mainWindow().teamWindows(), (QList<TeamWindow *>{first, second}));
    // The texts are equal, so only their order, that of opening, tells the entries apart.
    const QList<QAction *> entries = program.windowEntries();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0]->text(), QStringLiteral("alpha"));
    QCOMPARE(entries[1]->text(), QStringLiteral("alpha"));
    QCOMPARE(panelsOf(*second)[0]->teamName(), QStringLiteral("alpha"));
    // Each entry stands for its own window.
    entries[0]->trigger();
    QVERIFY(QTest::qWaitForWindowActive(first));
    entries[1]->trigger();
    QVERIFY(QTest::qWaitForWindowActive(second));
}

void TestOpen::cascade_data()
{
    QTest::addColumn<QStringList>("earlier");
    // How many earlier windows push the new one along, 20 pixels right and down for each.
    QTest::addColumn<int>("counted");

    QTest::newRow("first window") << QStringList() << 0;
    QTest::newRow("three visible") << QStringList{"shown", "shown", "shown"} << 3;
    QTest::newRow("a minimised one counts") << QStringList{"shown", "minimised", "shown"} << 3;
    QTest::newRow("a closed one does not") << QStringList{"shown", "closed", "shown"} << 2;
    QTest::newRow("all closed") << QStringList{"closed", "closed", "closed"} << 0;
}

// At most three earlier windows fit, as they take rows 0 to 2 and row 3 is the one measured. With
// one of three closed, counted is 2 and the window lands at (firstLeft + 40, 50).
void TestOpen::cascade()
{
    QFETCH(QStringList, earlier);
    QFETCH(int, counted);
    FourTeams program;
    for (int k = 0; k < earlier.size(); ++k) {
        TeamWindow *window = program.openRow(k);
        if (earlier[k] == QLatin1String("minimised"))
            window->showMinimized();
        else if (earlier[k] == QLatin1String("closed"))
            QVERIFY(window->close());
    }

    TeamWindow *window = program.openRow(3);

    QVERIFY(window);
    QCOMPARE(window->frameGeometry().topLeft(), QPoint(program.firstLeft() + 20 * counted, 10 + 20 * counted));
}

void TestOpen::placement_data()
{
    // Pixels left between the window's frame and the screen's edge. A window needs at least one to
    // spare: 0 already counts as not fitting, and -5 reaches five pixels past the edge.
    QTest::addColumn<int>("roomRight");
    QTest::addColumn<int>("roomBelow");
    QTest::addColumn<bool>("movesLeft");
    QTest::addColumn<bool>("movesTop");

    QTest::newRow("fits with a pixel to spare") << 1 << 1 << true << true;
    QTest::newRow("exactly as wide as the room") << 0 << 1 << false << true;
    QTest::newRow("exactly as tall as the room") << 1 << 0 << true << false;
    QTest::newRow("too big both ways") << -5 << -5 << false << false;
}

void TestOpen::placement()
{
    QFETCH(int, roomRight);
    QFETCH(int, roomBelow);
    QFETCH(bool, movesLeft);
    QFETCH(bool, movesTop);
    FourTeams program;
    // What the frame, the menu bar and the list below add to a panel's size.
    TeamWindow *probe = program.openRow(0);
    QCOMPARE(probe->frameGeometry().topLeft(), QPoint(program.firstLeft(), 10));
    // The probe's panel is 100 by 80, so whatever the frame has beyond that is the fixed addition.
    const QSize extra = probe->frameGeometry().size() - QSize(100, 80);
    // The probe has to be gone, or it would count in the cascade and shift the next window by 20
    // pixels.
    QVERIFY(probe->close());
    deletePendingWindows();
    // The first window goes to (firstLeft, 10) when it fits.
    const QSize screen = screenSize();
    // On a screen 1920 wide with firstLeft at 600, a roomRight of 1 gives a frame 1319 wide,
    // ending one pixel short of the edge.
    const QSize frame(screen.width() - program.firstLeft() - roomRight, screen.height() - 10 - roomBelow);
    const QSize panel = frame - extra;
    program.write(QStringLiteral("edit.dat"), layoutOfSize(panel.width(), panel.height()));

    TeamWindow *window = program.openRow(1);

    QVERIFY(window);
    // Confirms the size came out as calculated; otherwise the position below would be tested for
    // some other case.
    QCOMPARE(window->frameGeometry().size(), frame);
    QCOMPARE(window->frameGeometry().topLeft(),
             QPoint(movesLeft ? program.firstLeft() : designPosition.x(), movesTop ? 10 : designPosition.y()));
}

void TestOpen::tooWideKeepsDesignLeft()
{
    // A panel as wide as the screen cannot fit to the right of the main window, while its height
    // of 80 leaves the top free to cascade.
    FourTeams program(layoutOfSize(screenSize().width(), 80));
    program.openRow(0);
    program.openRow(1);

    TeamWindow *window = program.openRow(2);

    QVERIFY(window);
    // Two visible windows before it: 10 + 2 * 20 down, but the left stays as designed.
    QCOMPARE(window->frameGeometry().topLeft(), QPoint(designPosition.x(), 50));
}

QTEST_MAIN(TestOpen)
#include "tst_app_open.moc"

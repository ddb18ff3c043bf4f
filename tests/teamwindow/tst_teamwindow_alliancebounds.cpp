// A drop is refused when the alliance would pass X11's window width or the
// window's pictures would pass their budget; the window stays as it was.

#include "app/MainWindow.h"
#include "team/TeamPanel.h"
#include "teamwindow/TeamWindow.h"
#include "tests/support/FileOpens.h"
#include "tests/support/Panels.h"
#include "tests/support/Program.h"
#include "widgets/Guard.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Drops alpha on the window until a drop is refused, at most limit times.
// Each team dropped is another, "team1", "team2", ..., numbered by the window's panels before it.
void dropUntilRefused(Program &program, TeamWindow *window, int limit)
{
    for (int n = 0; n < limit && program.dialogs.messages().isEmpty(); ++n)
        guarded([&] { window->addTeam(QStringLiteral("team%1").arg(panelsOf(*window).size())); });
}

} // namespace

class TeamWindowAllianceBounds : public QObject
{
    Q_OBJECT

private slots:
    void widestWindow_data();
    void widestWindow();
    void pictureBudget();
};

void TeamWindowAllianceBounds::widestWindow_data()
{
    QTest::addColumn<int>("panelWidth");
    // How many panels the window takes, on a screen at normal size and on one scaled 2x.
    QTest::addColumn<int>("taken");
    QTest::addColumn<int>("takenScaled");

    QTest::newRow("4096 wide, the widest a layout may be") << 4096 << 7 << 3;
    QTest::newRow("3277 wide: ten would be 32770") << 3277 << 9 << 4;
    QTest::newRow("3276 wide: ten are 32760") << 3276 << 10 << 5;
}

void TeamWindowAllianceBounds::widestWindow()
{
    QFETCH(int, panelWidth);
    QFETCH(int, taken);
    QFETCH(int, takenScaled);
    const qreal ratio = qApp->devicePixelRatio();
    if (ratio != 1 && ratio != 2)
        QSKIP("The table holds screens at normal size and scaled 2x");
    if (ratio == 2)
        taken = takenScaled;
    Program program;
    program.write(QStringLiteral("edit.dat"),
                  crlfLines({QByteArray::number(panelWidth) + " 60", "checkbox", "4", "20", "90", "17", "Fast"}));
    program.write(QStringLiteral("teams.lst"), crlfLines({"alpha"}));
    program.write(QStringLiteral("alpha.rob"), crlfLines({"#rup", "<**********>"}));
    program.start();
    TeamWindow *window = program.open(QStringLiteral("alpha"));
    dropUntilRefused(program, window, taken - 1);
    QCOMPARE(program.dialogs.messages(), QStringList());
    const QSize before = window->size();
    // Refused before the team is read.
    FileOpenCounter layoutReads(program.filePath(QStringLiteral("edit.dat")));

    dropUntilRefused(program, window, 1);

    const int wouldBe = (taken + 1) * panelWidth * int(ratio);
    QCOMPARE(program.dialogs.messages(),
             QStringList{QStringLiteral("team%1 was not added: the window would be %2 pixels wide, and a window "
                                        "can be at most 32767 pixels wide")
                             .arg(taken)
                             .arg(wouldBe)});
    QCOMPARE(layoutReads.opens(), 0);
    QCOMPARE(panelsOf(*window).size(), taken);
    QCOMPARE(teamNamesOf(*window)->count(), taken);
    QCOMPARE(window->size(), before);
    QCOMPARE(window->width(), taken * panelWidth);
}

void TeamWindowAllianceBounds::pictureBudget()
{
    Program program;
    // As large as a layout may make a picture: 64 MiB each on a screen at normal size.
    program.write(QStringLiteral("edit.dat"),
                  crlfLines({"4096 4096", "image", "0", "0", "4096", "4096", "picture", "memo", "0", "0", "90", "30"}));
    program.addShipped(QStringLiteral("bksub.jpg"));
    program.write(QStringLiteral("teams.lst"), crlfLines({"alpha"}));
    program.write(QStringLiteral("alpha.rob"), crlfLines({"<**********>"}));
    program.start();
    TeamWindow *window = program.open(QStringLiteral("alpha"));
    if (window->devicePixelRatioF() != 1)
        QSKIP("Counts the pictures of a screen at normal size");
    dropUntilRefused(program, window, 3);
    QCOMPARE(window->pictureBytes(), TeamWindow::pictureBudget);
    memoOf(*panelsOf(*window).constFirst())->setPlainText(QStringLiteral("-mine"));
    // Another program writes the file; the drop refused shows nothing of it.
    program.write(QStringLiteral("alpha.rob"), crlfLines({"#rup", "<**********>"}));
    const QSize before = window->size();

    dropUntilRefused(program, window, 1);

    QCOMPARE(program.dialogs.messages(),
             QStringList{"team4 was not added: the window's pictures would take 320 MiB, and a window's pictures "
                         "can take at most 256 MiB"});
    QCOMPARE(panelsOf(*window).size(), 4);
    QCOMPARE(teamNamesOf(*window)->count(), 4);
    QCOMPARE(window->pictureBytes(), TeamWindow::pictureBudget);
    QCOMPARE(window->size(), before);
    // So what the window read of the file has not moved on: saving asks.
    program.dialogs.clear();
    teamNamesOf(*window)->item(0)->setSelected(true);
    window->save();
    QCOMPARE(program.dialogs.shown.size(), 1);
    QCOMPARE(program.dialogs.shown.constFirst().text,
             QStringLiteral("alpha.rob was changed since this window read it. Replace it with this window's record?"));
}

QTEST_MAIN(TeamWindowAllianceBounds)
#include "tst_teamwindow_alliancebounds.moc"

// A team whose panel fails to build must never be saved half-built: it leaves
// the alliance with its row, and its file stays exactly as it was. A picture
// that cannot be shown fails no build: the team joins, grey where the picture
// would be, and saves its picture line as it stands.

#include "app/MainWindow.h"
#include "team/ImageControl.h"
#include "team/TeamPanel.h"
#include "teamwindow/TeamWindow.h"
#include "tests/support/Panels.h"
#include "tests/support/Program.h"
#include "tests/support/Testing.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

namespace {

const QList<QByteArray> layoutLines = {"300 200", "checkbox", "4",    "4",  "90",  "17",   "Fast", "image",
                                       "100",     "4",        "60",   "40", "-",   "memo", "4",    "50",
                                       "200",     "60",       "edit", "4",  "120", "100",  "20",   "Team number"};
const QByteArray layout = crlfLines(layoutLines);
const QByteArray alpha = crlfLines({"#rup", "<**********>"});

// The notes and the edit text around the picture line are what a half-built save would lose.
QByteArray bravoNaming(const QByteArray &picture)
{
    return crlfLines({"-bravo notes", "@" + picture, "$Team 2", "-more notes", "<**********>"});
}

// The layout with one of its value lines replaced: the build fails at that record.
QByteArray damagedLayout(int line, const QByteArray &value)
{
    QList<QByteArray> lines = layoutLines;
    lines[line] = value;
    return crlfLines(lines);
}

// alpha open, charlie dropped onto it: an alliance of two.
TeamWindow *openAlliance(Program &program, const QByteArray &bravo)
{
    program.write(QStringLiteral("edit.dat"), layout);
    program.write(QStringLiteral("teams.lst"), crlfLines({"alpha", "bravo", "charlie", "delta"}));
    program.write(QStringLiteral("alpha.rob"), alpha);
    program.write(QStringLiteral("bravo.rob"), bravo);
    program.write(QStringLiteral("charlie.rob"), alpha);
    program.write(QStringLiteral("delta.rob"), alpha);
    program.start();
    TeamWindow *window = program.open(QStringLiteral("alpha"));
    if (window)
        window->addTeam(QStringLiteral("charlie"));
    return window;
}

} // namespace

class FaultsHalfBuilt : public QObject
{
    Q_OBJECT

private slots:
    void droppedTeamLeavesWhenItsPanelFails_data();
    void droppedTeamLeavesWhenItsPanelFails();
    void panelWhoseBuildFailedRefusesToSave();
    void pictureThatCannotBeShownKeepsNoTeamOut_data();
    void pictureThatCannotBeShownKeepsNoTeamOut();
};

void FaultsHalfBuilt::droppedTeamLeavesWhenItsPanelFails_data()
{
    QTest::addColumn<QByteArray>("damaged");
    QTest::addColumn<QString>("failure");

    // Changed while the window is open, so only the team dropped after it is built from it.
    QTest::newRow("a value line that is no number") << damagedLayout(9, "x4") << "'x4' is not a valid integer value";
    QTest::newRow("cut off after the check box")
        << crlfLines(layoutLines.mid(0, 10)) << "'' is not a valid integer value";
    QTest::newRow("an image too large") << damagedLayout(10, "4097") << "Image too large (4097 x 40 pixels)";
}

void FaultsHalfBuilt::droppedTeamLeavesWhenItsPanelFails()
{
    QFETCH(QByteArray, damaged);
    QFETCH(QString, failure);
    Program program;
    program.write(QStringLiteral("robot.bmp"), "BM");
    TeamWindow *window = openAlliance(program, bravoNaming("robot.bmp"));
    QVERIFY(window);
    const QSize allianceSize = window->size();
    program.write(QStringLiteral("edit.dat"), damaged);

    QCOMPARE(failureOf([&] { window->addTeam(QStringLiteral("bravo")); }), failure);
    QCOMPARE(rowsOf(teamNamesOf(*window)), QStringList({"alpha", "charlie"}));
    QCOMPARE(panelsOf(*window).size(), 2);
    QCOMPARE(window->windowTitle(), QStringLiteral("Viewing: Alliance"));
    QCOMPARE(window->size(), allianceSize);

    // Everything selected: only the teams shown whole are saved.
    teamNamesOf(*window)->selectAll();
    program.dialogs.clear();
    window->save();
    QCOMPARE(program.dialogs.messages(),
             QStringList({"alpha.rob successfully saved", "charlie.rob successfully saved"}));
    QCOMPARE(program.read(QStringLiteral("bravo.rob")), bravoNaming("robot.bmp"));

    // The window carries on: another team still joins it once the layout is whole.
    program.write(QStringLiteral("edit.dat"), layout);
    window->addTeam(QStringLiteral("delta"));
    QCOMPARE(rowsOf(teamNamesOf(*window)), QStringList({"alpha", "charlie", "delta"}));
}

void FaultsHalfBuilt::panelWhoseBuildFailedRefusesToSave()
{
    ScriptedDialogs dialogs;
    TestFolder folder;
    folder.write(QStringLiteral("edit.dat"), damagedLayout(15, "fifty"));
    folder.write(QStringLiteral("bravo.rob"), bravoNaming("robot.bmp"));
    TeamPanel panel(folder.store(), QStringLiteral("bravo"));
    QCOMPARE(failureOf([&] { panel.build(); }), QStringLiteral("'fifty' is not a valid integer value"));
    // A second build does nothing, so the panel stays half-built.
    panel.build();
    QCOMPARE(failureOf([&] { panel.save(); }),
             QStringLiteral("bravo.rob was not saved: its record could not be shown whole"));
    QCOMPARE(folder.read(QStringLiteral("bravo.rob")), bravoNaming("robot.bmp"));
    // Nothing written beside it either, not even a file half made.
    QCOMPARE(folder.files(), QStringList({"bravo.rob", "edit.dat"}));
    QVERIFY(dialogs.messages().isEmpty());
}

void FaultsHalfBuilt::pictureThatCannotBeShownKeepsNoTeamOut_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("bravo");
    QTest::addColumn<QString>("message");
    // bravo's file once "typed" is added to its notes and saved.
    QTest::addColumn<QByteArray>("saved");

    const auto savedNaming = [](const QByteArray &picture) {
        return crlfLines({"@" + picture, "-bravo notes", "-more notes", "-typed", "$Team 2", "<**********>"});
    };
    QTest::newRow("unknown extension") << "robot.tif" << QByteArray("II*\0", 4) << bravoNaming("robot.tif")
                                       << "robot.tif: Unknown picture file extension (.tif)"
                                       << savedNaming("robot.tif");
    QTest::newRow("damaged BMP") << "robot.bmp" << QByteArray("BM this is no bitmap") << bravoNaming("robot.bmp")
                                 << "robot.bmp: Bitmap image is not valid" << savedNaming("robot.bmp");
    QTest::newRow("damaged JPEG") << "robot.jpg" << QByteArray("not a JPEG") << bravoNaming("robot.jpg")
                                  << "robot.jpg: JPEG error #53" << savedNaming("robot.jpg");
    // No picture line: the default picture, which every new team shows too.
    QTest::newRow("damaged default picture") << "bksub.jpg" << QByteArray("\xff\xd8\xff\xe0 cut")
                                             << crlfLines({"-bravo notes", "-more notes", "$Team 2", "<**********>"})
                                             << "bksub.jpg: JPEG error #51" << savedNaming("bksub.jpg");
}

void FaultsHalfBuilt::pictureThatCannotBeShownKeepsNoTeamOut()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, bravo);
    QFETCH(QString, message);
    QFETCH(QByteArray, saved);
    Program program;
    program.write(file, bytes);
    TeamWindow *window = openAlliance(program, bravo);
    QVERIFY(window);
    program.dialogs.clear();

    window->addTeam(QStringLiteral("bravo"));

    QCOMPARE(program.dialogs.messages(), QStringList{message});
    QCOMPARE(program.dialogs.shown.constFirst().kind, ScriptedDialogs::Kind::Error);
    QCOMPARE(rowsOf(teamNamesOf(*window)), QStringList({"alpha", "charlie", "bravo"}));
    TeamPanel *panel = panelsOf(*window).constLast();
    QCOMPARE(imageOf(*panel)->picture().pixelColor(30, 20), QColor(128, 128, 128));

    // Whole, it saves what was typed and its picture line as it stands, with no word more.
    memoOf(*panel)->appendPlainText(QStringLiteral("typed"));
    program.dialogs.clear();
    teamNamesOf(*window)->item(2)->setSelected(true);
    window->save();
    QCOMPARE(program.dialogs.messages(), QStringList{"bravo.rob successfully saved"});
    QCOMPARE(program.read(QStringLiteral("bravo.rob")), saved);
}

QTEST_MAIN(FaultsHalfBuilt)
#include "tst_faults_halfbuilt.moc"

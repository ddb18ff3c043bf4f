// A team whose panel fails to build must never be saved half-built: it leaves
// the alliance with its row, and its file stays exactly as it was.

#include "app/MainWindow.h"
#include "team/TeamPanel.h"
#include "teamwindow/TeamWindow.h"
#include "tests/support/Panels.h"
#include "tests/support/Program.h"
#include "tests/support/Testing.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

namespace {

const QByteArray layout =
    crlfLines({"300 200", "checkbox", "4", "4",  "90",  "17", "Fast", "image", "100", "4",   "60", "40",
               "-",       "memo",     "4", "50", "200", "60", "edit", "4",     "120", "100", "20", "Team number"});
const QByteArray alpha = crlfLines({"#rup", "<**********>"});

// The picture line fails the build; the notes and the edit text around it are what a half-built save would lose.
QByteArray bravoNaming(const QByteArray &picture)
{
    return crlfLines({"-bravo notes", "@" + picture, "$Team 2", "-more notes", "<**********>"});
}

} // namespace

class FaultsHalfBuilt : public QObject
{
    Q_OBJECT

private slots:
    void droppedTeamLeavesWhenItsPanelFails_data();
    void droppedTeamLeavesWhenItsPanelFails();
    void panelWhoseBuildFailedRefusesToSave();
};

void FaultsHalfBuilt::droppedTeamLeavesWhenItsPanelFails_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<QByteArray>("pictureBytes");
    QTest::addColumn<QString>("failure");

    QTest::newRow("unknown extension") << QByteArray("robot.tif") << QByteArray("II*\0", 4)
                                       << "Unknown picture file extension (.tif)";
    QTest::newRow("damaged BMP") << QByteArray("robot.bmp") << QByteArray("BM this is no bitmap") << "";
    QTest::newRow("damaged JPEG") << QByteArray("robot.jpg") << QByteArray("\xff\xd8\xff\xe0 cut") << "";
}

void FaultsHalfBuilt::droppedTeamLeavesWhenItsPanelFails()
{
    QFETCH(QByteArray, picture);
    QFETCH(QByteArray, pictureBytes);
    QFETCH(QString, failure);

    Program program;
    program.write(QStringLiteral("edit.dat"), layout);
    program.write(QStringLiteral("teams.lst"), crlfLines({"alpha", "bravo", "charlie", "delta"}));
    program.write(QStringLiteral("alpha.rob"), alpha);
    program.write(QStringLiteral("bravo.rob"), bravoNaming(picture));
    program.write(QStringLiteral("charlie.rob"), alpha);
    program.write(QStringLiteral("delta.rob"), alpha);
    program.write(QString::fromLatin1(picture), pictureBytes);
    program.start();
    TeamWindow *window = program.open(QStringLiteral("alpha"));
    QVERIFY(window);
    window->addTeam(QStringLiteral("charlie"));
    const QSize allianceSize = window->size();

    const QString message = failureOf([&] { window->addTeam(QStringLiteral("bravo")); });
    QVERIFY2(message != QLatin1String("<no failure>"), "the build of bravo's panel did not fail");
    if (!failure.isEmpty())
        QCOMPARE(message, failure);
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
    QCOMPARE(program.read(QStringLiteral("bravo.rob")), bravoNaming(picture));

    // The window carries on: another team still joins it.
    window->addTeam(QStringLiteral("delta"));
    QCOMPARE(rowsOf(teamNamesOf(*window)), QStringList({"alpha", "charlie", "delta"}));
}

void FaultsHalfBuilt::panelWhoseBuildFailedRefusesToSave()
{
    ScriptedDialogs dialogs;
    TestFolder folder;
    folder.write(QStringLiteral("edit.dat"), layout);
    folder.write(QStringLiteral("bravo.rob"), bravoNaming("robot.tif"));
    folder.write(QStringLiteral("robot.tif"), "II*");
    TeamPanel panel(folder.store(), QStringLiteral("bravo"));
    QCOMPARE(failureOf([&] { panel.build(); }), QStringLiteral("Unknown picture file extension (.tif)"));
    // A second build does nothing, so the panel stays half-built.
    panel.build();
    QCOMPARE(failureOf([&] { panel.save(); }),
             QStringLiteral("bravo.rob was not saved: its record could not be shown whole"));
    QCOMPARE(folder.read(QStringLiteral("bravo.rob")), bravoNaming("robot.tif"));
    // Nothing written beside it either, not even a file half made.
    QCOMPARE(folder.files(), QStringList({"bravo.rob", "edit.dat", "robot.tif"}));
    QVERIFY(dialogs.messages().isEmpty());
}

QTEST_MAIN(FaultsHalfBuilt)
#include "tst_faults_halfbuilt.moc"

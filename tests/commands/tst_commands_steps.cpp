// Open, New Team, Rename, Delete and Load Text through the commands alone:
// scripted dialogs, a team list model and a store, no main window.

#include "commands/TeamListCommands.h"
#include "commands/TeamListModel.h"
#include "commands/TransferCommands.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFolder.h"

#include <QTest>

namespace {

// The commands on a folder, with what they asked of the windows written down.
struct Commands
{
    Commands()
    {
        folder.write(QStringLiteral("edit.dat"), layoutOf({"checkbox:Climbs", "memo"}));
        rows.load();
    }

    // Members are built in the order they stand here and destroyed in reverse, so folder must come
    // first: rows, teams and transfers take it or its store in their initialisers.
    TestFolder folder;
    TeamListModel rows{folder.folder()};
    QStringList opened;
    QStringList renamed;
    // The callbacks capture this and append to the lists of the very object they were built in, so
    // a Commands has to stay where it was made.
    TeamListCommands teams{{folder.store(), rows, [this](const QString &team) { opened.append(team); },
                            [this](const QString &from, const QString &to) { renamed.append(from + "->" + to); }}};
    TransferCommands transfers{{folder.folder(), folder.store(), [this] { return rows.rows(); },
                                [this]() -> TeamStore::Batch::Listing {
                                    // Loaded teams reach the list through this pair, on the same
                                    // model that teams works on.
                                    return {[this](const QStringList &listed) { rows.addRows(listed); },
                                            [this](const QStringList &unlisted) { rows.removeRows(unlisted); }};
                                },
                                [](const QString &) { return false; }}};
};

} // namespace

// Q_OBJECT in a .cpp file needs the .moc include at the end, or the class does not link.
class TestCommandSteps : public QObject
{
    Q_OBJECT

private slots:
    void teamListCommands();
    void loadText();
};

void TestCommandSteps::teamListCommands()
{
    ScriptedDialogs dialogs;
    Commands commands;

    // The answer is set before the command runs, because the command asks for it inside the call.
    dialogs.answerInput(QStringLiteral("bravo"));
    commands.teams.newTeam();
    dialogs.answerInput(QStringLiteral("alpha"));
    commands.teams.newTeam();
    // The rows are sorted while opened keeps the order of creation: bravo came first, yet alpha
    // takes row 0.
    QCOMPARE(commands.rows.rows(), (QStringList{"alpha", "bravo"}));
    QCOMPARE(commands.opened, (QStringList{"bravo", "alpha"}));

    // Row 1 is bravo. Row -1 opens nothing, so two new teams and one opening make 3.
    commands.teams.openAt(1);
    commands.teams.openAt(-1);
    QCOMPARE(commands.opened.constLast(), QStringLiteral("bravo"));
    QCOMPARE(commands.opened.size(), 3);

    // A saved team's file goes with its row.
    commands.folder.write(QStringLiteral("alpha.rob"), "#rup\r\n");
    dialogs.answerInput(QStringLiteral("charlie"));
    commands.teams.renameAt(0);
    // The renamed row moves to its sorted place: alpha at 0 becomes charlie at 1.
    QCOMPARE(commands.rows.rows(), (QStringList{"bravo", "charlie"}));
    QCOMPARE(commands.renamed, QStringList{"alpha->charlie"});
    QCOMPARE(commands.folder.read(QStringLiteral("charlie.rob")), QByteArray("#rup\r\n"));
    QVERIFY(!commands.folder.exists(QStringLiteral("alpha.rob")));

    commands.teams.deleteAt(0);
    QCOMPARE(commands.rows.rows(), QStringList{"charlie"});
    // Delete takes the row only.
    QVERIFY(commands.folder.exists(QStringLiteral("charlie.rob")));
    QCOMPARE(dialogs.messages(), QStringList());
    QCOMPARE(dialogs.unanswered, QStringList());
}

void TestCommandSteps::loadText()
{
    ScriptedDialogs dialogs;
    Commands commands;
    // A "$" line starts a team and names it, and the lines up to the next "$" become its file.
    commands.folder.write(QStringLiteral("input.txt"), crlfLines({"$delta", "#rup", "$echo", "-fast"}));

    dialogs.answerInput(QStringLiteral("input.txt"));
    commands.transfers.loadText();

    QCOMPARE(commands.rows.rows(), (QStringList{"delta", "echo"}));
    QCOMPARE(commands.folder.read(QStringLiteral("delta.rob")), crlfLines({"#rup"}));
    QCOMPARE(commands.folder.read(QStringLiteral("echo.rob")), crlfLines({"-fast"}));
    QCOMPARE(dialogs.messages(), QStringList{"2 teams loaded from input.txt"});
}

// The guiless main makes a QCoreApplication, which needs no display but cannot carry widgets.
QTEST_GUILESS_MAIN(TestCommandSteps)
#include "tst_commands_steps.moc"

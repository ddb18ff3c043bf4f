// Rename while the team's windows are open: they follow it, so Save writes
// the renamed file and never makes the old one again.

#include "app/MainWindow.h"
#include "team/TeamPanel.h"
#include "teamwindow/TeamWindow.h"
#include "tests/support/Panels.h"
#include "tests/support/Program.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTest>

namespace {

// Each test opens windows on teams, renames one team through the main window and then checks every
// place that shows its name: title, window entry, name list and panels. Saving afterwards shows in
// the folder which file the windows now write. The rename acts on the selected team and asks for
// the new name, so selecting the team and queuing the answer both come before the trigger.
const QByteArray layout = crlfLines({"100 80", "checkbox", "4", "20", "90", "17", "Fast"});
// Read and saved again unchanged, this record comes out with the same bytes, so the tests can tell
// that a rename and a save lose nothing of it.
const QByteArray marked = crlfLines({"!rup", "<**********>"});

QStringList captionsOf(const QList<QAction *> &entries)
{
    QStringList captions;
    for (const QAction *entry : entries)
        captions.append(entry->text());
    return captions;
}

// Takes the names from the panels themselves. The window's name list is checked apart from them,
// since one could follow a rename and the other not.
QStringList teamsOf(const TeamWindow &window)
{
    QStringList teams;
    for (const TeamPanel *panel : panelsOf(window))
        teams.append(panel->teamName());
    return teams;
}

} // namespace

class TeamWindowRename : public QObject
{
    Q_OBJECT

private slots:
    void openWindowsFollowARename();
    void teamNeverSavedFollowsToo();
    void followsTheTeamOnly();
};

// Alpha is open twice, alone and as the second team of an alliance, so a single rename has to
// reach both windows and leave bravo beside it alone.
void TeamWindowRename::openWindowsFollowARename()
{
    Program program;
    program.write(QStringLiteral("edit.dat"), layout);
    program.write(QStringLiteral("teams.lst"), crlfLines({"alpha", "bravo"}));
    program.write(QStringLiteral("alpha.rob"), marked);
    program.write(QStringLiteral("bravo.rob"), marked);
    program.start();
    TeamWindow *single = program.open(QStringLiteral("alpha"));
    TeamWindow *alliance = program.open(QStringLiteral("bravo"));
    alliance->addTeam(QStringLiteral("alpha"));

    program.select(QStringLiteral("alpha"));
    program.dialogs.answerInput(QStringLiteral("zulu"));
    program.trigger(QStringLiteral("renameTeam"));

    QCOMPARE(single->windowTitle(), QStringLiteral("Viewing: zulu"));
    QCOMPARE(single->entryName(), QStringLiteral("zulu"));
    QCOMPARE(rowsOf(teamNamesOf(*single)), QStringList{"zulu"});
    QCOMPARE(panelsOf(*single).constFirst()->teamName(), QStringLiteral("zulu"));
    QCOMPARE(panelsOf(*single).constFirst()->title(), QStringLiteral("zulu"));
    QCOMPARE(alliance->windowTitle(), QStringLiteral("Viewing: Alliance"));
    QCOMPARE(rowsOf(teamNamesOf(*alliance)), QStringList({"bravo", "zulu"}));
    QCOMPARE(panelsOf(*alliance).at(1)->teamName(), QStringLiteral("zulu"));
    // The alliance's entry carries the name of its first team, bravo, so renaming its second team
    // leaves the entry as it was.
    QCOMPARE(captionsOf(program.windowEntries()), QStringList({"zulu", "bravo"}));

    program.dialogs.clear();
    single->save();
    // The alliance saves both teams, in the order of its panels. With the single window's save
    // before it, zulu.rob is written twice, and neither save asks about the other's.
    teamNamesOf(*alliance)->selectAll();
    alliance->save();
    QCOMPARE(program.dialogs.messages(),
             QStringList(
                 {"zulu.rob successfully saved", "bravo.rob successfully saved", "zulu.rob successfully saved"}));
    QVERIFY(!program.exists(QStringLiteral("alpha.rob")));
    QCOMPARE(program.read(QStringLiteral("zulu.rob")), marked);
}

// There is no charlie.rob for the rename to move, so only the name the window holds decides where
// the save goes. The first file made has to be delta.rob.
void TeamWindowRename::teamNeverSavedFollowsToo()
{
    Program program;
    program.write(QStringLiteral("edit.dat"), layout);
    program.start();
    program.dialogs.answerInput(QStringLiteral("charlie"));
    program.trigger(QStringLiteral("newTeam"));
    TeamWindow *window = program.mainWindow().teamWindows().constFirst();

    program.select(QStringLiteral("charlie"));
    program.dialogs.answerInput(QStringLiteral("delta"));
    program.trigger(QStringLiteral("renameTeam"));
    program.dialogs.clear();
    window->save();

    QCOMPARE(program.dialogs.messages(), QStringList{"delta.rob successfully saved"});
    QCOMPARE(window->windowTitle(), QStringLiteral("Viewing: delta"));
    QVERIFY(!program.exists(QStringLiteral("charlie.rob")));
    QVERIFY(program.exists(QStringLiteral("delta.rob")));
}

// Two teams differ only in letter case and each has its own file, which needs a file system that
// tells case apart. Renaming alpha must leave Alpha alone, both in the window they share and in
// the window of its own.
void TeamWindowRename::followsTheTeamOnly()
{
    Program program;
    program.write(QStringLiteral("edit.dat"), layout);
    program.write(QStringLiteral("teams.lst"), crlfLines({"Alpha"}));
    program.write(QStringLiteral("Alpha.rob"), marked);
    program.write(QStringLiteral("alpha.rob"), marked);
    program.start();
    // Add File opens the chosen file's team, so a rename of the team reaches that window too.
    program.write(QStringLiteral("alpha.txt"), marked);
    program.dialogs.answerOpenFile(program.filePath(QStringLiteral("alpha.txt")));
    program.trigger(QStringLiteral("addFile"));
    TeamWindow *added = program.mainWindow().teamWindows().constFirst();
    // Puts both teams into one window, where a comparison of names that ignored case would rename
    // both panels.
    added->addTeam(QStringLiteral("Alpha"));
    // A name equal but for case is another team when each has a file of its own.
    TeamWindow *other = program.open(QStringLiteral("Alpha"));

    program.select(QStringLiteral("alpha"));
    program.dialogs.answerInput(QStringLiteral("zulu"));
    program.trigger(QStringLiteral("renameTeam"));

    QCOMPARE(program.rows(), QStringList({"Alpha", "zulu"}));
    QCOMPARE(teamsOf(*added), QStringList({"zulu", "Alpha"}));
    QCOMPARE(rowsOf(teamNamesOf(*added)), QStringList({"zulu", "Alpha"}));
    QCOMPARE(added->entryName(), QStringLiteral("zulu"));
    QCOMPARE(teamsOf(*other), QStringList{"Alpha"});
    QCOMPARE(rowsOf(teamNamesOf(*other)), QStringList{"Alpha"});
    QCOMPARE(other->windowTitle(), QStringLiteral("Viewing: Alpha"));
    QCOMPARE(captionsOf(program.windowEntries()), QStringList({"zulu", "Alpha"}));
    // The record alpha.rob became zulu.rob, while alpha.txt, the file chosen in Add File, keeps
    // its name.
    QCOMPARE(program.files(),
             QStringList({"Alpha.rob", "alpha.txt", "edit.dat", "teams.bak", "teams.chg", "zulu.rob"}));
}

QTEST_MAIN(TeamWindowRename)
#include "tst_teamwindow_rename.moc"

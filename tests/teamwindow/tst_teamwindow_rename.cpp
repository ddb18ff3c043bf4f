// Rename while the team's windows are open: they follow it, so Save writes
// the renamed file and never makes the old one again.

#include "app/MainWindow.h"
#include "tests/support/Program.h"
#include "team/TeamPanel.h"
#include "teamwindow/TeamWindow.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTest>

namespace {

const QByteArray layout = crlfLines({"100 80", "checkbox", "4", "20", "90", "17", "Fast"});
const QByteArray marked = crlfLines({"!rup", "<**********>"});

QStringList captionsOf(const QList<QAction *> &entries)
{
    QStringList captions;
    for (const QAction *entry : entries)
        captions.append(entry->text());
    return captions;
}

} // namespace

class TeamWindowRename : public QObject
{
    Q_OBJECT

private slots:
    void openWindowsFollowARename();
    void teamNeverSavedFollowsToo();
};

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
    QCOMPARE(single->panels().constFirst()->fileName(), QStringLiteral("zulu.rob"));
    QCOMPARE(single->panels().constFirst()->title(), QStringLiteral("zulu"));
    QCOMPARE(alliance->windowTitle(), QStringLiteral("Viewing: Alliance"));
    QCOMPARE(rowsOf(teamNamesOf(*alliance)), QStringList({"bravo", "zulu"}));
    QCOMPARE(alliance->panels().at(1)->fileName(), QStringLiteral("zulu.rob"));
    QCOMPARE(captionsOf(program.windowEntries()), QStringList({"zulu", "bravo"}));

    program.dialogs.clear();
    single->save();
    teamNamesOf(*alliance)->selectAll();
    alliance->save();
    QCOMPARE(program.dialogs.messages(), QStringList({"zulu.rob successfully saved", "bravo.rob successfully saved",
                                                       "zulu.rob successfully saved"}));
    QVERIFY(!program.exists(QStringLiteral("alpha.rob")));
    QCOMPARE(program.read(QStringLiteral("zulu.rob")), marked);
}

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

QTEST_MAIN(TeamWindowRename)
#include "tst_teamwindow_rename.moc"

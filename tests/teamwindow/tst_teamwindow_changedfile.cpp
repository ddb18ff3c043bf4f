// A team's file changed since a window read it, by another window of the
// program or by another program: Save, and the Yes of the unsaved-changes
// questions, ask before replacing it.

#include "app/MainWindow.h"
#include "team/TeamPanel.h"
#include "teamwindow/TeamWindow.h"
#include "tests/support/Panels.h"
#include "tests/support/Program.h"
#include "tests/support/Testing.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <functional>

// Each test lays out a folder, opens windows on it, changes a record in the window and often on
// disk too, then saves, closes, renames or drops and compares the questions asked, the messages
// shown and the bytes left on disk. Answers are queued in the scripted dialogs before the action
// that needs them, and clearing the dialogs drops only what was shown, so each check sees just its
// own step. What a window last read or wrote of a file is the shared idea behind the tests: a save
// asks when the disk no longer holds it, and the window's own saves, its re-reads and renames have
// to keep it right.
Q_DECLARE_METATYPE(Answer)

namespace {

// One checkbox and one memo, so that two windows, or a window and another program, can change
// different parts of the same record and the saved bytes tell whose change won.
const QByteArray layout =
    crlfLines({"100 80", "checkbox", "4", "20", "90", "17", "Fast", "memo", "4", "40", "90", "30"});
// The record of a team with nothing ticked and nothing noted. A tick or a note adds a line of its
// own ahead of the closing line, as in the records below.
const QByteArray plain = crlfLines({"<**********>"});
const QByteArray ticked = crlfLines({"#rup", "<**********>"});
// As long as ticked, as a mark changed by another scout's program is.
const QByteArray marked = crlfLines({"!rup", "<**********>"});
const QByteArray noted = crlfLines({"-mine", "<**********>"});
// What a window that read the ticked record saves after noteIn(): the tick's line comes before the
// memo's.
const QByteArray tickedAndNoted = crlfLines({"#rup", "-mine", "<**********>"});

// Takes the file name with its extension. The tests compare the whole text, so a change of the
// wording in the program has to be made here too.
QString question(const QString &fileName)
{
    return fileName + QStringLiteral(" was changed since this window read it. Replace it with this window's record?");
}

using Change = std::function<void(Program &program)>;

// Panels count from 0 in the order the window holds them. The layout has a single checkbox, so its
// index is 0 too.
QCheckBox *boxOf(const TeamWindow *window, int panel = 0) { return checkBoxOf(*panelsOf(*window)[panel], 0); }
// Replaces the memo's whole text, so a saved record then holds just the one note line, whatever
// the memo held before.
void noteIn(const TeamWindow *window, int panel = 0)
{
    memoOf(*panelsOf(*window)[panel])->setPlainText(QStringLiteral("-mine"));
}
// Goes through the window's action, not its save() method, so the action has to be enabled and
// connected for a save to happen.
void save(TeamWindow *window) { actionOf(*window, QStringLiteral("save"))->trigger(); }

// Leaves out messages, errors and prompts but keeps the order, so a test can compare the questions
// alone, and an empty list means that nothing was asked.
QStringList questionsOf(const ScriptedDialogs &dialogs)
{
    QStringList asked;
    for (const ScriptedDialogs::Shown &shown : dialogs.shown) {
        if (shown.kind == ScriptedDialogs::Kind::Question)
            asked.append(shown.text);
    }
    return asked;
}

// The folder with the test layout, the teams listed with their files, and the main window.
struct Teams : Program
{
    // Each listed team gets the same record. An empty list leaves teams.lst empty and writes no
    // record, which suits a test that makes its team through the program. The folder is complete
    // before start() is called.
    explicit Teams(const QStringList &teams = {"alpha", "bravo"}, const QByteArray &file = plain)
    {
        write(QStringLiteral("edit.dat"), layout);
        QByteArray list;
        for (const QString &team : teams) {
            list += team.toLatin1() + "\r\n";
            write(ProgramFolder::teamFileName(team), file);
        }
        write(QStringLiteral("teams.lst"), list);
        start();
    }
};

} // namespace

// Lets a Change be a column of a test table. The macro has to stand at global scope, so it comes
// after the unnamed namespace and not beside the alias.
Q_DECLARE_METATYPE(Change)

class TeamWindowChangedFile : public QObject
{
    Q_OBJECT

private slots:
    void twoWindowsOnOneFile_data();
    void twoWindowsOnOneFile();
    void changedByAnotherProgram_data();
    void changedByAnotherProgram();
    void closingAsks_data();
    void closingAsks();
    void exitStopsAtAWindowKeptOpen();
    void ownSavesMoveOn();
    void renameMovesOn_data();
    void renameMovesOn();
    void dropOfATeamShownIsRefused();
    void allianceAsksForEachFile();
};

// The file column is what the disk holds after the second window's save. Yes leaves the noted
// record and not the ticked and noted one: the whole record is replaced, nothing is merged, and
// the first window's tick is gone.
void TeamWindowChangedFile::twoWindowsOnOneFile_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("No keeps the first window's save") << Answer::No << ticked;
    QTest::newRow("Yes replaces it") << Answer::Yes << noted;
}

// Both windows read the same plain record, the first one saves a tick, and the second one then
// saves a note over it.
void TeamWindowChangedFile::twoWindowsOnOneFile()
{
    QFETCH(Answer, answer);
    QFETCH(QByteArray, file);
    Teams program;
    TeamWindow *first = program.open(QStringLiteral("alpha"));
    TeamWindow *second = program.open(QStringLiteral("alpha"));
    boxOf(first)->setChecked(true);
    // Noted before the first window saves. A window with no change of its own takes over what
    // another one saves, and the second would then have nothing to ask about.
    noteIn(second);
    save(first);
    // Drops the first save's message, so the first thing shown below is the question itself.
    program.dialogs.clear();
    program.dialogs.answerQuestion(answer);

    save(second);

    QCOMPARE(program.dialogs.shown.constFirst().kind, ScriptedDialogs::Kind::Question);
    QCOMPARE(program.dialogs.shown.constFirst().text, question(QStringLiteral("alpha.rob")));
    QCOMPARE(program.dialogs.questionDefaults, QList<Answer>{Answer::No});
    const bool replaced = answer == Answer::Yes;
    QCOMPARE(program.dialogs.messages(), replaced ? QStringList{"alpha.rob successfully saved"} : QStringList());
    QCOMPARE(program.read(QStringLiteral("alpha.rob")), file);
    // A refused replacement leaves the second window's note unsaved, so it still counts as
    // modified.
    QCOMPARE(second->isModified(), !replaced);
    // The first window, with no change of its own, shows what the second one saved, so it has read it.
    QCOMPARE(memoOf(*panelsOf(*first).constFirst())->toPlainText(), replaced ? QStringLiteral("-mine") : QString());
    // The tick goes with the replaced record: after Yes the first window shows the second one's
    // record, which has no tick.
    QCOMPARE(boxOf(first)->isChecked(), !replaced);
    program.dialogs.clear();
    // No question either way: after No the file is as the first window wrote it, and after Yes as
    // the first window has since read it.
    save(first);
    QCOMPARE(questionsOf(program.dialogs), QStringList());
    QCOMPARE(program.read(QStringLiteral("alpha.rob")), file);
}

// The change runs once the window has its record, standing for the other program. With newTeam the
// team is made in the program and has no file yet.
void TeamWindowChangedFile::changedByAnotherProgram_data()
{
    QTest::addColumn<bool>("newTeam");
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("asked");

    QTest::newRow("not changed") << false << Change([](Program &) {}) << false;
    // Removing the file first makes the second write a new file. No question is expected, so it is
    // the content that counts, not that the file was written.
    QTest::newRow("written again with the same bytes") << false << Change([](Program &program) {
        QVERIFY(QFile::remove(program.filePath(QStringLiteral("alpha.rob"))));
        program.write(QStringLiteral("alpha.rob"), ticked);
    }) << false;
    // The marked record is as long as the ticked one, differing in a single character, and its
    // time is put back. Neither size nor time can give the change away, so the window has to
    // compare the bytes.
    QTest::newRow("other bytes, the size and time kept as a sync tool keeps them")
        << false << Change([](Program &program) {
               const QString path = program.filePath(QStringLiteral("alpha.rob"));
               const QDateTime time = QFileInfo(path).lastModified();
               // Lets the clock move on, so the write below would carry a later time if it were
               // not set back.
               QTest::qWait(20);
               program.write(QStringLiteral("alpha.rob"), marked);
               QFile file(path);
               // The time is set after the write, which would otherwise change it again. ReadWrite
               // opens the file without emptying it.
               QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime));
           })
        << true;
    QTest::newRow("vanished") << false << Change([](Program &program) {
        QVERIFY(QFile::remove(program.filePath(QStringLiteral("alpha.rob"))));
    }) << true;
    QTest::newRow("appeared for a team never saved")
        << true << Change([](Program &program) { program.write(QStringLiteral("alpha.rob"), ticked); }) << true;
}

// Saves twice when a question is due: first with No, which must leave the disk and the window's
// changes alone, then with Yes, which must write the record.
void TeamWindowChangedFile::changedByAnotherProgram()
{
    QFETCH(bool, newTeam);
    QFETCH(Change, change);
    QFETCH(bool, asked);
    // Ticked as the sync tool's copy will be marked, so only the bytes tell them apart.
    Teams program(newTeam ? QStringList() : QStringList{"alpha"}, ticked);
    // The new team's window opens with the team, while an existing team has to be opened from the
    // list. Either way one window is open afterwards.
    if (newTeam) {
        program.dialogs.answerInput(QStringLiteral("alpha"));
        program.trigger(QStringLiteral("newTeam"));
    } else {
        program.open(QStringLiteral("alpha"));
    }
    TeamWindow *window = program.mainWindow().teamWindows().constFirst();
    noteIn(window);
    change(program);
    program.dialogs.clear();
    // Taken after the change. When the file vanished this is what read() gives for a missing file,
    // so the comparison after No also shows that the file was not made again.
    const QByteArray before = program.read(QStringLiteral("alpha.rob"));

    // A new team starts with nothing ticked, so only the note is saved. The existing team was read
    // with its tick, which the window keeps whatever the disk holds now.
    const QByteArray saved = newTeam ? noted : tickedAndNoted;
    // Queued for every row. Where no question comes it stays unused, and the test returns before
    // another answer is queued behind it.
    program.dialogs.answerQuestion(Answer::No);
    save(window);

    QCOMPARE(questionsOf(program.dialogs), asked ? QStringList{question("alpha.rob")} : QStringList());
    QCOMPARE(program.read(QStringLiteral("alpha.rob")), asked ? before : saved);
    if (!asked)
        return;
    QCOMPARE(program.dialogs.messages(), QStringList());
    QVERIFY(window->isModified());

    // Yes replaces it, and makes a file that vanished again.
    program.dialogs.clear();
    // The refused save did not count as reading the file, so the same question comes again and
    // takes this answer.
    program.dialogs.answerQuestion(Answer::Yes);
    save(window);
    QCOMPARE(program.dialogs.messages(), QStringList{"alpha.rob successfully saved"});
    QCOMPARE(program.read(QStringLiteral("alpha.rob")), saved);
}

void TeamWindowChangedFile::closingAsks_data()
{
    QTest::addColumn<bool>("atExit");

    QTest::newRow("closing the window") << false;
    QTest::newRow("Exit") << true;
}

// Closing a modified window whose file has changed asks two questions in turn: whether to save,
// then whether to replace. No to the second has to stop the close, just as a Cancel would.
void TeamWindowChangedFile::closingAsks()
{
    QFETCH(bool, atExit);
    Teams program;
    TeamWindow *other = program.open(QStringLiteral("alpha"));
    // A QPointer turns null when the window is deleted, which the end of the test checks without
    // touching a dead object.
    QPointer<TeamWindow> window = program.open(QStringLiteral("alpha"));
    // Changed before the other window saves, so it keeps what it read.
    noteIn(window);
    // The other window saves and then closes without a question, leaving one modified window whose
    // file is no longer as it read it.
    boxOf(other)->setChecked(true);
    save(other);
    QVERIFY(other->close());
    program.dialogs.clear();
    const auto close = [&] { return atExit ? program.mainWindow().close() : window->close(); };

    // Yes to saving, No to replacing what the other window saved.
    program.dialogs.answerQuestion(Answer::Yes);
    // Answers are taken in the order they were queued: Yes goes to the save question, No to the
    // replace question.
    program.dialogs.answerQuestion(Answer::No);
    QVERIFY(!close());

    QCOMPARE(questionsOf(program.dialogs), (QStringList{"Save the changes to alpha.rob?", question("alpha.rob")}));
    // Saving is offered as the default but replacing is not, so pressing Enter twice cannot
    // overwrite the other window's record.
    QCOMPARE(program.dialogs.questionDefaults, (QList<Answer>{Answer::Yes, Answer::No}));
    QCOMPARE(program.dialogs.messages(), QStringList());
    QVERIFY(window->isVisible());
    QVERIFY(window->isModified());
    QCOMPARE(program.read(QStringLiteral("alpha.rob")), ticked);
    QVERIFY(program.mainWindow().isVisible());
    // The list that Teams wrote is not in the folder at this point, and a close that was refused
    // leaves it so.
    QCOMPARE(program.read(QStringLiteral("teams.lst")), TestFolder::noFile);

    program.dialogs.clear();
    program.dialogs.answerQuestion(Answer::Yes);
    program.dialogs.answerQuestion(Answer::Yes);
    QVERIFY(close());

    QCOMPARE(program.dialogs.messages(), QStringList{"alpha.rob successfully saved"});
    QCOMPARE(program.read(QStringLiteral("alpha.rob")), noted);
    // The closed window is deleted by a posted event, and no event loop runs here to deliver it.
    // Without this line the pointer below would still be set.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
    QCOMPARE(program.mainWindow().isVisible(), !atExit);
}

// Both windows have unsaved notes, but only alpha's file has changed. The No to replacing
// alpha.rob ends the exit before bravo's turn, so two answers are enough.
void TeamWindowChangedFile::exitStopsAtAWindowKeptOpen()
{
    Teams program;
    TeamWindow *alpha = program.open(QStringLiteral("alpha"));
    TeamWindow *bravo = program.open(QStringLiteral("bravo"));
    noteIn(alpha);
    noteIn(bravo);
    program.write(QStringLiteral("alpha.rob"), ticked);
    program.dialogs.answerQuestion(Answer::Yes);
    program.dialogs.answerQuestion(Answer::No);

    QVERIFY(!program.mainWindow().close());

    // As after a Cancel: the program runs on, and bravo, still open, is not asked about.
    QCOMPARE(questionsOf(program.dialogs), (QStringList{"Save the changes to alpha.rob?", question("alpha.rob")}));
    QCOMPARE(program.mainWindow().teamWindows(), (QList<TeamWindow *>{alpha, bravo}));
    QCOMPARE(program.read(QStringLiteral("alpha.rob")), ticked);
    QCOMPARE(program.read(QStringLiteral("bravo.rob")), plain);
    QVERIFY(alpha->isModified() && bravo->isModified());
}

// The first save puts bytes on disk that differ from those the window read on opening. If a save
// did not take its own bytes as the new known state, the second save would ask about the window's
// own work.
void TeamWindowChangedFile::ownSavesMoveOn()
{
    Teams program;
    TeamWindow *window = program.open(QStringLiteral("alpha"));
    boxOf(window)->setChecked(true);
    save(window);
    boxOf(window)->setChecked(false);
    noteIn(window);
    save(window);

    QCOMPARE(questionsOf(program.dialogs), QStringList());
    QCOMPARE(program.dialogs.messages(), QStringList(2, QStringLiteral("alpha.rob successfully saved")));
    QCOMPARE(program.read(QStringLiteral("alpha.rob")), noted);
}

// A rename must carry over what the window knows of the file. An unchanged file then saves without
// a question, and a change made before the rename is still noticed under the new name.
void TeamWindowChangedFile::renameMovesOn_data()
{
    QTest::addColumn<bool>("changedBefore");

    QTest::newRow("the file as the window read it") << false;
    QTest::newRow("changed by another program before the rename") << true;
}

void TeamWindowChangedFile::renameMovesOn()
{
    QFETCH(bool, changedBefore);
    Teams program;
    TeamWindow *window = program.open(QStringLiteral("alpha"));
    noteIn(window);
    if (changedBefore)
        program.write(QStringLiteral("alpha.rob"), ticked);

    program.select(QStringLiteral("alpha"));
    program.dialogs.answerInput(QStringLiteral("zulu"));
    program.trigger(QStringLiteral("renameTeam"));
    program.dialogs.clear();
    // Decides the outcome only where the question comes: No keeps the other program's tick in the
    // renamed file, while an unchanged file takes the note without asking.
    program.dialogs.answerQuestion(Answer::No);
    save(window);

    QCOMPARE(questionsOf(program.dialogs), changedBefore ? QStringList{question("zulu.rob")} : QStringList());
    QCOMPARE(program.read(QStringLiteral("zulu.rob")), changedBefore ? ticked : noted);
    QVERIFY(!program.exists(QStringLiteral("alpha.rob")));
}

// The note and the changed file are in place before the drops, so a refusal that read the file
// again would show: the window would lose its change, or the save at the end would ask nothing.
void TeamWindowChangedFile::dropOfATeamShownIsRefused()
{
    Teams program;
    TeamWindow *window = program.open(QStringLiteral("alpha"));
    noteIn(window);
    program.write(QStringLiteral("alpha.rob"), ticked);

    // A second panel of the team would save over the first one's changes.
    QCOMPARE(failureOf([&] { window->addTeam(QStringLiteral("alpha")); }),
             QStringLiteral("alpha is already in this window."));
    // Nor under its name in another letter case, which finds its file.
    QCOMPARE(failureOf([&] { window->addTeam(QStringLiteral("ALPHA")); }),
             QStringLiteral("ALPHA is already in this window."));
    QCOMPARE(panelsOf(*window).size(), 1);
    QCOMPARE(rowsOf(teamNamesOf(*window)), QStringList{"alpha"});
    QCOMPARE(window->windowTitle(), QStringLiteral("Viewing: alpha"));
    QVERIFY(window->isModified());
    program.dialogs.answerQuestion(Answer::No);
    // The question still comes, so the refused drops did not move on what the window knows of the
    // file.
    save(window);
    QCOMPARE(questionsOf(program.dialogs), QStringList{question("alpha.rob")});
}

// One Save covers both selected teams, and each file is judged by itself: alpha.rob is written
// without a question, and No to bravo.rob keeps only that file back.
void TeamWindowChangedFile::allianceAsksForEachFile()
{
    Teams program;
    TeamWindow *window = program.open(QStringLiteral("alpha"));
    window->addTeam(QStringLiteral("bravo"));
    noteIn(window, 0);
    noteIn(window, 1);
    program.write(QStringLiteral("bravo.rob"), ticked);
    // Both names are selected, so that the one Save takes in both panels.
    teamNamesOf(*window)->selectAll();
    program.dialogs.answerQuestion(Answer::No);

    save(window);

    QCOMPARE(questionsOf(program.dialogs), QStringList{question("bravo.rob")});
    QCOMPARE(program.dialogs.messages(), QStringList{"alpha.rob successfully saved"});
    QCOMPARE(program.read(QStringLiteral("alpha.rob")), noted);
    QCOMPARE(program.read(QStringLiteral("bravo.rob")), ticked);
}

QTEST_MAIN(TeamWindowChangedFile)
#include "tst_teamwindow_changedfile.moc"

/*
 * Runs the main window's team commands (new, add file, rename, delete, show all) through their
 * actions, and checks the rows, the files on disk, the dialogs shown and the windows left open.
 * Each test sets up its own program folder, queues the answers the dialogs will give, triggers an
 * action by its object name and compares the results. The answers have to be queued first, because
 * the command asks for them before trigger returns. Tests with a table run once for each of its
 * rows, on a fresh folder each time.
 */
#include "app/MainWindow.h"
#include "commands/TeamListModel.h"
#include "team/TeamPanel.h"
#include "teamwindow/TeamWindow.h"
#include "tests/support/Panels.h"
#include "tests/support/Program.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

// Lets Answer be a column of a test table, as addFileReplaceQuestion needs. It has to stand
// outside the unnamed namespace and ahead of the first use.
Q_DECLARE_METATYPE(Answer)

namespace {

// The layout has a single check box, so box 0 is the one to look at. A team file holding the line
// in checked ticks it, which shows whether a panel read the file.
const QByteArray layout = crlfLines({"100 80", "checkbox", "4", "20", "90", "17", "Fast"});
const QByteArray checked = "#rup\r\n";
// Compared like any content, so one QCOMPARE can expect either certain bytes or no file at all.
const QByteArray absent = TestFolder::noFile;

// A file outside the program's folder.
QByteArray contents(const QString &path)
{
    // A folder of that name counts as absent too, as does a file that cannot be opened.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return absent;
    return file.readAll();
}

// The texts come in the order shown, so a comparison also checks how many dialogs of the kind
// there were.
QStringList kindsShown(const ScriptedDialogs &dialogs, ScriptedDialogs::Kind kind)
{
    QStringList texts;
    for (const ScriptedDialogs::Shown &shown : dialogs.shown) {
        if (shown.kind == kind)
            texts.append(shown.text);
    }
    return texts;
}

// Compared as a whole. It is also the text the scripted dialogs record for an open-file dialog,
// which addFileCancelled relies on.
const QString addFileFilter =
    QStringLiteral("Robot Files|*.rob|Text Files|*.txt|All Files|*.*|Brennic Sucks Files|TOE*.sux");

// The layout, the list file, and the main window shown on them.
struct Teams : Program
{
    explicit Teams(const QByteArray &teams = "alpha\r\nbravo\r\n")
    {
        // Both files are written before start(), so the main window comes up with them in place.
        write(QStringLiteral("edit.dat"), layout);
        write(QStringLiteral("teams.lst"), teams);
        start();
    }

    // Replaces whatever was selected, leaving just this row. The row counts in the order the view
    // shows, which is sorted and need not be the list file's.
    void select(int row)
    {
        QAbstractItemView *view = teamViewOf(mainWindow());
        view->selectionModel()->select(view->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
    }

    QList<TeamWindow *> teamWindows() { return mainWindow().teamWindows(); }
    // Where a team window opened with no other shown goes.
    QPoint firstPosition() { return QPoint(mainWindow().x() + mainWindow().frameGeometry().width() + 10, 10); }
};

// The answers are used up in order, one for each prompt. A prompt that finds none left counts as
// cancelled and is noted in unanswered.
void answerInputs(ScriptedDialogs &dialogs, const QStringList &answers)
{
    for (const QString &answer : answers)
        dialogs.answerInput(answer);
}

} // namespace

// Qt Test calls the private slots in this order. A slot ending in _data is not a test but fills
// the table for the slot of the same name without the ending.
class TestCommands : public QObject
{
    Q_OBJECT

private slots:
    void newTeam_data();
    void newTeam();
    void newTeamCancelled_data();
    void newTeamCancelled();
    void addFileOptions();
    void addFileCancelled();
    void addFile_data();
    void addFile();
    void addedTextFileReopensAsTeamFile();
    void addFileNameListCannotHold();
    void addFileReplaceQuestion_data();
    void addFileReplaceQuestion();
    void addFileOntoFolder();
    void rename_data();
    void rename();
    void renameRefused_data();
    void renameRefused();
    void renameFailure();
    void deleteRow_data();
    void deleteRow();
    void showAll();
    void showAllReachesOnlyOpenWindows();
};

// existing names files put in the folder first, and answers what is typed, the last one being
// accepted. messages are the refusals, and prompts what each prompt was prefilled with: nothing at
// first, then the answer just refused.
void TestCommands::newTeam_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("prompts");

    const QString noExtension = QStringLiteral("Reenter with no extension");
    const QString exists = QStringLiteral("File already exists");
    const QString noFolder = QStringLiteral("Reenter with no folder or drive");
    QTest::newRow("accepted at once") << QStringList() << QStringList{"charlie"} << QStringList() << QStringList{""};
    QTest::newRow("extension") << QStringList() << QStringList{"abc.rob", "charlie"} << QStringList{noExtension}
                               << QStringList{"", "abc.rob"};
    // One answer can earn two messages. abc.rob has an extension, and its team file would be
    // abc.rob.rob, which exists; both are reported, yet only one further prompt follows.
    QTest::newRow("extension and its file exists") << QStringList{"abc.rob.rob"} << QStringList{"abc.rob", "charlie"}
                                                   << QStringList{noExtension, exists} << QStringList{"", "abc.rob"};
    QTest::newRow("file exists") << QStringList{"charlie.rob"} << QStringList{"charlie", "charlie2"}
                                 << QStringList{exists} << QStringList{"", "charlie"};
    QTest::newRow("parent folder") << QStringList() << QStringList{"../x", "charlie"} << QStringList{noFolder}
                                   << QStringList{"", "../x"};
    // The backslash here and the drive below are refused on every platform, as the rows carry no
    // condition.
    QTest::newRow("backslash") << QStringList() << QStringList{"a\\b", "charlie"} << QStringList{noFolder}
                               << QStringList{"", "a\\b"};
    QTest::newRow("slash") << QStringList() << QStringList{"a/b", "charlie"} << QStringList{noFolder}
                           << QStringList{"", "a/b"};
    QTest::newRow("drive") << QStringList() << QStringList{"C:x", "charlie"} << QStringList{noFolder}
                           << QStringList{"", "C:x"};
    QTest::newRow("empty name") << QStringList() << QStringList{""} << QStringList() << QStringList{""};
    // The team list file could not be written at the end, losing every row.
    QTest::newRow("character the list cannot hold")
        << QStringList() << QStringList{"\u03A9mega", "charlie"}
        << QStringList{"The character U+03A9 cannot be stored in an 8-bit text file"} << QStringList{"", "\u03A9mega"};
    QTest::newRow("8-bit characters are fine")
        << QStringList() << QStringList{"caf\u00E9\u20AC"} << QStringList() << QStringList{""};
}

void TestCommands::newTeam()
{
    QFETCH(QStringList, existing);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, prompts);
    Teams program;
    for (const QString &name : existing)
        program.write(name, checked);
    answerInputs(program.dialogs, answers);
    // Earlier answers are refused ones; the checks below are about the last.
    const QString name = answers.constLast();
    // Taken once the program has started, so files written by the start itself are not mistaken
    // for the command's.
    const QStringList before = program.files();

    program.trigger(QStringLiteral("newTeam"));

    QCOMPARE(program.dialogs.messages(), messages);
    QCOMPARE(program.dialogs.promptValues(), prompts);
    // No prompt came up after the last answer was accepted.
    QCOMPARE(program.dialogs.unanswered, QStringList());
    QVERIFY(program.rows().contains(name));
    // alpha and bravo from the list file, and the new team.
    QCOMPARE(program.rows().size(), 3);
    const QList<TeamWindow *> windows = program.teamWindows();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows[0]->windowTitle(), QStringLiteral("Viewing: ") + name);
    QCOMPARE(panelsOf(*windows[0])[0]->teamName(), name);
    QCOMPARE(program.windowEntries().size(), 1);
    QCOMPARE(program.windowEntries()[0]->text(), name);
    QCOMPARE(windows[0]->frameGeometry().topLeft(), program.firstPosition());
    // The team file is written only when the window saves; the new row is in the list's change record.
    QStringList files = before;
    // Added only when missing, as a name listed twice would break the comparison. The sort below
    // is needed because lists compare in order.
    if (!files.contains(ProgramFolder::teamListChangesName))
        files.append(ProgramFolder::teamListChangesName);
    files.sort();
    QCOMPARE(program.files(), files);
    // With one panel, save() needs no row selected. A new team with nothing entered gives a file
    // of this single line.
    windows[0]->save();
    QCOMPARE(program.read(ProgramFolder::teamFileName(name)), crlfLines({"<**********>"}));
}

// Neither row ends in an accepted name, so the prompt after the listed answers is the one
// cancelled.
void TestCommands::newTeamCancelled_data()
{
    QTest::addColumn<QStringList>("answers");

    QTest::newRow("at once") << QStringList();
    QTest::newRow("after a refusal") << QStringList{"abc.rob"};
}

void TestCommands::newTeamCancelled()
{
    QFETCH(QStringList, answers);
    Teams program;
    answerInputs(program.dialogs, answers);

    program.trigger(QStringLiteral("newTeam"));

    // Exactly one prompt went unanswered, the last: after abc.rob was refused the command asked
    // again and then gave up.
    QCOMPARE(program.dialogs.unanswered, QStringList{"FileName: Type file name"});
    QCOMPARE(program.rows(), (QStringList{"alpha", "bravo"}));
    QCOMPARE(program.teamWindows().size(), 0);
}

void TestCommands::addFileOptions()
{
    Teams program;
    // Nothing is handed this object, yet its options are filled in: constructing it after program
    // is what makes it the one in use. Declared before program, it would not record the command's
    // options.
    struct RecordingDialogs : ScriptedDialogs
    {
        std::optional<QString> openFile(const FileOpenOptions &shown) override
        {
            // Copied, since the checks read the options after the dialog call has returned.
            options = shown;
            return ScriptedDialogs::openFile(shown);
        }
        FileOpenOptions options;
    } dialogs;

    program.trigger(QStringLiteral("addFile"));

    const FileOpenOptions &options = dialogs.options;
    QCOMPARE(options.filter, addFileFilter);
    QCOMPARE(options.defaultExtension, QStringLiteral("rob"));
    QCOMPARE(options.initialName, QStringLiteral("6810"));
    // It starts in the program's folder, whatever the process's working directory.
    QCOMPARE(options.directory, program.path());
    QVERIFY(options.fileMustExist);
    QVERIFY(options.resizable);
}

// An empty optional is the answer of a cancelled dialog. The dialog must still have come up once,
// or the test would also pass for a command that does nothing.
void TestCommands::addFileCancelled()
{
    Teams program;
    program.dialogs.answerOpenFile(std::nullopt);

    program.trigger(QStringLiteral("addFile"));

    QCOMPARE(kindsShown(program.dialogs, ScriptedDialogs::Kind::OpenFile), QStringList{addFileFilter});
    QCOMPARE(program.rows(), (QStringList{"alpha", "bravo"}));
    QCOMPARE(program.teamWindows().size(), 0);
    QCOMPARE(program.windowEntries().size(), 0);
}

// elsewhere puts the chosen file in a folder of its own instead of the program's. row is the team
// name expected from the file's name.
void TestCommands::addFile_data()
{
    QTest::addColumn<bool>("elsewhere");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("row");

    QTest::newRow("text file in the program's folder") << false << "charlie.txt"
                                                       << "charlie";
    QTest::newRow("no dot") << false << "plain"
                            << "";
    // The name ends at the first dot, not at the extension: a.b.rob becomes team a, with a.rob as
    // its file.
    QTest::newRow("cut at the first dot") << false << "a.b.rob"
                                          << "a";
    QTest::newRow("team file from another folder") << true << "charlie.rob"
                                                   << "charlie";
    QTest::newRow("text file from another folder") << true << "charlie.txt"
                                                   << "charlie";
    QTest::newRow("no dot, from another folder") << true << "plain"
                                                 << "";
}

void TestCommands::addFile()
{
    QFETCH(bool, elsewhere);
    QFETCH(QString, name);
    QFETCH(QString, row);
    Teams program;
    QTemporaryDir other;
    const QString chosen = elsewhere ? other.filePath(name) : program.filePath(name);
    {
        // The braces close the file, so its bytes are written out before the command reads it.
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(checked) == checked.size());
    }
    program.dialogs.answerOpenFile(chosen);

    program.trigger(QStringLiteral("addFile"));

    // The dialog is meant to start in the program's folder even for a file chosen elsewhere.
    QCOMPARE(program.dialogs.dialogDirectory, program.path());
    QCOMPARE(program.dialogs.messages(), QStringList());
    QVERIFY(program.rows().contains(row));
    QCOMPARE(program.rows().size(), 3);
    // The chosen file comes in as the team's file, whatever it was called, and stays as it was.
    const QString teamFile = ProgramFolder::teamFileName(row);
    // For charlie.txt in the program's folder this comes to charlie.rob, charlie.txt and the three
    // fixed files. From another folder charlie.txt is left out, as only the copy belongs here.
    QStringList files{teamFile, QStringLiteral("edit.dat"), QStringLiteral("teams.bak"), QStringLiteral("teams.chg")};
    if (!elsewhere && name != teamFile)
        files.append(name);
    files.sort();
    QCOMPARE(program.files(), files);
    // The copy and the original are both compared: adding a file must neither alter nor move the
    // one chosen.
    QCOMPARE(program.read(teamFile), checked);
    QCOMPARE(contents(chosen), checked);
    const QList<TeamWindow *> windows = program.teamWindows();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(panelsOf(*windows[0])[0]->teamName(), row);
    QCOMPARE(windows[0]->windowTitle(), QStringLiteral("Viewing: ") + row);
    // The panel shows the file's content.
    QVERIFY(checkBoxOf(*panelsOf(*windows[0])[0], 0)->isChecked());
    QCOMPARE(windows[0]->frameGeometry().topLeft(), program.firstPosition());
}

// Starts with an empty list, so the team added is row 0 and the only one that can be opened.
void TestCommands::addedTextFileReopensAsTeamFile()
{
    Teams program("");
    QTemporaryDir other;
    const QString chosen = other.filePath(QStringLiteral("alpha.txt"));
    {
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(checked) == checked.size());
    }
    program.dialogs.answerOpenFile(chosen);
    program.trigger(QStringLiteral("addFile"));
    QCOMPARE(program.rows(), QStringList{"alpha"});
    // Open reads the team's own copy, not the chosen file.
    QVERIFY(QFile::remove(chosen));
    program.select(0);

    program.trigger(QStringLiteral("openSelectedTeam"));

    QCOMPARE(program.rows(), QStringList{"alpha"});
    const QList<TeamWindow *> windows = program.teamWindows();
    // Opening a team that already has a window gives it a second one. The later window is the one
    // that had to read the file after the chosen one was gone.
    QCOMPARE(windows.size(), 2);
    QCOMPARE(panelsOf(*windows[1])[0]->teamName(), QStringLiteral("alpha"));
    QVERIFY(checkBoxOf(*panelsOf(*windows[1])[0], 0)->isChecked());
    QCOMPARE(program.dialogs.messages(), QStringList());
}

// The file already lies in the folder under its team file name, so nothing needs copying and the
// refusal is about the name alone. It has to come before a row or a window is made.
void TestCommands::addFileNameListCannotHold()
{
    Teams program;
    const QString chosen = program.filePath(QStringLiteral("\u03A9mega.rob"));
    program.write(QStringLiteral("\u03A9mega.rob"), checked);
    program.dialogs.answerOpenFile(chosen);

    program.trigger(QStringLiteral("addFile"));

    QCOMPARE(program.dialogs.messages(), QStringList{"The character U+03A9 cannot be stored in an 8-bit text file"});
    QCOMPARE(program.rows(), (QStringList{"alpha", "bravo"}));
    QCOMPARE(program.teamWindows().size(), 0);
}

// there is what charlie.rob holds beforehand, bytes what the chosen file holds, and kept what
// charlie.rob must hold afterwards. asked tells whether the question may appear at all.
void TestCommands::addFileReplaceQuestion_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("elsewhere");
    QTest::addColumn<QByteArray>("there");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QByteArray>("kept");

    // Has to differ from checked, or no question would come up, and must not tick the box, so the
    // panel shows which of the two was kept.
    const QByteArray other = "!limbo\r\n-chosen\r\n";
    QTest::newRow("Yes replaces") << "charlie.rob" << true << checked << other << Answer::Yes << true << other;
    QTest::newRow("No opens the one there")
        << "charlie.rob" << true << checked << other << Answer::No << true << checked;
    QTest::newRow("text file beside it, Yes")
        << "charlie.txt" << false << checked << other << Answer::Yes << true << other;
    QTest::newRow("text file beside it, No")
        << "charlie.txt" << false << checked << other << Answer::No << true << checked;
    // The No queued here goes unused: equal contents leave nothing to decide.
    QTest::newRow("same bytes, no question")
        << "charlie.txt" << false << checked << checked << Answer::No << false << checked;
    // Nothing to copy or ask: the chosen file is the team's own.
    QTest::newRow("the team's file itself")
        << "charlie.rob" << false << checked << checked << Answer::No << false << checked;
    // A file too large to show is the one the user was asked about all the same.
    QTest::newRow("too large to show, Yes replaces")
        << "charlie.rob" << true << (checked + QByteArray(1024 * 1024, '-')) << other << Answer::Yes << true << other;
}

void TestCommands::addFileReplaceQuestion()
{
    QFETCH(QString, name);
    QFETCH(bool, elsewhere);
    QFETCH(QByteArray, there);
    QFETCH(QByteArray, bytes);
    QFETCH(Answer, answer);
    QFETCH(bool, asked);
    QFETCH(QByteArray, kept);
    Teams program;
    program.write(QStringLiteral("charlie.rob"), there);
    QTemporaryDir other;
    const QString chosen = elsewhere ? other.filePath(name) : program.filePath(name);
    {
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    program.dialogs.answerOpenFile(chosen);
    // Queued even where no question is expected; whether one came up is checked by the texts
    // shown.
    program.dialogs.answerQuestion(answer);

    program.trigger(QStringLiteral("addFile"));

    const QStringList question{
        "A different charlie.rob is already in the program's folder. Replace it with the chosen file?"};
    // An empty list is expected when asked is false, so a needless question fails the test as much
    // as a missing one.
    QCOMPARE(kindsShown(program.dialogs, ScriptedDialogs::Kind::Question), asked ? question : QStringList());
    QCOMPARE(program.dialogs.messages(), QStringList());
    QCOMPARE(program.read(QStringLiteral("charlie.rob")), kept);
    // The chosen file keeps its bytes whether or not it replaced the other.
    QCOMPARE(contents(chosen), bytes);
    // No refuses the replacement only: the team is still added and opened, with the file already
    // there.
    QCOMPARE(program.rows(), (QStringList{"alpha", "bravo", "charlie"}));
    QCOMPARE(program.teamWindows().size(), 1);
    const QCheckBox *box = checkBoxOf(*panelsOf(*program.teamWindows()[0])[0], 0);
    // "#rup" checks the box; the chosen file's "!limbo" names a box the layout lacks.
    QCOMPARE(box->isChecked(), kept == checked);
}

// A folder takes the name the team's file needs. The command has to fail without adding a row, and
// leave the folder as it is.
void TestCommands::addFileOntoFolder()
{
    Teams program;
    QVERIFY(QDir(program.path()).mkdir(QStringLiteral("charlie.rob")));
    QTemporaryDir other;
    const QString chosen = other.filePath(QStringLiteral("charlie.rob"));
    {
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(checked) == checked.size());
    }
    program.dialogs.answerOpenFile(chosen);

    program.trigger(QStringLiteral("addFile"));

    // A folder is no different file to replace: refused as what it is, without asking first.
    QCOMPARE(kindsShown(program.dialogs, ScriptedDialogs::Kind::Question), QStringList());
    QCOMPARE(program.dialogs.messages(), QStringList{"File access denied"});
    QCOMPARE(program.rows(), (QStringList{"alpha", "bravo"}));
    QVERIFY(QFileInfo(program.filePath(QStringLiteral("charlie.rob"))).isDir());
}

// saved tells whether alpha has a file before the rename. prompts starts with the team's present
// name, and each further prompt offers the answer just turned down.
void TestCommands::rename_data()
{
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("prompts");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("at once") << true << QStringList{"zulu"} << QStringList{"alpha"}
                             << QStringList{"bravo", "charlie", "zulu"};
    // bravo.rob exists, and so does alpha's own file, so typing alpha again is turned down like
    // any taken name; Able is free and ends the loop.
    QTest::newRow("loops while the file exists")
        << true << QStringList{"bravo", "alpha", "Able"} << QStringList{"alpha", "bravo", "alpha"}
        << QStringList{"Able", "bravo", "charlie"};
    QTest::newRow("loops on a dot") << true << QStringList{"zulu.rob", "zulu"} << QStringList{"alpha", "zulu.rob"}
                                    << QStringList{"bravo", "charlie", "zulu"};
    QTest::newRow("never saved: only the row")
        << false << QStringList{"zulu"} << QStringList{"alpha"} << QStringList{"bravo", "charlie", "zulu"};
    // The counterpart of the loop above: with no alpha.rob on disk, the team's present name is
    // free and is accepted at once.
    QTest::newRow("never saved: same name again")
        << false << QStringList{"alpha"} << QStringList{"alpha"} << QStringList{"alpha", "bravo", "charlie"};
}

void TestCommands::rename()
{
    QFETCH(bool, saved);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, prompts);
    QFETCH(QStringList, rows);
    Teams program("charlie\r\nalpha\r\nbravo\r\n");
    // The second line sets this file apart from bravo's, so the check below can tell that it was
    // alpha's content that moved.
    if (saved)
        program.write(QStringLiteral("alpha.rob"), "#rup\r\n-alpha\r\n");
    program.write(QStringLiteral("bravo.rob"), checked);
    // The list file starts with charlie, but the view sorts its rows, so row 0 is alpha, as the
    // first prompt confirms.
    program.select(0);
    answerInputs(program.dialogs, answers);
    const QString name = answers.constLast();

    program.trigger(QStringLiteral("renameTeam"));

    // Unlike New Team, Rename asks again about a taken name or a dot without a message.
    QCOMPARE(program.dialogs.messages(), QStringList());
    QCOMPARE(program.dialogs.promptValues(), prompts);
    QCOMPARE(program.dialogs.unanswered, QStringList());
    QCOMPARE(program.rows(), rows);
    // A team never saved must not gain a file by being renamed.
    QCOMPARE(contents(program.filePath(name + QStringLiteral(".rob"))),
             saved ? QByteArray("#rup\r\n-alpha\r\n") : absent);
    // Skipped when the name stays the same, as the check above then already covers alpha.rob.
    if (name != QLatin1String("alpha"))
        QCOMPARE(contents(program.filePath(QStringLiteral("alpha.rob"))), absent);
    QCOMPARE(contents(program.filePath(QStringLiteral("bravo.rob"))), checked);

    // The renamed team stays selected at its new place, so F6 again renames it.
    program.dialogs.answerInput(std::nullopt);
    // Cancelled at once: the run is only there to show which name the prompt starts with.
    program.trigger(QStringLiteral("renameTeam"));
    QCOMPARE(program.dialogs.promptValues().constLast(), name);
}

// The first two rows hold the same values and differ by their names alone, which the test reads to
// decide whether to select a team.
void TestCommands::renameRefused_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("nothing selected") << QStringList() << QStringList();
    QTest::newRow("cancelled") << QStringList() << QStringList();
    QTest::newRow("cancelled after a loop") << QStringList{"bravo"} << QStringList();
    QTest::newRow("folder refused") << QStringList{"../x"} << QStringList{"Reenter with no folder or drive"};
    QTest::newRow("character the list cannot hold")
        << QStringList{"\u03A9"} << QStringList{"The character U+03A9 cannot be stored in an 8-bit text file"};
}

void TestCommands::renameRefused()
{
    QFETCH(QStringList, answers);
    QFETCH(QStringList, messages);
    Teams program;
    program.write(QStringLiteral("alpha.rob"), checked);
    program.write(QStringLiteral("bravo.rob"), checked);
    // Compares the row's name in the table, so the two texts have to be changed together.
    const bool select = QTest::currentDataTag() != QLatin1String("nothing selected");
    if (select)
        program.select(0);
    answerInputs(program.dialogs, answers);

    program.trigger(QStringLiteral("renameTeam"));

    // With a team selected there is one prompt for each answer and a last one that is cancelled:
    // bravo gives two. With none selected the command must not ask at all.
    QCOMPARE(program.dialogs.promptValues().size(), select ? answers.size() + 1 : 0);
    QCOMPARE(program.dialogs.messages(), messages);
    QCOMPARE(program.rows(), (QStringList{"alpha", "bravo"}));
    // The list's change record is missing here on purpose: a rename that does not happen must not
    // write one.
    QCOMPARE(program.files(), (QStringList{"alpha.rob", "bravo.rob", "edit.dat", "teams.bak"}));
    // The file would have landed beside the program's folder, where the listing above does not
    // look.
    QVERIFY(!QFileInfo::exists(program.filePath(QStringLiteral("../x.rob"))));
}

void TestCommands::renameFailure()
{
    Teams program;
    program.write(QStringLiteral("alpha.rob"), checked);
    // A folder is no team file, so the name is accepted, but the file cannot take it.
    QVERIFY(QDir(program.path()).mkdir(QStringLiteral("charlie.rob")));
    program.select(0);
    program.dialogs.answerInput(QStringLiteral("charlie"));

    program.trigger(QStringLiteral("renameTeam"));

    QCOMPARE(program.dialogs.messages(), QStringList{"File access denied"});
    // The row must keep the old name when the file could not be renamed; otherwise it would no
    // longer find its file.
    QCOMPARE(program.rows(), (QStringList{"alpha", "bravo"}));
    QCOMPARE(contents(program.filePath(QStringLiteral("alpha.rob"))), checked);
    QVERIFY(QFileInfo(program.filePath(QStringLiteral("charlie.rob"))).isDir());
}

// selected is a row number, with -1 for none. rows is what the list must hold afterwards.
void TestCommands::deleteRow_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("nothing selected") << -1 << QStringList{"alpha", "bravo", "charlie"};
    QTest::newRow("first") << 0 << QStringList{"bravo", "charlie"};
    QTest::newRow("last") << 2 << QStringList{"alpha", "bravo"};
}

void TestCommands::deleteRow()
{
    QFETCH(int, selected);
    QFETCH(QStringList, rows);
    Teams program("alpha\r\nbravo\r\ncharlie\r\n");
    for (const QString &name :
         {QStringLiteral("alpha.rob"), QStringLiteral("bravo.rob"), QStringLiteral("charlie.rob")})
        program.write(name, checked);
    // In the case that deletes row 0 this is the deleted team's own window, which must stay open.
    TeamWindow *window = program.open(QStringLiteral("alpha"));
    QVERIFY(window);
    // Makes sure the case with nothing selected really has no selection, whatever opening the team
    // left behind.
    teamViewOf(program.mainWindow())->selectionModel()->clearSelection();
    if (selected >= 0)
        program.select(selected);

    program.trigger(QStringLiteral("deleteTeam"));

    QCOMPARE(program.rows(), rows);
    // Deleting a row asks nothing and reports nothing, even with none selected.
    QCOMPARE(program.dialogs.shown.size(), 0);
    // Files and open windows stay; a row taken off is in the list's change record.
    QStringList files{"alpha.rob", "bravo.rob", "charlie.rob", "edit.dat", "teams.bak"};
    if (selected >= 0)
        files.append(ProgramFolder::teamListChangesName);
    QCOMPARE(program.files(), files);
    QVERIFY(window->isVisible());
    QCOMPARE(program.windowEntries().size(), 1);
}

void TestCommands::showAll()
{
    Teams program("alpha\r\nbravo\r\ncharlie\r\n");
    QList<TeamWindow *> windows;
    for (const QString &name : {QStringLiteral("alpha"), QStringLiteral("bravo"), QStringLiteral("charlie")}) {
        program.write(name + QStringLiteral(".rob"), checked);
        windows.append(program.open(name));
    }
    // Restoring changes each window's state at once, so the order shows.
    QList<TeamWindow *> restored;
    // Watches the windows' state changes and notes each window as it is restored, which gives the
    // order the command took them in.
    struct StateSpy : QObject
    {
        QList<TeamWindow *> *order;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // The same event comes when a window is minimised, so only those no longer minimised
            // are noted.
            if (event->type() == QEvent::WindowStateChange && !static_cast<QWidget *>(watched)->isMinimized())
                order->append(static_cast<TeamWindow *>(watched));
            // The spy only looks on: false lets the window handle its event.
            return false;
        }
    } spy;
    // Set before the filter is installed, since the filter writes through this pointer.
    spy.order = &restored;
    for (TeamWindow *window : windows) {
        // Minimised before the spy is installed, so it sees only what the command does.
        window->showMinimized();
        window->installEventFilter(&spy);
    }

    program.trigger(QStringLiteral("showAllWindows"));

    // The order they were opened in, each one exactly once.
    QCOMPARE(restored, windows);
    for (TeamWindow *window : windows) {
        QVERIFY(window->isVisible());
        QVERIFY(!window->isMinimized());
    }
    // The last one opened ends on top.
    QVERIFY(QTest::qWaitForWindowActive(windows.constLast()));
    QCOMPARE(program.dialogs.shown.size(), 0);
}

// A closed window may be deleted at any time after close() returns. The guarded pointers turn null
// then, where plain ones would dangle.
void TestCommands::showAllReachesOnlyOpenWindows()
{
    Teams program;
    program.write(QStringLiteral("alpha.rob"), checked);
    program.write(QStringLiteral("bravo.rob"), checked);
    QPointer<TeamWindow> first = program.open(QStringLiteral("alpha"));
    QPointer<TeamWindow> second = program.open(QStringLiteral("bravo"));
    // Nothing was changed in the window, so it closes without asking to save.
    QVERIFY(second->close());

    program.trigger(QStringLiteral("showAllWindows"));

    QVERIFY(first->isVisible());
    // Holds both before and after the deletion: gone, or still there but hidden.
    QVERIFY(!second || !second->isVisible());
    QCOMPARE(program.windowEntries().size(), 1);
    QCOMPARE(program.windowEntries()[0]->text(), QStringLiteral("alpha"));
    // The closed window has to be off the main window's list already, even if its deletion is
    // still to come.
    QCOMPARE(program.teamWindows(), QList<TeamWindow *>{first});
    QVERIFY(QTest::qWaitForWindowActive(first));
}

// Supplies main() with the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestCommands)
#include "tst_app_commands.moc"

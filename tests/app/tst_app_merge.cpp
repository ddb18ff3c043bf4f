/*
 * Drives the program's two merge commands from menu action to finished files, inside temporary
 * folders. A test writes a layout, team list and team files, starts the program, queues the
 * answers to the dialogs and triggers the action. The dialogs take the queued answers, so these
 * have to be in place before the trigger. Afterwards the preview lines, closing messages, file
 * bytes and listed rows are compared. Functions ending in _data fill a table by column name, and
 * the function of the same name fetches those columns for one row at a time.
 */
#include "app/MainWindow.h"
#include "export/TextExport.h"
#include "records/ListChangeRecord.h"
#include "team/TeamPanel.h"
#include "teamwindow/TeamWindow.h"
#include "tests/support/FileSystemShim.h"
#include "tests/support/Panels.h"
#include "tests/support/Program.h"
#include "tests/support/TestFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

#include <sys/stat.h>

namespace {

// Climbs, Defends and Shoots are check boxes 0 to 2 (rup, rdown, bigball); Driver and Score edits 0 and 1.
const QByteArray layout =
    layoutOf({"checkbox:Climbs", "checkbox:Defends", "checkbox:Shoots", "image", "memo", "edit:Driver", "edit:Score"});

// The team's name in inputs and lists is this without ".rob", so "$alpha" in an input and "alpha"
// in a list both lead to this file.
const QString alphaFile = QStringLiteral("alpha.rob");
// The two pictures differ in bytes and in length, so a check of a file's content tells which of
// them ended up under a name.
const QByteArray robot("robot picture bytes");
const QByteArray otherRobot("another robot's picture");

// The file as the program writes alpha's record with nothing ticked, no picture, notes "-old".
QByteArray alphaWith(const QList<QByteArray> &marks, const QByteArray &picture = "@",
                     const QList<QByteArray> &notes = {"-old"}, const QByteArray &driver = "$Sam",
                     const QList<QByteArray> &kept = {})
{
    // The order is the record's own: marks, picture, notes, the two edits, lines the layout has no
    // place for, end mark. Callers pass lines with their first character, so alphaWith({"#rup"})
    // starts "#rup", "@", "-old", "$Sam". "%Score" is the layout's own text for the second edit,
    // which a folder merge counts as nothing entered.
    return crlfLines(marks + QList<QByteArray>{picture} + notes + QList<QByteArray>{driver, "%Score"} + kept
                     + QList<QByteArray>{"<**********>"});
}

// Merge Text of "input.txt", the preview answered Merge or Cancel.
// The program on a folder listing alpha alone, its record as alphaWith({}) writes it.
void startWithAlpha(Program &program)
{
    // Layout, list and record go in before start(), so that the program comes up with alpha listed
    // and its boxes known. The list is given as teams.bak; teams.lst is what the program leaves on
    // exit.
    program.write(QStringLiteral("edit.dat"), layout);
    program.write(QStringLiteral("teams.bak"), "alpha\r\n");
    program.write(alphaFile, alphaWith({}));
    program.start();
}

// A column "folder": false for Merge Text, true for Merge Folder.
void addBothMerges()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("Merge Text") << false;
    QTest::newRow("Merge Folder") << true;
}

// Expects input.txt to be in the folder already. Tests that compare identities() write it before
// their snapshot and call this, because mergeText() would write the input again and so change its
// time. Both answers are queued before the trigger, which returns once the merge is over.
void mergeInput(Program &program, bool merge = true)
{
    program.dialogs.answerInput(QStringLiteral("input.txt"));
    program.dialogs.answerMerge(merge);
    program.trigger(QStringLiteral("mergeText"));
}

// Replaces input.txt each time it is called, so a second call in one test merges the new text and
// nothing of the old.
void mergeText(Program &program, const QByteArray &input, bool merge = true)
{
    program.write(QStringLiteral("input.txt"), input);
    mergeInput(program, merge);
}

// Queues no answer for the question about differing layouts. A caller whose other folder has
// another edit.dat, or none, has to queue that answer before calling.
void mergeFolder(Program &program, const TestFolder &other, bool merge = true)
{
    program.dialogs.answerFolder(other.path());
    program.dialogs.answerMerge(merge);
    program.trigger(QStringLiteral("mergeFolder"));
}

// The Team Table's view, once the table is shown.
const QTableView *teamTableView()
{
    // The table may sit at any depth under any window, so the search goes by object name through
    // the children of each top-level widget.
    for (const QWidget *widget : QApplication::topLevelWidgets()) {
        if (const auto *view = widget->findChild<QTableView *>(QStringLiteral("teamTable")))
            return view;
    }
    // Null while no table has been shown, which callers check before they use the model.
    return nullptr;
}

QStringList previewLines(const Program &program)
{
    // With several merges in one test this is the latest preview. When none was shown, the
    // placeholder makes a comparison fail with a readable text, where constLast() on an empty list
    // would break the run.
    return program.dialogs.previews.isEmpty() ? QStringList{"<no preview>"}
                                              : program.dialogs.previews.constLast().lines;
}

// What tells a file rewritten from one left alone: its inode, its time to the nanosecond and its bytes.
QStringList identities(const TestFolder &folder)
{
    // A file replaced through a temporary one gets a new inode, one written in place a new time,
    // so even a rewrite with equal bytes shows as a difference. Two snapshots of a folder are
    // equal only when its names match too, which catches added and removed files.
    QStringList all;
    for (const QString &name : folder.files()) {
        // Zeroed first, so a failed stat gives zeros in the line and not whatever was on the
        // stack.
        struct stat info = {};
        ::stat(QFile::encodeName(folder.filePath(name)).constData(), &info);
        // The bytes go in as hex, which keeps line ends, zero bytes and bytes above 0x7F visible
        // and distinct in a failure message.
        all.append(QStringLiteral("%1 %2 %3.%4 %5")
                       .arg(name)
                       .arg(info.st_ino)
                       .arg(info.st_mtim.tv_sec)
                       .arg(info.st_mtim.tv_nsec)
                       .arg(QString::fromLatin1(folder.read(name).toHex())));
    }
    return all;
}

// The team files the records' golden tests read, of every shape a team file takes.
QList<QByteArray> goldenTeamFiles()
{
    // QDir lists by name unless told otherwise, so the same file keeps the same index from run to
    // run. A missing folder gives an empty list without an error; the caller therefore checks the
    // count.
    QList<QByteArray> files;
    const QDir teams(QStringLiteral(DUDOZIVE_SOURCE_DIR "/tests/golden/data/teams"));
    for (const QString &name : teams.entryList(QDir::Files))
        files.append(fileBytes(teams.filePath(name)));
    return files;
}

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot once per row of its _data
// partner. Programs and folders are made anew inside the tests, so rows do not see one another's
// files. FileSystemShim is different: its settings are static and outlast a test, so users reset
// them before their first check, as a failing QCOMPARE returns from the function at once.
class TestMerge : public QObject
{
    Q_OBJECT

private slots:
    void mergeTextCases_data();
    void mergeTextCases();
    void teamTableFollows_data();
    void teamTableFollows();
    void mergeFolderCases_data();
    void mergeFolderCases();
    void newTeamFromText();
    void listedOnce();
    void closingMessage();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
    void progressCancelled_data();
    void progressCancelled();
    void otherFilesAreNoPictures_data();
    void otherFilesAreNoPictures();
    void folderTeams_data();
    void folderTeams();
    void otherListUnreadable_data();
    void otherListUnreadable();
    void otherFilesInAnotherCase();
    void otherLayoutAsked_data();
    void otherLayoutAsked();
    void ownFolderRefused();
    void otherFolderOnlyRead();
    void otherFileGrownWhileRead();
    void unreadablePictureSkipped();
    void openWindowShownAgain();
    void unsavedWindowSkipped();
    void windowOfAnotherLetterCase_data();
    void windowOfAnotherLetterCase();
    void skippedTeams();
    void fullDiskStopsAtATeam();
    void unwritableTeamsSkipped_data();
    void unwritableTeamsSkipped();
    void neverLargerThanShown_data();
    void neverLargerThanShown();
    void changedWhilePreviewShows_data();
    void changedWhilePreviewShows();
    void pictureNameTakenWhilePreviewShows_data();
    void pictureNameTakenWhilePreviewShows();
    void longLinesPassedOver();
    void mergingTwiceChangesNothing_data();
    void mergingTwiceChangesNothing();
    void ownExportChangesNothing_data();
    void ownExportChangesNothing();
    void teamFilesMergedTwice_data();
    void teamFilesMergedTwice();
};

// The columns are alpha's file before, the text merged into it, alpha's preview line, and the
// file's exact bytes after. Rows that expect "no change" give the same bytes before and after.
void TestMerge::mergeTextCases_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("after");

    // The first four rows fix the rank of an ability: nothing, then ticked ("#"), then marked
    // ("!"). A merge moves a box up this order and does not move it down.
    QTest::newRow("tick into none") << alphaWith({}) << crlfLines({"$alpha", "#rup"}) << "alpha: ticks Climbs"
                                    << alphaWith({"#rup"});
    QTest::newRow("mark into tick") << alphaWith({"#rup"}) << crlfLines({"$alpha", "!rup"}) << "alpha: marks Climbs"
                                    << alphaWith({"!rup"});
    QTest::newRow("mark into none") << alphaWith({}) << crlfLines({"$alpha", "!rdown"}) << "alpha: marks Defends"
                                    << alphaWith({"!rdown"});
    // The tick ranks below the mark already there, so it is dropped and the file keeps "!rup".
    QTest::newRow("tick into mark") << alphaWith({"!rup"}) << crlfLines({"$alpha", "#rup"}) << "alpha: no change"
                                    << alphaWith({"!rup"});
    // Traced: Climbs is marked and outranks the new tick, Defends goes from tick to mark, Shoots
    // from nothing to tick. The preview names ticks before marks whatever the input's order, and
    // the file lists the boxes in the layout's order.
    QTest::newRow("ticks and marks, nothing cleared")
        << alphaWith({"!rup", "#rdown"}) << crlfLines({"$alpha", "#bigball", "!rdown", "#rup"})
        << "alpha: ticks Shoots, marks Defends" << alphaWith({"!rup", "!rdown", "#bigball"});
    // "-old" is in the record and the second "-new" repeats the first, so two of the four lines
    // count. They are appended after the existing notes in the order they came.
    QTest::newRow("notes already there, new ones once, in order")
        << alphaWith({}) << crlfLines({"$alpha", "-new", "-old", "-later", "-new"}) << "alpha: notes +2"
        << alphaWith({}, "@", {"-old", "-new", "-later"});
    // "-old " matches "-old" and "-new" matches "-new  ", since spaces at the end are ignored on
    // both sides. "-Old" differs in case and is added; "- " is empty once trimmed. The line
    // already in the record keeps its two spaces.
    QTest::newRow("notes compared without the spaces at their end")
        << alphaWith({}, "@", {"-old", "-new  "}) << crlfLines({"$alpha", "-old ", "-Old", "-new", "- "})
        << "alpha: notes +1" << alphaWith({}, "@", {"-old", "-new  ", "-Old"});
    // An empty notes line carries nothing to keep, so it neither counts as a note nor causes a
    // rewrite.
    QTest::newRow("empty notes lines") << alphaWith({}) << crlfLines({"$alpha", "-", "-"}) << "alpha: no change"
                                       << alphaWith({});
    // limbo belongs to no box of the layout, so the line goes in as it stands, after the edits and
    // before the end mark. The repeat in the input adds no second one.
    QTest::newRow("ability without a check box")
        << alphaWith({}) << crlfLines({"$alpha", "#limbo", "#limbo"}) << "alpha: adds #limbo"
        << alphaWith({}, "@", {"-old"}, "$Sam", {"#limbo"});
    // The ability is the first word after the sign, so "#limbo extra" is a tick for limbo. The
    // record's "!limbo" already ranks at least as high as both input lines.
    QTest::newRow("ability without a check box there already")
        << alphaWith({}, "@", {"-old"}, "$Sam", {"!limbo"}) << crlfLines({"$alpha", "#limbo extra", "!limbo"})
        << "alpha: no change" << alphaWith({}, "@", {"-old"}, "$Sam", {"!limbo"});
    // Without a box there is no state to raise, so the mark is added as a line of its own and the
    // older "#limbo" stays before it.
    QTest::newRow("ability without a check box marked")
        << alphaWith({}, "@", {"-old"}, "$Sam", {"#limbo"}) << crlfLines({"$alpha", "!limbo"}) << "alpha: adds !limbo"
        << alphaWith({}, "@", {"-old"}, "$Sam", {"#limbo", "!limbo"});
    // Both "$alpha" parts count as one: Climbs from the first, Defends from the second, "-x" once
    // although both have it, then "-y". That makes notes +2 and one preview line for alpha.
    QTest::newRow("a team twice in the input, merged once")
        << alphaWith({}) << crlfLines({"$alpha", "#rup", "-x", "$bravo", "$alpha", "!rdown", "-x", "-y"})
        << "alpha: ticks Climbs, marks Defends, notes +2" << alphaWith({"#rup", "!rdown"}, "@", {"-old", "-x", "-y"});
    // A text merge takes abilities and notes. Lines for edits and pictures, the end mark and plain
    // text are read past; taking over edits and pictures belongs to the folder merge.
    QTest::newRow("edits, picture and other lines stay")
        << alphaWith({}) << crlfLines({"$alpha", "%99", "@robot.jpg", "^x", "<**********>", "text"})
        << "alpha: no change" << alphaWith({});
    // The record's unknown lines "*#limbo", "", "?x" and "*" move behind the edits, in the order
    // they had, and the one found after the end mark now comes before it. In the input "*#rdown"
    // is no tick, because the sign has to be the first character.
    QTest::newRow("lines of no meaning and empty ones stay, in their order")
        << crlfLines({"*#limbo", "@", "", "-old", "?x", "$Sam", "%Score", "<**********>", "*"})
        << crlfLines({"$alpha", "#rup", "*#rdown", ""}) << "alpha: ticks Climbs"
        << crlfLines({"#rup", "@", "-old", "$Sam", "%Score", "*#limbo", "", "?x", "*", "<**********>"});
    // A file the record would write otherwise keeps every byte when nothing changes.
    QTest::newRow("unchanged record not rewritten")
        << QByteArray("!rup\n-old\n$Sam") << crlfLines({"$alpha", "#rup", "-old"}) << "alpha: no change"
        << QByteArray("!rup\n-old\n$Sam");
    // One new tick is enough to have the whole record written in the program's form: CR LF ends,
    // an empty picture line, the second edit with the layout's text, and the end mark. The row
    // above starts from the same bytes and keeps them.
    QTest::newRow("a changed record written whole")
        << QByteArray("!rup\n-old\n$Sam") << crlfLines({"$alpha", "#bigball"}) << "alpha: ticks Shoots"
        << crlfLines({"!rup", "#bigball", "@", "-old", "$Sam", "%Score", "<**********>"});
}

void TestMerge::mergeTextCases()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, input);
    QFETCH(QString, line);
    QFETCH(QByteArray, after);
    Program program;
    program.write(QStringLiteral("edit.dat"), layout);
    // bravo is listed but has no file, so the row whose input names it plans bravo as a second
    // team.
    program.write(QStringLiteral("teams.bak"), "alpha\r\nbravo\r\n");
    program.write(alphaFile, before);
    program.start();

    mergeText(program, input);

    // Compares alpha's line alone, as an input that also names bravo gets a line for bravo after
    // it.
    QCOMPARE(previewLines(program).value(0), line);
    QCOMPARE(program.read(alphaFile), after);
    QCOMPARE(program.dialogs.unanswered, QStringList());
}

void TestMerge::mergeFolderCases_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("there");
    // The pictures in this folder and in the other before the merge; noFile for none.
    QTest::addColumn<QByteArray>("robotHere");
    // The pictures are placed as robot.jpg in either folder, and robotThere also as sub/robot.jpg
    // in the other one.
    QTest::addColumn<QByteArray>("robotThere");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("after");
    // The files the merge added beside alpha.rob, with their bytes.
    QTest::addColumn<QStringList>("added");

    // Stands for a file that is not to be written. read() gives the same value for a file that
    // does not exist.
    const QByteArray none = TestFolder::noFile;
    // Its Driver is Alex. Against a record with Sam it therefore brings an edit conflict along
    // with the picture, while rows that start with "$Alex" show the picture's effect alone.
    const QByteArray withRobot = alphaWith({}, "@robot.jpg", {"-old"}, "$Alex");
    // A record showing no picture is written showing the default, which the folder has.
    QTest::newRow("ticks and notes as from a text")
        << alphaWith({}) << alphaWith({"#rup"}, "@", {"-old", "-x"}) << none << none << "alpha: ticks Climbs, notes +1"
        << alphaWith({"#rup"}, "@bksub.jpg", {"-old", "-x"}) << QStringList();
    // An empty edit here is no conflict, so the other's text is taken over directly and no note is
    // added.
    QTest::newRow("an empty edit takes the other's text")
        << alphaWith({}, "@", {"-old"}, "$") << alphaWith({}, "@", {}, "$Alex") << none << none << "alpha: Driver: Alex"
        << alphaWith({}, "@bksub.jpg", {"-old"}, "$Alex") << QStringList();
    // "$Driver" repeats the text the layout gives that edit, which means nobody has filled it in;
    // it is treated like the empty edit above.
    QTest::newRow("an edit showing the layout's text takes the other's")
        << alphaWith({}, "@", {"-old"}, "$Driver") << alphaWith({}, "@", {}, "$Alex") << none << none
        << "alpha: Driver: Alex" << alphaWith({}, "@bksub.jpg", {"-old"}, "$Alex") << QStringList();
    // Two real texts differ, so Sam stays and Alex is kept as a note under the edit's name. That
    // note is counted in "notes +1", and nothing entered in either folder is lost.
    QTest::newRow("an edit conflict keeps this folder's, the other's in the notes")
        << alphaWith({}) << alphaWith({}, "@", {}, "$Alex") << none << none
        << QString::fromUtf8("alpha: notes +1, Driver: here Sam, there Alex \xe2\x80\x94 kept Sam")
        << alphaWith({}, "@bksub.jpg", {"-old", "-Driver (other scout): Alex"}) << QStringList();
    // The note tells the same label and text, spaces at its end aside, so there is nothing left to
    // add. As the file is not rewritten, its picture line stays "@" and does not turn into the
    // default.
    QTest::newRow("the other's conflicting text in the notes already")
        << alphaWith({}, "@", {"-Driver: Alex ", "-old"}) << alphaWith({}, "@", {}, "$Alex") << none << none
        << "alpha: no change" << alphaWith({}, "@", {"-Driver: Alex ", "-old"}) << QStringList();
    // Words in brackets between label and colon may be anything, so a note whose brackets were
    // edited by hand still counts as holding Alex.
    QTest::newRow("the other's conflicting text in the notes already, with words in brackets")
        << alphaWith({}, "@", {"-Driver (Kim, day 2): Alex"}) << alphaWith({}, "@", {}, "$Alex") << none << none
        << "alpha: no change" << alphaWith({}, "@", {"-Driver (Kim, day 2): Alex"}) << QStringList();
    // Three near misses: another text (Kim), another label (Drivers), and words between the
    // bracket and the colon. None of them records Driver: Alex, so the note is added behind them.
    QTest::newRow("another text of the edit in the notes")
        << alphaWith({}, "@", {"-Driver (other scout): Kim", "-Drivers: Alex", "-Driver (x) y: Alex"})
        << alphaWith({}, "@", {}, "$Alex") << none << none
        << QString::fromUtf8("alpha: notes +1, Driver: here Sam, there Alex \xe2\x80\x94 kept Sam")
        << alphaWith({}, "@bksub.jpg",
                     {"-Driver (other scout): Kim", "-Drivers: Alex", "-Driver (x) y: Alex",
                      "-Driver (other scout): Alex"})
        << QStringList();
    // The other's edit shows the layout's text, so it has nothing to give, and the empty edit here
    // stays empty.
    QTest::newRow("the other's layout text is no text")
        << alphaWith({}, "@", {"-old"}, "$") << alphaWith({}, "@", {}, "$Driver") << none << none << "alpha: no change"
        << alphaWith({}, "@", {"-old"}, "$") << QStringList();
    // The record here shows no picture, so it takes the other's. The file is copied under its own
    // name because that name is free.
    QTest::newRow("a picture copied")
        << alphaWith({}) << withRobot << none << robot
        << QString::fromUtf8("alpha: notes +1, picture robot.jpg, Driver: here Sam, there Alex \xe2\x80\x94 kept Sam")
        << alphaWith({}, "@robot.jpg", {"-old", "-Driver (other scout): Alex"}) << QStringList{"robot.jpg " + robot};
    // robot.jpg is taken here by other bytes. The copy gets "-2" before the extension, the record
    // names robot-2.jpg, and the existing file is left as it was.
    QTest::newRow("a name clash of pictures")
        << alphaWith({}) << withRobot << otherRobot << robot
        << QString::fromUtf8(
               "alpha: notes +1, picture robot.jpg as robot-2.jpg, Driver: here Sam, there Alex \xe2\x80\x94 kept Sam")
        << alphaWith({}, "@robot-2.jpg", {"-old", "-Driver (other scout): Alex"})
        << QStringList{"robot-2.jpg " + robot};
    // Equal name and equal bytes need no copy: the record points to the file that is here, and no
    // file is added.
    QTest::newRow("the same picture reused")
        << alphaWith({}) << withRobot << robot << robot
        << QString::fromUtf8(
               "alpha: notes +1, picture robot.jpg, already here, Driver: here Sam, there Alex \xe2\x80\x94 kept Sam")
        << alphaWith({}, "@robot.jpg", {"-old", "-Driver (other scout): Alex"}) << QStringList();
    // The default counts as having no picture, just as "@" does, so it gives way to the other's.
    QTest::newRow("a record showing the default takes the other's picture")
        << alphaWith({}, "@bksub.jpg", {"-old"}, "$Alex") << withRobot << none << robot << "alpha: picture robot.jpg"
        << alphaWith({}, "@robot.jpg", {"-old"}, "$Alex") << QStringList{"robot.jpg " + robot};
    // A picture of its own is not replaced, and the other's is then not copied either, which the
    // empty list of added files shows.
    QTest::newRow("a record with its own picture keeps it")
        << alphaWith({}, "@mine.jpg", {"-old"}, "$Alex") << withRobot << none << robot << "alpha: no change"
        << alphaWith({}, "@mine.jpg", {"-old"}, "$Alex") << QStringList();
    // As a folder copied from another computer holds it: the name is the record's picture all the same.
    QTest::newRow("a record whose picture is not here keeps it")
        << alphaWith({}, "@/media/stick/254.jpg", {"-old"}, "$Alex") << withRobot << none << robot << "alpha: no change"
        << alphaWith({}, "@/media/stick/254.jpg", {"-old"}, "$Alex") << QStringList();
    // Taking the other's default would bring over a file that says nothing about the robot, so it
    // is passed over like an empty picture line.
    QTest::newRow("the other's default is no picture")
        << alphaWith({}) << alphaWith({}, "@bksub.jpg", {}, "$Sam") << none << none << "alpha: no change"
        << alphaWith({}) << QStringList();
    // A name without a file behind it has nothing to copy, and the record here does not take over
    // the bare name.
    QTest::newRow("a picture whose file is not there")
        << alphaWith({}) << alphaWith({}, "@robot.jpg", {}, "$Sam") << none << none << "alpha: no change"
        << alphaWith({}) << QStringList();
    // As its panel shows it: the last picture line, whose file is not there.
    QTest::newRow("the other's last picture line counts")
        << alphaWith({}) << alphaWith({}, "@robot.jpg\r\n@gone.jpg", {}, "$Sam") << none << robot << "alpha: no change"
        << alphaWith({}) << QStringList();
    // The file does exist under sub, so it is the path in the name that keeps it from being
    // copied.
    QTest::newRow("a picture in a folder of the other")
        << alphaWith({}) << alphaWith({}, "@sub/robot.jpg", {}, "$Sam") << none << robot << "alpha: no change"
        << alphaWith({}) << QStringList();
}

void TestMerge::mergeFolderCases()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, there);
    QFETCH(QByteArray, robotHere);
    QFETCH(QByteArray, robotThere);
    QFETCH(QString, line);
    QFETCH(QByteArray, after);
    QFETCH(QStringList, added);
    Program program;
    program.write(QStringLiteral("edit.dat"), layout);
    program.write(QStringLiteral("teams.bak"), "alpha\r\n");
    // With bksub.jpg in the folder, a rewritten record without a picture names it as the default.
    // The text merge tests have no such file, which is why their rewritten records keep "@".
    program.write(QStringLiteral("bksub.jpg"), "default");
    program.write(QStringLiteral("mine.jpg"), "mine");
    program.write(alphaFile, before);
    if (robotHere != TestFolder::noFile)
        program.write(QStringLiteral("robot.jpg"), robotHere);
    TestFolder other;
    other.write(QStringLiteral("edit.dat"), layout);
    // Bytes unlike this folder's default, so a default copied by mistake would show as an added or
    // changed file.
    other.write(QStringLiteral("bksub.jpg"), "other default");
    other.write(QStringLiteral("teams.lst"), "alpha\r\n");
    other.write(alphaFile, there);
    if (robotThere != TestFolder::noFile) {
        other.write(QStringLiteral("robot.jpg"), robotThere);
        // Makes the picture readable under sub as well, for the row whose record names it by that
        // path.
        QVERIFY(QDir(other.path()).mkdir(QStringLiteral("sub")));
        other.write(QStringLiteral("sub/robot.jpg"), robotThere);
    }
    // alpha is listed from the start, so the merge leaves the list alone and the names that appear
    // after this snapshot are copied pictures.
    const QStringList filesBefore = program.files();
    program.start();

    mergeFolder(program, other);

    QCOMPARE(previewLines(program), QStringList{line});
    QCOMPARE(program.read(alphaFile), after);
    QStringList addedFiles;
    for (const QString &name : program.files()) {
        if (!filesBefore.contains(name))
            addedFiles.append(name + u' ' + QString::fromLatin1(program.read(name)));
    }
    QCOMPARE(addedFiles, added);
    // Holds for the name clash as well as for the reused picture: a file already here is not
    // overwritten by one from the other folder.
    if (robotHere != TestFolder::noFile)
        QCOMPARE(program.read(QStringLiteral("robot.jpg")), robotHere);
    QCOMPARE(program.dialogs.unanswered, QStringList());

    // What it kept of the other's, it holds the second time.
    const QStringList once = identities(program);
    // A conflict meets its own note this time and a copied picture is now the record's own, so
    // both count as done. Without that, repeated merges would pile up notes and numbered copies.
    mergeFolder(program, other);
    QCOMPARE(previewLines(program), QStringList{"alpha: no change"});
    QCOMPARE(identities(program), once);
}

// A team without a file is created as Load Text creates it, its later "$" lines merged in.
void TestMerge::newTeamFromText()
{
    Program program;
    program.write(QStringLiteral("edit.dat"), layout);
    program.start();

    // delta's first part is taken as it stands, apart from the edit line "%x", so "-a" stays
    // twice. The second part is then merged: "-a", "#rup" and the empty "-" add nothing, while
    // "-b", "!rdown" and the note with bytes 0x80 and 0xFF are appended.
    mergeText(program,
              crlfLines({"$delta", "#rup", "-a", "-a", "%x", "$echo", "$delta", "-a", "-b", "#rup", "!rdown", "-",
                         "-\x80\xff"}));

    QCOMPARE(previewLines(program), (QStringList{"delta: new team", "echo: new team"}));
    QCOMPARE(program.dialogs.previews.constFirst().summary, QStringLiteral("2 new, 0 changed, 0 unchanged"));
    // The lines stay in the order they arrived, "!rdown" behind the notes, with no picture line,
    // edits or end mark: a new file is not brought into the form of a rewritten record.
    QCOMPARE(program.read(QStringLiteral("delta.rob")), crlfLines({"#rup", "-a", "-a", "-b", "!rdown", "-\x80\xff"}));
    // echo is named without lines of its own and still becomes a team, with an empty file.
    QCOMPARE(program.read(QStringLiteral("echo.rob")), QByteArray());
    QCOMPARE(program.rows(), (QStringList{"delta", "echo"}));
}

void TestMerge::listedOnce()
{
    Program program;
    program.write(QStringLiteral("edit.dat"), layout);
    program.write(QStringLiteral("teams.bak"), "alpha\r\n");
    program.write(alphaFile, alphaWith({}));
    // bravo has a file but is not listed, and charlie will have neither. The merge has to list
    // both, and alpha, listed already, must not come a second time.
    program.write(QStringLiteral("bravo.rob"), alphaWith({}));
    program.start();

    mergeText(program, crlfLines({"$alpha", "$bravo", "$charlie", "$bravo", "$a.b", "-x", "$alpha"}));

    // A dotted name lists as Load Text lists it.
    QCOMPARE(program.rows(), (QStringList{"a", "alpha", "bravo", "charlie"}));
    // The file keeps the whole name although the list shows the part before the dot.
    QCOMPARE(program.read(QStringLiteral("a.b.rob")), QByteArray("-x\r\n"));

    // Names the dotted team again. A check of "a.b" against the rows would miss "a" and list it
    // twice.
    mergeText(program, crlfLines({"$alpha", "$charlie", "$a.b"}));
    QCOMPARE(program.rows(), (QStringList{"a", "alpha", "bravo", "charlie"}));
    // Each listed once in the list kept on disk, too.
    program.exit();
    QCOMPARE(program.read(QStringLiteral("teams.lst")), QByteArray("a\r\nalpha\r\nbravo\r\ncharlie\r\n"));
}

void TestMerge::closingMessage()
{
    Program program;
    program.write(QStringLiteral("edit.dat"), layout);
    program.write(QStringLiteral("teams.bak"), "alpha\r\nbravo\r\n");
    program.write(alphaFile, alphaWith({}));
    program.write(QStringLiteral("bravo.rob"), alphaWith({"#rup"}));
    program.start();

    // One team for each outcome: alpha changes, bravo is ticked already, "sub/evil" has a path in
    // its name, delta and echo are new.
    mergeText(program, crlfLines({"$alpha", "#rup", "$bravo", "#rup", "$sub/evil", "#rup", "$delta", "$echo"}));

    QCOMPARE(program.dialogs.previews.constFirst().summary, QStringLiteral("2 new, 1 changed, 1 unchanged, 1 skipped"));
    QCOMPARE(previewLines(program),
             (QStringList{"alpha: ticks Climbs", "bravo: no change",
                          "sub/evil: skipped, its name would lead outside the program's folder", "delta: new team",
                          "echo: new team"}));
    // The 4 is 2 new, 1 changed and 1 unchanged. Skipped teams are left out of the sum and follow
    // with their reason, whereas the preview's summary gives them a count.
    QCOMPARE(program.dialogs.messages(),
             QStringList{"4 teams merged from input.txt: 2 new, 1 changed, 1 unchanged\n"
                         "sub/evil: skipped, its name would lead outside the program's folder"});
    // The input read, its teams planned, then the preview.
    const QList<ScriptedDialogs::Shown> shown = program.dialogs.shown;
    QCOMPARE(shown.at(0).kind, ScriptedDialogs::Kind::Input);
    QCOMPARE(shown.at(1).kind, ScriptedDialogs::Kind::Progress);
    QCOMPARE(shown.at(2).kind, ScriptedDialogs::Kind::Progress);
    QCOMPARE(shown.at(3).kind, ScriptedDialogs::Kind::Preview);
    QCOMPARE(program.dialogs.unanswered, QStringList());
}

void TestMerge::cancelWritesNothing_data()
{
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("Merge Text") << false << QStringList{"alpha: ticks Climbs", "delta: new team"};
    QTest::newRow("Merge Folder") << true << QStringList{"alpha: ticks Climbs, picture robot.jpg", "delta: new team"};
}

void TestMerge::cancelWritesNothing()
{
    QFETCH(bool, folder);
    QFETCH(QStringList, lines);
    Program program;
    program.write(QStringLiteral("edit.dat"), layout);
    program.write(QStringLiteral("teams.bak"), "alpha\r\n");
    program.write(alphaFile, alphaWith({}));
    TestFolder other;
    other.write(QStringLiteral("edit.dat"), layout);
    other.write(alphaFile, alphaWith({"#rup"}, "@robot.jpg"));
    other.write(QStringLiteral("robot.jpg"), robot);
    other.write(QStringLiteral("delta.rob"), "#rup\r\n");
    // Both rows get both sources, so the two commands face the same folders and a stray read of
    // the wrong source would show in the preview lines.
    program.write(QStringLiteral("input.txt"), crlfLines({"$alpha", "#rup", "$delta", "#rup"}));
    // Taken before the start, so it also covers what the program does to these files while
    // starting.
    const QStringList before = identities(program);
    program.start();
    const QStringList rows = program.rows();

    if (folder)
        mergeFolder(program, other, false);
    else
        mergeInput(program, false);

    QCOMPARE(previewLines(program), lines);
    QCOMPARE(identities(program), before);
    QCOMPARE(program.rows(), rows);
    // A cancelled merge closes without a message; a closing line with zero counts would be a
    // change here.
    QCOMPARE(program.dialogs.messages(), QStringList());
}

void TestMerge::progressCancelled_data()
{
    // The number of progress dialogs that pass before the cancelled one: 0 is reading, 1 planning,
    // 2 writing. The preview lies between the last two, hence one preview in the third row and
    // none before.
    QTest::addColumn<int>("later");
    QTest::addColumn<int>("previews");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QByteArray>("bravo");

    QTest::newRow("while reading: no preview, nothing written") << 0 << 0 << QStringList() << alphaWith({});
    QTest::newRow("while planning: no preview, nothing written") << 1 << 0 << QStringList() << alphaWith({});
    QTest::newRow("while writing: stopped after the current team")
        << 2 << 1
        << QStringList{"2 teams merged from input.txt: 1 new, 1 changed, 0 unchanged\n"
                       "Merge cancelled: the teams after these were not merged"}
        << alphaWith({"#rup"});
}

void TestMerge::progressCancelled()
{
    QFETCH(int, later);
    QFETCH(int, previews);
    QFETCH(QStringList, messages);
    QFETCH(QByteArray, bravo);
    Program program;
    program.write(QStringLiteral("edit.dat"), layout);
    program.write(QStringLiteral("bravo.rob"), alphaWith({}));
    program.write(QStringLiteral("charlie.rob"), alphaWith({}));
    program.start();
    // Within the chosen dialog the cancel comes at the second step. While writing, that lets alpha
    // and bravo finish and leaves charlie untouched: a team is written whole or not at all.
    program.dialogs.cancelProgressAfter(2, later);

    mergeText(program, crlfLines({"$alpha", "-a", "$bravo", "#rup", "$charlie", "#rup"}));

    QCOMPARE(program.dialogs.previews.size(), previews);
    QCOMPARE(program.dialogs.messages(), messages);
    QCOMPARE(program.read(QStringLiteral("bravo.rob")), bravo);
    QCOMPARE(program.read(QStringLiteral("charlie.rob")), alphaWith({}));
    // alpha has no file at first, so its presence tells whether writing began.
    QCOMPARE(program.exists(alphaFile), previews == 1);
    // There is no list at the start, so the rows show exactly the teams the merge wrote. bravo and
    // charlie have files from the beginning but are not listed for that.
    QCOMPARE(program.rows(), previews == 1 ? (QStringList{"alpha", "bravo"}) : QStringList());
}

void TestMerge::otherFilesAreNoPictures_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("pipe");
    QTest::newRow("the other's list") << "teams.lst" << false;
    QTest::newRow("the other's backup, another case") << "Teams.BAK" << false;
    QTest::newRow("the other's layout") << "edit.dat" << false;
    QTest::newRow("the other's lock") << "dudozive.lock" << false;
    QTest::newRow("the other's default") << "BKSUB.JPG" << false;
    QTest::newRow("a team file") << "delta.rob" << false;
    // The next start would remove it as what a killed write left.
    QTest::newRow("a write's temporary name") << "dudozive-a1b2c3.tmp" << false;
    QTest::newRow("the program") << "Dudozive" << false;
    // Opening a pipe for reading waits for a writer, and none comes here, so a merge that tried to
    // read it would hang the run.
    QTest::newRow("a pipe") << "robot.jpg" << true;
}

// A picture line naming one of the program's own files, or no plain file, copies nothing.
void TestMerge::otherFilesAreNoPictures()
{
    QFETCH(QString, picture);
    QFETCH(bool, pipe);
    Program program;
    program.write(QStringLiteral("edit.dat"), layout);
    program.write(alphaFile, alphaWith({}));
    TestFolder other;
    other.write(QStringLiteral("edit.dat"), layout);
    // Read as the other's team list when it is named so.
    if (pipe)
        QCOMPARE(::mkfifo(QFile::encodeName(other.filePath(picture)).constData(), 0600), 0);
    else if (!other.exists(picture))
        other.write(picture, "alpha\r\ndelta\r\n");
    // The same picture name is given to a team with a file here and to a new one, as the two go
    // different ways. These writes come after the picture's own, so in the row naming delta.rob
    // the record below replaces the placeholder bytes.
    other.write(alphaFile, alphaWith({}, '@' + picture.toLatin1()));
    other.write(QStringLiteral("delta.rob"), crlfLines({'@' + picture.toLatin1()}));
    program.start();

    mergeFolder(program, other);

    QCOMPARE(previewLines(program), (QStringList{"alpha: no change", "delta: new team"}));
    // The team list's own files (its backup, its change record) come and go with the list's changes.
    QStringList files = program.files();
    files.removeAll(QStringLiteral("teams.bak"));
    files.removeAll(QStringLiteral("teams.chg"));
    QCOMPARE(files, (QStringList{alphaFile, "delta.rob", "edit.dat"}));
    // The new team's record keeps its picture line as text even though no file came with it.
    QCOMPARE(program.read(QStringLiteral("delta.rob")), crlfLines({'@' + picture.toLatin1()}));
}

void TestMerge::folderTeams_data()
{
    // The other folder's teams.lst, teams.bak and teams.chg, with noFile for one that is absent,
    // followed by the preview lines that show which teams were found.
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QByteArray>("backup");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QStringList>("lines");

    const QByteArray none = TestFolder::noFile;
    // With a teams.lst present the backup does not count, so charlie is not offered although its
    // file is there. bravo is planned once despite two lines, and the teams come sorted.
    QTest::newRow("its list, a team deleted there left out")
        << QByteArray("bravo\r\nalpha\r\nbravo\r\n") << QByteArray("charlie\r\n") << none
        << QStringList{"alpha: new team", "bravo: new team"};
    // "../up" is refused for its name and ghost for want of a file; charlie between them is still
    // merged.
    QTest::newRow("its backup while it runs")
        << none << QByteArray("charlie\r\n../up\r\nghost\r\n") << none
        << QStringList{"../up: skipped, its name would lead outside the "
                       "program's folder",
                       "charlie: new team", "ghost: skipped, the other folder has no team file for it"};
    // Running or killed there after New Team and Delete: its list is the backup and the changes since.
    const QByteArray changes =
        ListChangeRecord::header(ListIdentity::of({"alpha", "bravo"})) + crlfLines({"+charlie", "-bravo"});
    // Starting from alpha and bravo, "+charlie" adds and "-bravo" removes, which leaves alpha and
    // charlie. bravo.rob still exists there but is not taken.
    QTest::newRow("its backup and its changes")
        << none << QByteArray("alpha\r\nbravo\r\n") << changes << QStringList{"alpha: new team", "charlie: new team"};
    // The trailing "~al" has no line end, as when a write was broken off. It is dropped, and the
    // complete changes before it still apply.
    QTest::newRow("its changes cut off") << none << QByteArray("alpha\r\nbravo\r\n") << changes + "~al"
                                         << QStringList{"alpha: new team", "charlie: new team"};
    // The record's header names the list alpha, bravo, but the backup holds alpha alone. The
    // changes belong to another list, so charlie is not added.
    QTest::newRow("changes of another list left out")
        << none << QByteArray("alpha\r\n") << changes << QStringList{"alpha: new team"};
    // Falls back to the folder's own files. notes.ROB is there as well and does not appear in the
    // lines, because this search goes by the ending in small letters.
    QTest::newRow("no list: every team file")
        << none << none << none << QStringList{"alpha: new team", "bravo: new team", "charlie: new team"};
}

void TestMerge::folderTeams()
{
    QFETCH(QByteArray, list);
    QFETCH(QByteArray, backup);
    QFETCH(QByteArray, record);
    QFETCH(QStringList, lines);
    Program program;
    program.write(QStringLiteral("edit.dat"), layout);
    program.start();
    TestFolder other;
    other.write(QStringLiteral("edit.dat"), layout);
    for (const char *team : {"alpha", "bravo", "charlie"})
        other.write(QString::fromLatin1(team) + QLatin1String(".rob"), "#rup\r\n");
    other.write(QStringLiteral("notes.ROB"), "#rup\r\n");
    other.write(QStringLiteral("up.rob"), "#rup\r\n");
    // Puts a real file where "../up" would lead, so the row shows a refusal by name and not merely
    // a file that was not found.
    QVERIFY(QFile::rename(other.filePath(QStringLiteral("up.rob")), other.parentPath() + QLatin1String("/up.rob")));
    for (const auto &[name, bytes] : {std::pair(QStringLiteral("teams.lst"), list),
                                      {QStringLiteral("teams.bak"), backup},
                                      {QStringLiteral("teams.chg"), record}}) {
        if (bytes != TestFolder::noFile)
            other.write(name, bytes);
    }
    const QStringList before = identities(other);

    mergeFolder(program, other);

    QCOMPARE(previewLines(program), lines);
    // Reading the lists and applying the changes happens in memory; the other folder's own list
    // files stay as they were.
    QCOMPARE(identities(other), before);
    QVERIFY(!program.exists(QStringLiteral("up.rob")));
    QVERIFY(!program.exists(QStringLiteral("notes.rob")));
}

void TestMerge::otherListUnreadable_data()
{
    QTest::addColumn<QString>("pipe");
    QTest::newRow("its list") << QStringLiteral("teams.lst");
    QTest::newRow("its backup") << QStringLiteral("teams.bak");
    QTest::newRow("its changes") << QStringLiteral("teams.chg");
}

// A pipe in place of one of the other folder's list files is said to be the other folder's, not this one's.
void TestMerge::otherListUnreadable()
{
    QFETCH(QString, pipe);
    Program program;
    startWithAlpha(program);
    TestFolder other;
    other.write(QStringLiteral("edit.dat"), layout);
    // The pipe needs its name free, as mkfifo fails on an existing file. The other two rows get a
    // readable backup, so the pipe is the one thing that goes wrong.
    if (pipe != QLatin1String("teams.bak"))
        other.write(QStringLiteral("teams.bak"), "alpha\r\n");
    other.write(alphaFile, alphaWith({"#rdown"}));
    QVERIFY(::mkfifo(QFile::encodeName(other.filePath(pipe)).constData(), 0644) == 0);

    mergeFolder(program, other);

    // The message takes the place of the preview: without a known list nothing is planned,
    // although alpha's file there could be read.
    QCOMPARE(program.dialogs.messages(), QStringList{"Cannot open file " + pipe + " in the other folder"});
    QCOMPARE(program.dialogs.previews.size(), 0);
    QCOMPARE(program.read(alphaFile), alphaWith({}));
}

// A team's file there in another letter case ("ALPHA.ROB", from a Windows machine) is its file, as there.
void TestMerge::otherFilesInAnotherCase()
{
    Program program;
    startWithAlpha(program);
    TestFolder other;
    other.write(QStringLiteral("edit.dat"), layout);
    other.write(QStringLiteral("teams.lst"), "alpha\r\nbravo\r\n");
    other.write(QStringLiteral("ALPHA.ROB"), alphaWith({"#rdown"}));
    other.write(QStringLiteral("Bravo.rob"), alphaWith({"#rup"}));

    mergeFolder(program, other);

    // Names follow the list's spelling, not the file's. bravo, read from Bravo.rob, is therefore
    // written here as bravo.rob, and alpha merges into the existing alpha.rob without a second
    // file.
    QCOMPARE(previewLines(program), (QStringList{"alpha: ticks Defends", "bravo: new team"}));
    QCOMPARE(program.read(alphaFile), alphaWith({"#rdown"}));
    QCOMPARE(program.read(QStringLiteral("bravo.rob")), alphaWith({"#rup"}));
    QCOMPARE(program.rows(), (QStringList{"alpha", "bravo"}));
}

void TestMerge::otherLayoutAsked_data()
{
    QTest::addColumn<QByteArray>("otherLayout");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QByteArray>("after");

    const QByteArray merged = alphaWith({"#rup"});
    // The answer is not used in this row, as equal layouts bring no question.
    QTest::newRow("the same layout") << layout << false << Answer::No << merged;
    QTest::newRow("another layout, No") << layoutOf({"checkbox:Shoots"}) << true << Answer::No << alphaWith({});
    // Yes reads the other's "#rup" by this folder's layout, where it is the Climbs box, whatever
    // the other layout meant by it.
    QTest::newRow("another layout, Yes") << layoutOf({"checkbox:Shoots"}) << true << Answer::Yes << merged;
    // A missing layout is treated like a different one, since nothing then tells what the other's
    // boxes mean.
    QTest::newRow("no layout there") << TestFolder::noFile << true << Answer::No << alphaWith({});
}

void TestMerge::otherLayoutAsked()
{
    QFETCH(QByteArray, otherLayout);
    QFETCH(bool, asked);
    QFETCH(Answer, answer);
    QFETCH(QByteArray, after);
    Program program;
    program.write(QStringLiteral("edit.dat"), layout);
    program.write(alphaFile, alphaWith({}));
    program.start();
    TestFolder other;
    if (otherLayout != TestFolder::noFile)
        other.write(QStringLiteral("edit.dat"), otherLayout);
    other.write(alphaFile, "#rup\r\n");
    // Queued before mergeFolder() adds its own answers, and only for rows in which the question
    // comes.
    if (asked)
        program.dialogs.answerQuestion(answer);

    mergeFolder(program, other);

    const QString question = QStringLiteral("The other folder's edit.dat differs from this one's: its check boxes "
                                            "may mean other abilities. Merge anyway?");
    // Entry 0 is the folder dialog. The question has to follow it directly, before the first
    // progress, so that No ends the merge with nothing read or planned.
    QCOMPARE(program.dialogs.shown.at(1).kind,
             asked ? ScriptedDialogs::Kind::Question : ScriptedDialogs::Kind::Progress);
    if (asked) {
        QCOMPARE(program.dialogs.shown.at(1).text, question);
        // No is the default, so a key pressed in haste does not merge.
        QCOMPARE(program.dialogs.questionDefaults, QList<Answer>{Answer::No});
    }
    // The comparison and the "or" bind tighter than "?", so one preview is expected when nothing
    // was asked or the answer was Yes.
    QCOMPARE(program.dialogs.previews.size(), !asked || answer == Answer::Yes ? 1 : 0);
    QCOMPARE(program.read(alphaFile), after);
}

void TestMerge::ownFolderRefused()
{
    Program program;
    program.write(QStringLiteral("edit.dat"), layout);
    program.write(alphaFile, alphaWith({}));
    program.start();
    // Queues the folder alone: the refusal comes before a preview, so no answer to one is needed.
    program.dialogs.answerFolder(program.path());

    program.trigger(QStringLiteral("mergeFolder"));

    QCOMPARE(program.dialogs.messages(),
             QStringList{program.path()
                         + QLatin1String(" is the program's own folder; choose the folder of another copy")});
    QCOMPARE(program.dialogs.previews.size(), 0);
}

// The other's team file replaced by a larger one at any moment of its reading (a copy there still writing, a link
// swapped in) is refused as too large, never read whole.
void TestMerge::otherFileGrownWhileRead()
{
    const QString tooLarge = QStringLiteral("delta: skipped, delta.rob is too large to show (3 MiB; at most 1 MiB)");
    bool refused = false;
    // Round n swaps the file at the n-th look the program takes at that name, so the rounds walk
    // through each moment between two looks. The program and both folders are made anew per round
    // because a swap leaves a link behind.
    for (int looks = 1;; ++looks) {
        // Ends the loop with a message should the number of looks grow with the rounds.
        QVERIFY2(looks < 100, "the merge never stops looking at the file");
        Program program;
        startWithAlpha(program);
        TestFolder other;
        other.write(QStringLiteral("edit.dat"), layout);
        other.write(QStringLiteral("teams.lst"), "delta\r\n");
        other.write(QStringLiteral("delta.rob"), alphaWith({"#rdown"}));
        const QString large = other.parentPath() + QStringLiteral("/large.rob");
        QFile file(large);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Three times the 1 MiB bound, so its size alone is enough to refuse it.
        file.write(QByteArray(3 * 1024 * 1024, '-'));
        file.close();

        FileSystemShim::swapInLink("delta.rob", QFile::encodeName(large).constData(), looks);
        // Declined at the preview: this concerns the reading, and a write would add looks of its
        // own.
        mergeFolder(program, other, false);
        // Asked before cancelSwap(), which clears the shim for the next round.
        const bool swapped = FileSystemShim::linkSwappedIn();
        FileSystemShim::cancelSwap();

        // The merge finished with fewer looks than this round waits for, so the moments are used
        // up.
        if (!swapped)
            break;
        const QString line = previewLines(program).value(0);
        // Swapped in here, or there after the read.
        if (line == QLatin1String("delta: skipped, delta.rob is a link; the program writes only its own files")
            || line == QLatin1String("delta: new team"))
            continue;
        QCOMPARE(line, tooLarge);
        refused = true;
    }
    // If each round had ended in one of the accepted outcomes above, no swap would have hit the
    // reading and the loop would prove nothing.
    QVERIFY(refused);
}

// Teams new here, pictures copied, edits taken: the other folder keeps every byte, name and time.
void TestMerge::otherFolderOnlyRead()
{
    Program program;
    program.write(QStringLiteral("edit.dat"), layout);
    program.write(alphaFile, alphaWith({}, "@", {"-old"}, "$"));
    program.start();
    TestFolder other;
    other.write(QStringLiteral("edit.dat"), layout);
    other.write(QStringLiteral("teams.bak"), "alpha\r\ndelta\r\n");
    other.write(alphaFile, alphaWith({"!rup"}, "@robot.jpg", {"-x"}, "$Alex"));
    other.write(QStringLiteral("delta.rob"), alphaWith({"#rup"}, "@robot.jpg"));
    other.write(QStringLiteral("robot.jpg"), robot);
    const QStringList before = identities(other);
    // Takes in what lies around the other folder too, so a file left beside it would show.
    const QStringList outside = other.outsideSnapshot();

    mergeFolder(program, other);

    // Both teams name robot.jpg. It is copied once and both records point to it; the second team
    // does not get a robot-2.jpg.
    QCOMPARE(previewLines(program),
             (QStringList{"alpha: marks Climbs, notes +1, Driver: Alex, picture robot.jpg",
                          "delta: new team, picture robot.jpg"}));
    QCOMPARE(program.read(alphaFile), alphaWith({"!rup"}, "@robot.jpg", {"-old", "-x"}, "$Alex"));
    QCOMPARE(program.read(QStringLiteral("delta.rob")), alphaWith({"#rup"}, "@robot.jpg"));
    QCOMPARE(program.read(QStringLiteral("robot.jpg")), robot);
    QCOMPARE(program.rows(), (QStringList{"alpha", "delta"}));
    QCOMPARE(identities(other), before);
    QCOMPARE(other.outsideSnapshot(), outside);
}

void TestMerge::openWindowShownAgain()
{
    Program program;
    startWithAlpha(program);
    TeamWindow *window = program.open(QStringLiteral("alpha"));
    QVERIFY(window);

    mergeText(program, crlfLines({"$alpha", "!rdown", "-x"}));

    const TeamPanel *panel = panelsOf(*window).constFirst();
    // A mark shows as a checked box in bold, a tick as a checked box alone, so both are needed to
    // tell that "!rdown" arrived.
    QVERIFY(checkBoxOf(*panel, 1)->isChecked());
    QVERIFY(checkBoxOf(*panel, 1)->font().bold());
    QCOMPARE(memoOf(*panel)->toPlainText(), QStringLiteral("-old\n-x"));
    QVERIFY(!window->isModified());
    // Saving the window writes what the merge wrote, not what the window showed before.
    program.dialogs.clear();
    // A window still holding its old state would write alpha's record without the mark and the new
    // note, and so undo the merge.
    actionOf(*window, QStringLiteral("save"))->trigger();
    QCOMPARE(program.read(alphaFile), alphaWith({"!rdown"}, "@", {"-old", "-x"}));
}

void TestMerge::teamTableFollows_data() { addBothMerges(); }

// The Team Table shows what a merge wrote as soon as it is written, as it shows a team window's save.
void TestMerge::teamTableFollows()
{
    QFETCH(bool, folder);
    Program program;
    startWithAlpha(program);
    // Opened before the merge, so the rows checked below come from an update and not from a first
    // fill.
    program.trigger(QStringLiteral("showTeamTable"));
    const QTableView *table = teamTableView();
    QVERIFY(table);
    // Row 0 is alpha. The empty cell shows that the check mark found later was put there by the
    // merge.
    QCOMPARE(table->model()->index(0, 2).data().toString(), QString());

    if (folder) {
        TestFolder other;
        other.write(QStringLiteral("edit.dat"), layout);
        other.write(QStringLiteral("teams.lst"), "alpha\r\nbravo\r\n");
        other.write(alphaFile, alphaWith({"#rdown"}));
        other.write(QStringLiteral("bravo.rob"), alphaWith({"#rdown"}));
        mergeFolder(program, other);
    } else {
        mergeText(program, crlfLines({"$alpha", "#rdown", "$bravo", "#rdown"}));
    }

    // Column 2 is Defends: ticked in both, bravo a new row.
    QCOMPARE(table->model()->rowCount(), 2);
    QCOMPARE(table->model()->index(0, 2).data().toString(), QStringLiteral("\u2713"));
    QCOMPARE(table->model()->index(1, 0).data().toString(), QStringLiteral("bravo"));
    QCOMPARE(table->model()->index(1, 2).data().toString(), QStringLiteral("\u2713"));
}

void TestMerge::unsavedWindowSkipped()
{
    Program program;
    program.write(QStringLiteral("edit.dat"), layout);
    program.write(QStringLiteral("teams.bak"), "alpha\r\nbravo\r\n");
    program.write(alphaFile, alphaWith({}));
    program.write(QStringLiteral("bravo.rob"), alphaWith({}));
    program.start();
    TeamWindow *window = program.open(QStringLiteral("alpha"));
    QVERIFY(window);
    // bravo beside alpha, unchanged, shown again.
    window->addTeam(QStringLiteral("bravo"));
    // Ticks Shoots without saving, which makes alpha's panel modified while bravo's in the same
    // window is not. Skipping goes by panel: bravo is merged although its window holds unsaved
    // changes.
    checkBoxOf(*panelsOf(*window).constFirst(), 2)->setChecked(true);

    mergeText(program, crlfLines({"$alpha", "#rup", "$bravo", "#rup"}));

    const QString skipped = QStringLiteral("alpha: skipped, it is open in a team window with changes not saved");
    QCOMPARE(previewLines(program), (QStringList{skipped, "bravo: ticks Climbs"}));
    QCOMPARE(program.dialogs.messages(),
             QStringList{"1 team merged from input.txt: 0 new, 1 changed, 0 unchanged\n" + skipped});
    QCOMPARE(program.read(alphaFile), alphaWith({}));
    QCOMPARE(program.read(QStringLiteral("bravo.rob")), alphaWith({"#rup"}));
    // The panels come in the order the teams were added, alpha first. alpha keeps the unsaved tick
    // and does not show the merged one; bravo shows the merged file and counts as unmodified.
    const QList<TeamPanel *> panels = panelsOf(*window);
    QVERIFY(checkBoxOf(*panels.at(0), 2)->isChecked());
    QVERIFY(!checkBoxOf(*panels.at(0), 0)->isChecked());
    QVERIFY(checkBoxOf(*panels.at(1), 0)->isChecked());
    QVERIFY(panels.at(0)->isModified());
    QVERIFY(!panels.at(1)->isModified());
}

void TestMerge::windowOfAnotherLetterCase_data()
{
    QTest::addColumn<bool>("modified");
    QTest::newRow("changes not saved") << true;
    QTest::newRow("no change") << false;
}

// A team named in another letter case whose file is the one a window shows ("ALPHA", alpha.rob): the window's
// changes are kept as for its own name, a window without changes shows the merged file, and no second row comes.
void TestMerge::windowOfAnotherLetterCase()
{
    QFETCH(bool, modified);
    Program program;
    startWithAlpha(program);
    TeamWindow *window = program.open(QStringLiteral("alpha"));
    QVERIFY(window);
    // This pointer is used again after the merge, so the test also relies on the window refilling
    // its panel and not replacing it.
    const TeamPanel *panel = panelsOf(*window).constFirst();
    if (modified)
        checkBoxOf(*panel, 2)->setChecked(true);

    mergeText(program, crlfLines({"$ALPHA", "#rdown"}));

    if (modified) {
        QCOMPARE(previewLines(program),
                 QStringList{"ALPHA: skipped, it is open in a team window with changes not saved"});
        QCOMPARE(program.read(alphaFile), alphaWith({}));
        QVERIFY(panel->isModified());
    } else {
        // Read under the small-letter name: the merge for "ALPHA" has to write into the file that
        // exists and not create ALPHA.rob beside it.
        QCOMPARE(program.read(alphaFile), alphaWith({"#rdown"}));
        QVERIFY(checkBoxOf(*panel, 1)->isChecked());
        QVERIFY(!window->isModified());
    }
    // Listed once, by its file's name.
    QCOMPARE(program.rows(), QStringList{"alpha"});
}

// A picture of the other folder that cannot be read skips its team, named as the other's, and copies nothing.
void TestMerge::unreadablePictureSkipped()
{
    Program program;
    // The merge below runs as another user, who must be able to read and write this folder;
    // otherwise the refusals could come from here and not from the pictures.
    openToEveryone(program);
    program.write(QStringLiteral("edit.dat"), layout);
    program.write(QStringLiteral("teams.bak"), "alpha\r\nbravo\r\n");
    program.write(alphaFile, alphaWith({}));
    program.write(QStringLiteral("bravo.rob"), alphaWith({}));
    // Of robot.jpg's size, so that the two are compared.
    program.write(QStringLiteral("robot2.jpg"), robot);
    program.start();
    TestFolder other;
    other.write(QStringLiteral("edit.dat"), layout);
    // The three teams reach the picture in different ways: alpha copies for an existing record,
    // bravo compares with the file of equal name and size here, charlie copies for a new team.
    other.write(QStringLiteral("teams.lst"), "alpha\r\nbravo\r\ncharlie\r\n");
    other.write(alphaFile, alphaWith({"#rdown"}, "@robot.jpg"));
    other.write(QStringLiteral("bravo.rob"), alphaWith({"#rdown"}, "@robot2.jpg"));
    other.write(QStringLiteral("charlie.rob"), alphaWith({"#rdown"}, "@robot.jpg"));
    other.write(QStringLiteral("robot.jpg"), robot);
    other.write(QStringLiteral("robot2.jpg"), robot);
    // Root's groups stay with the unprivileged user: readable by the group, as by others.
    const auto readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    // The pictures lose their read permission and the other files stay readable, so planning gets
    // as far as the picture.
    for (const QString &name : other.files())
        QFile::setPermissions(other.filePath(name),
                              name.endsWith(QLatin1String(".jpg")) ? QFile::WriteOwner : readable);
    // A folder needs the execute permission to be entered, here on the other folder and its parent
    // alike.
    QFile::setPermissions(other.parentPath(), readable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    QFile::setPermissions(other.path(), readable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    {
        // Root reads files whatever their permissions, so the merge runs with fewer rights. The
        // block gives them back before the checks.
        Unprivileged user;
        mergeFolder(program, other);
    }

    const QString unreadable =
        QStringLiteral("skipped, its picture %1 in the other folder could not be read (File access denied)");
    QCOMPARE(previewLines(program),
             (QStringList{"alpha: " + unreadable.arg("robot.jpg"), "bravo: " + unreadable.arg("robot2.jpg"),
                          "charlie: " + unreadable.arg("robot.jpg")}));
    QCOMPARE(program.read(alphaFile), alphaWith({}));
    QCOMPARE(program.read(QStringLiteral("bravo.rob")), alphaWith({}));
    QVERIFY(!program.exists(QStringLiteral("charlie.rob")));
    QVERIFY(!program.exists(QStringLiteral("robot.jpg")));
}

// A team whose file here cannot be merged is skipped with the reason, in the preview and after.
void TestMerge::skippedTeams()
{
    Program program;
    program.write(QStringLiteral("edit.dat"), layout);
    program.write(QStringLiteral("bravo.rob"), alphaWith({}));
    // Writing through this link would change bravo.rob under alpha's name, so alpha is refused
    // while bravo, reached by its own name, merges.
    QVERIFY(QFile::link(program.filePath(QStringLiteral("bravo.rob")), program.filePath(alphaFile)));
    program.write(QStringLiteral("charlie.rob"), QByteArray(65 * 1024 * 1024, '-'));
    // A folder in the place of a team file exists but cannot be read as one, which brings the
    // system's own reason into the message.
    QVERIFY(QDir(program.path()).mkdir(QStringLiteral("echo.rob")));
    program.start();

    // delta's one line, with its line end, is 65 MiB.
    mergeText(program,
              crlfLines({"$alpha", "#rup", "$charlie", "#rup", "$bravo", "#rup", "$delta",
                         "-" + QByteArray(65 * 1024 * 1024 - 3, 'x'), "$echo", "#rup"}));

    // The lines keep the input's order, with charlie before bravo.
    QCOMPARE(previewLines(program),
             (QStringList{"alpha: skipped, alpha.rob is a link; the program writes only its own files",
                          "charlie: skipped, charlie.rob is too large to show (65 MiB; at most 1 MiB)",
                          "bravo: ticks Climbs",
                          "delta: skipped, its lines in the input are too large to merge (65 MiB; at most 1 MiB)",
                          "echo: skipped, File access denied"}));
    QVERIFY(!program.exists(QStringLiteral("delta.rob")));
    QVERIFY(QFileInfo(program.filePath(alphaFile)).isSymLink());
    // The list starts empty and takes in bravo alone; a skipped team is not listed, even one whose
    // file exists here.
    QCOMPARE(program.rows(), QStringList{"bravo"});
}

void TestMerge::fullDiskStopsAtATeam()
{
    Program program;
    program.write(QStringLiteral("edit.dat"), layout);
    program.write(alphaFile, alphaWith({}));
    program.write(QStringLiteral("bravo.rob"), alphaWith({}));
    program.write(QStringLiteral("charlie.rob"), alphaWith({}));
    program.start();
    QList<QByteArray> input{"$alpha", "#rup", "$bravo"};
    // These lines come to about 144,000 bytes, far above the 20,000 allowed below and far below
    // the 1 MiB bound, so it is the write that fails and not the plan.
    for (int k = 0; k < 5000; ++k)
        input.append("-note " + QByteArray::number(k) + " of a long report");
    input += {"$charlie", "#rup"};
    // Written before the limit applies, as the input itself is larger than 20,000 bytes.
    program.write(QStringLiteral("input.txt"), crlfLines(input));
    program.dialogs.answerInput(QStringLiteral("input.txt"));
    program.dialogs.answerMerge(true);
    {
        // Holds for this block. alpha's record has well under 100 bytes and fits; bravo's is the
        // first that does not.
        const FileSizeLimit full{20000};
        program.trigger(QStringLiteral("mergeText"));
    }

    // A full disk would fail the following teams as well, so the merge stops there. Failures that
    // concern one name are skipped instead, as in unwritableTeamsSkipped(). alpha, written before,
    // stays merged and is counted.
    QCOMPARE(program.dialogs.messages(),
             QStringList{"Disk full: bravo.rob could not be written, so the merge stopped at team bravo\n"
                         "1 team merged from input.txt: 0 new, 1 changed, 0 unchanged"});
    QCOMPARE(program.read(alphaFile), alphaWith({"#rup"}));
    QCOMPARE(program.read(QStringLiteral("bravo.rob")), alphaWith({}));
    // charlie's small record would have fitted, so its old bytes show that the merge stopped and
    // did not go on to it.
    QCOMPARE(program.read(QStringLiteral("charlie.rob")), alphaWith({}));
    QStringList files = program.files();
    files.removeAll(QStringLiteral("teams.bak"));
    files.removeAll(QStringLiteral("teams.chg"));
    // A temporary file left by the broken write would be an extra name here.
    QCOMPARE(files, (QStringList{alphaFile, "bravo.rob", "charlie.rob", "edit.dat", "input.txt"}));
    QCOMPARE(program.rows(), QStringList{"alpha"});
}

void TestMerge::unwritableTeamsSkipped_data()
{
    QTest::addColumn<bool>("folder");
    // The team whose file cannot be written, and whether it has one here.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("hasFile");
    // The refusals switched on for the merge itself. With 0 the file system's own limit has to
    // refuse the name.
    QTest::addColumn<unsigned>("refusals");
    QTest::addColumn<QString>("failure");

    // Linux file systems commonly allow 255 bytes in a name, so 300 letters fail with error 36,
    // name too long.
    const QString longName(300, u'n');
    const QString refused = QStringLiteral("what?");
    // Has the shim refuse names that FAT does not take, such as one with a question mark; this
    // comes back as error 22, invalid argument.
    const unsigned fat = FileSystemShim::FatNames;
    QTest::newRow("Merge Text, a new team's name too long") << false << longName << false << 0u << "I/O error 36";
    QTest::newRow("Merge Text, a new team's name refused") << false << refused << false << fat << "I/O error 22";
    QTest::newRow("Merge Text, a team file not replaced") << false << refused << true << fat << "I/O error 22";
    QTest::newRow("Merge Folder, a new team's name refused") << true << refused << false << fat << "I/O error 22";
    QTest::newRow("Merge Folder, a team file not replaced") << true << refused << true << fat << "I/O error 22";
}

// A team whose file cannot be written is skipped and named; the teams around it are merged.
void TestMerge::unwritableTeamsSkipped()
{
    QFETCH(bool, folder);
    QFETCH(QString, name);
    QFETCH(bool, hasFile);
    QFETCH(unsigned, refusals);
    QFETCH(QString, failure);
    Program program;
    program.write(QStringLiteral("edit.dat"), layout);
    program.write(QStringLiteral("teams.bak"), "alpha\r\nbravo\r\n");
    program.write(alphaFile, alphaWith({}));
    program.write(QStringLiteral("bravo.rob"), alphaWith({}));
    // Created while names are not yet refused, so that the row meets a file that can be read but
    // not replaced.
    if (hasFile)
        program.write(name + QLatin1String(".rob"), alphaWith({}));
    TestFolder other;
    other.write(QStringLiteral("edit.dat"), layout);
    // The empty last entry gives the list a line end after bravo.
    other.write(QStringLiteral("teams.lst"), Cp1252::encode(QStringList{"alpha", name, "bravo", ""}.join("\r\n")));
    for (const QString &team : {QStringLiteral("alpha"), name, QStringLiteral("bravo")}) {
        // The 300-letter name cannot be created in this folder either. It is used by a Merge Text
        // row, which does not read the folder.
        if (team.size() < 200)
            other.write(team + QLatin1String(".rob"), alphaWith({"#rup"}));
    }
    program.write(QStringLiteral("input.txt"),
                  crlfLines({"$alpha", "#rup", "$" + Cp1252::encode(name), "#rup", "$bravo", "#rup"}));
    const QStringList filesBefore = program.files();
    program.start();
    program.dialogs.answerMerge(true);
    if (folder)
        program.dialogs.answerFolder(other.path());
    else
        program.dialogs.answerInput(QStringLiteral("input.txt"));

    // Switched on around the trigger alone, so that setting up the files and reading the results
    // are not refused.
    FileSystemShim::refuse(refusals);
    program.trigger(folder ? QStringLiteral("mergeFolder") : QStringLiteral("mergeText"));
    FileSystemShim::refuse(0);

    const QString source = folder ? QDir::toNativeSeparators(other.path()) : QStringLiteral("input.txt");
    // The three values go in with one arg() call, so a percent sign in the path or the name is not
    // taken for a place marker. The failed team is in neither the 2 nor the counts, though the
    // plan had it as new or changed.
    QCOMPARE(program.dialogs.messages(),
             QStringList{QStringLiteral("2 teams merged from %1: 0 new, 2 changed, 0 unchanged\n%2: skipped, %3")
                             .arg(source, name, failure)});
    QCOMPARE(program.read(alphaFile), alphaWith({"#rup"}));
    QCOMPARE(program.read(QStringLiteral("bravo.rob")), alphaWith({"#rup"}));
    // A failed replacement leaves the old record whole.
    if (hasFile)
        QCOMPARE(program.read(name + QLatin1String(".rob")), alphaWith({}));
    // Nothing half-written is left, and the team is not listed.
    QStringList files = program.files();
    files.removeAll(QStringLiteral("teams.chg"));
    QCOMPARE(files, filesBefore);
    QCOMPARE(program.rows(), (QStringList{"alpha", "bravo"}));
}

void TestMerge::neverLargerThanShown_data()
{
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QByteArray>("layoutFile");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("there");
    // The file the merge would write; written only when it is at most the bound.
    QTest::addColumn<QByteArray>("merged");

    constexpr qsizetype bound = 1024 * 1024;
    const QByteArray noMemo = layoutOf({"checkbox:Climbs", "image", "edit:Driver", "edit:Score"});
    // alpha's notes "-xxx...", of a length that makes the merged file bound + over bytes.
    const auto filled = [&](qsizetype over, const QByteArray &layoutFile, const QList<QByteArray> &added,
                            const QList<QByteArray> &kept = {}) {
        // Decides where the notes stand in the file: in the notes block with a memo, among the
        // kept lines behind the edits without one.
        const bool memo = layoutFile == layout;
        const auto file = [&](qsizetype n, const QList<QByteArray> &more) {
            QList<QByteArray> notes{"-" + QByteArray(n, 'x')};
            return memo ? alphaWith({}, "@", notes + more, "$Sam", kept)
                        : alphaWith({}, "@", {}, "$Sam", kept + notes + more);
        };
        // The file with no filler has a fixed size and each "x" adds one byte, so this n brings
        // the merged file to exactly bound + over. If the fixed part were 60 bytes, n would be
        // 1,048,516 for the bound itself.
        const qsizetype n = bound + over - file(0, added).size();
        return std::pair{file(n, {}), file(n, added)};
    };
    // Both sides of the limit: 1,048,576 bytes may be written, 1,048,577 may not.
    for (const qsizetype over : {0, 1}) {
        const char *at = over == 0 ? "at the bound" : "a byte over";
        auto [before, merged] = filled(over, layout, {"-new"});
        QTest::newRow(qPrintable(QStringLiteral("notes added, %1").arg(at)))
            << false << layout << before << crlfLines({"$alpha", "-new"}) << merged;
        std::tie(before, merged) = filled(over, noMemo, {"-new"});
        QTest::newRow(qPrintable(QStringLiteral("notes kept without a memo, %1").arg(at)))
            << false << noMemo << before << crlfLines({"$alpha", "-new"}) << merged;
        std::tie(before, merged) = filled(over, layout, {}, {"#limbo"});
        // filled() puts the kept line into both files. It is taken out of the first, so that the
        // merge is what adds it and reaches the size.
        before.replace("#limbo\r\n", "");
        QTest::newRow(qPrintable(QStringLiteral("an ability kept, %1").arg(at)))
            << false << layout << before << crlfLines({"$alpha", "#limbo"}) << merged;
        std::tie(before, merged) = filled(over, layout, {"-Driver (other scout): Alex"});
        QTest::newRow(qPrintable(QStringLiteral("the other's text kept in the notes, %1").arg(at)))
            << true << layout << before << alphaWith({}, "@", {}, "$Alex") << merged;
    }
    // A new team's lines, each ended with LF there, end with CR LF here.
    const QByteArray lines = "-" + QByteArray(bound / 2, 'x') + "\n-" + QByteArray(bound / 2 - 5, 'y') + "\n";
    // The lines have 1,048,575 bytes as they lie there, which is within the bound. Two line ends
    // grow by a byte each, so the file to write has 1,048,577 and is refused: the size that counts
    // is the one written.
    QTest::newRow("a new team's file with its line ends")
        << true << layout << TestFolder::noFile << lines << QByteArray(lines).replace("\n", "\r\n");
}

// No merge writes a file a window would refuse to show: such a team is named in the preview and left as it is.
void TestMerge::neverLargerThanShown()
{
    QFETCH(bool, folder);
    QFETCH(QByteArray, layoutFile);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, there);
    QFETCH(QByteArray, merged);
    Program program;
    program.write(QStringLiteral("edit.dat"), layoutFile);
    if (before != TestFolder::noFile)
        program.write(alphaFile, before);
    program.start();
    TestFolder other;
    other.write(QStringLiteral("edit.dat"), layoutFile);
    // In the text rows this holds the input's lines and is not read.
    other.write(alphaFile, there);
    if (folder)
        mergeFolder(program, other);
    else
        mergeText(program, there);

    // Worked out from the expected bytes, so one function serves the rows on both sides of the
    // limit.
    const bool fits = merged.size() <= 1024 * 1024;
    const QString line = previewLines(program).value(0);
    if (fits)
        QVERIFY2(!line.contains(QLatin1String("skipped")), qPrintable(line));
    else
        QCOMPARE(line,
                 QStringLiteral("alpha: skipped, its merged file would be too large to show (2 MiB; at most 1 MiB)"));
    // For the new team before is noFile, so this also checks that no file was made.
    QCOMPARE(program.read(alphaFile), fits ? merged : before);
}

void TestMerge::changedWhilePreviewShows_data() { addBothMerges(); }

// Another program writes alpha's file while the preview shows: the merge keeps what it wrote.
void TestMerge::changedWhilePreviewShows()
{
    QFETCH(bool, folder);
    Program program;
    startWithAlpha(program);
    TestFolder other;
    other.write(QStringLiteral("edit.dat"), layout);
    other.write(alphaFile, alphaWith({"#rup"}, "@", {"-old", "-there"}));
    // Runs after the plan is made and before the answer, so what was read for the preview is out
    // of date when writing starts.
    program.dialogs.whilePreviewShows = [&] {
        program.write(alphaFile, alphaWith({"!bigball"}, "@", {"-old", "-written meanwhile"}));
    };
    if (folder)
        mergeFolder(program, other);
    else
        mergeText(program, crlfLines({"$alpha", "#rup", "-there"}));

    QCOMPARE(previewLines(program), QStringList{"alpha: ticks Climbs, notes +1"});
    // The preview's additions are applied to the file as it is now: Shoots and the note written
    // meanwhile stay, Climbs and "-there" join them. Writing the record as planned would have lost
    // the first two.
    QCOMPARE(program.read(alphaFile), alphaWith({"#rup", "!bigball"}, "@", {"-old", "-written meanwhile", "-there"}));
}

// A line far longer than any team file is passed over without being held; the teams around it merge.
void TestMerge::pictureNameTakenWhilePreviewShows_data()
{
    // Holds the file's name; the team's name for the list is this less its last four characters.
    QTest::addColumn<QString>("team");
    QTest::newRow("a team with a file here") << alphaFile;
    QTest::newRow("a new team") << QStringLiteral("delta.rob");
}

// Another program puts a file under the picture's name while the preview shows: the picture takes the next name.
void TestMerge::pictureNameTakenWhilePreviewShows()
{
    QFETCH(QString, team);
    Program program;
    startWithAlpha(program);
    TestFolder other;
    other.write(QStringLiteral("edit.dat"), layout);
    other.write(QStringLiteral("teams.lst"), Cp1252::encode(team.chopped(4)) + "\r\n");
    other.write(team, alphaWith({"#rdown"}, "@robot.jpg"));
    other.write(QStringLiteral("robot.jpg"), robot);
    // At planning time robot.jpg was free, so the plan was to copy under that name. A copy that
    // trusted the plan would overwrite this file.
    program.dialogs.whilePreviewShows = [&] { program.write(QStringLiteral("robot.jpg"), otherRobot); };

    mergeFolder(program, other);

    const bool isNew = team != alphaFile;
    QCOMPARE(program.dialogs.messages(),
             QStringList{QStringLiteral("1 team merged from %1: %2 new, %3 changed, 0 unchanged")
                             .arg(QDir::toNativeSeparators(other.path()))
                             .arg(isNew ? 1 : 0)
                             .arg(isNew ? 0 : 1)});
    // The record has to name the file as it was really copied, so the free name is settled before
    // the record is written.
    QCOMPARE(program.read(team), alphaWith({"#rdown"}, "@robot-2.jpg"));
    QCOMPARE(program.read(QStringLiteral("robot.jpg")), otherRobot);
    QCOMPARE(program.read(QStringLiteral("robot-2.jpg")), robot);
}

void TestMerge::longLinesPassedOver()
{
    Program program;
    program.write(QStringLiteral("edit.dat"), layout);
    program.write(alphaFile, alphaWith({}));
    program.start();
    // Three times the bound and 17 bytes, so the line cannot be part of a team file the program
    // would show.
    const QByteArray longLine(3 * 1024 * 1024 + 17, 'z');

    // A long line that a text merge does not use, like the edit line in alpha's first part and the
    // plain one in its second, costs the team nothing. bravo's is a note and would have to be
    // written, so bravo is skipped.
    mergeText(program,
              crlfLines({"$alpha", "#rup", "%" + longLine, "-a", "$bravo", "-" + longLine, "$charlie", "#rup",
                         "$" + longLine, "#rup", "$alpha", "!rdown", longLine, "-b"}));

    // The input names a fourth team by the long line; its entry is not compared. bravo's note is 3
    // MiB and 20 bytes with sign and line end, shown as 4 MiB.
    QCOMPARE(previewLines(program).mid(0, 3),
             (QStringList{"alpha: ticks Climbs, marks Defends, notes +2",
                          "bravo: skipped, its lines in the input are too large to merge (4 MiB; at most 1 MiB)",
                          "charlie: new team"}));
    QCOMPARE(program.read(alphaFile), alphaWith({"#rup", "!rdown"}, "@", {"-old", "-a", "-b"}));
    QCOMPARE(program.read(QStringLiteral("charlie.rob")), crlfLines({"#rup"}));
}

void TestMerge::mergingTwiceChangesNothing_data()
{
    QTest::addColumn<QByteArray>("input");
    for (const QString &path : importCorpus())
        QTest::newRow(qPrintable(QFileInfo(path).fileName())) << fileBytes(path);
    QTest::newRow("teams twice, notes repeated") << crlfLines(
        {"$alpha", "-a", "-a", "#rup", "$bravo", "!limbo", "$alpha", "-b", "!rup", "-a", "#limbo", "-", "$bravo", "-"});
    // Bytes with no meaning in a character set must come back from the file as they went in, in a
    // note, an ability and a team's name, or the second merge would not recognise them.
    QTest::newRow("every byte") << crlfLines(
        {"$alpha", "-" + allBytesButLineEnds(), "#\x80\xff", "$\xe9quipe", "-\x81"});
    // CR LF, CR alone and LF alone each end a line, and the last one has no end at all.
    QTest::newRow("mixed line ends, last line unended") << QByteArray("$alpha\r\n#rup\r-fast\n%x\r\n$bravo\r!limbo");
}

// Whatever the input, a second merge of it finds nothing to change and rewrites nothing.
void TestMerge::mergingTwiceChangesNothing()
{
    QFETCH(QByteArray, input);
    // Notes are kept in different places with and without a memo, and a repeated note has to be
    // found in both.
    for (const bool memo : {true, false}) {
        Program program;
        program.write(QStringLiteral("edit.dat"),
                      memo ? layout : layoutOf({"checkbox:Climbs", "image", "edit:Driver"}));
        // Some of the inputs' notes are here already, so the first merge has lines to leave out as
        // well as lines to add.
        program.write(alphaFile, alphaWith({"#rdown"}, "@", {"-a", "-fast"}));
        program.write(QStringLiteral("one.rob"), "!rup\r\n-b\r\n");
        program.write(QStringLiteral("input.txt"), input);
        program.start();
        mergeInput(program);
        const QStringList once = identities(program);

        mergeInput(program);

        QCOMPARE(program.dialogs.previews.size(), 2);
        // A team skipped the first time may be skipped again, but none may be new or changed.
        for (const QString &line : program.dialogs.previews.constLast().lines)
            QVERIFY2(line.endsWith(QLatin1String(": no change")) || line.contains(QLatin1String(": skipped, ")),
                     qPrintable(line));
        // Covers the list's files as well: naming teams that are listed already records no change.
        QCOMPARE(identities(program), once);
    }
}

void TestMerge::ownExportChangesNothing_data()
{
    QTest::addColumn<QByteArray>("alpha");
    QTest::addColumn<QByteArray>("layoutFile");
    // The repeated and the empty note have to survive in the record without the merge taking them
    // for something to add.
    QTest::newRow("as the program saves") << alphaWith({"!rup", "#bigball"}, "@", {"-a", "-", "-a"}) << layout;
    // With a single check box and no memo, nearly all lines are ones the layout cannot show, and
    // the export still has to carry them in a form the merge recognises.
    QTest::newRow("abilities and notes the layout cannot show")
        << crlfLines({"#rup", "!limbo", "#limbo", "-x", "-x", "#nothing", "-"}) << layoutOf({"checkbox:Climbs"});
    // One ability three times, ticked and marked, with LF ends: the merge has to see the same
    // result in the file and in its export, and leave the bytes as they are.
    QTest::newRow("marks as written by hand") << QByteArray("#rup\n!rup\n#rup extra\n-\x80") << layout;
}

void TestMerge::ownExportChangesNothing()
{
    QFETCH(QByteArray, alpha);
    QFETCH(QByteArray, layoutFile);
    Program program;
    program.write(QStringLiteral("edit.dat"), layoutFile);
    program.write(QStringLiteral("teams.bak"), "alpha\r\nbravo\r\n");
    program.write(alphaFile, alpha);
    program.write(QStringLiteral("bravo.rob"), alphaWith({}));
    program.start();
    program.dialogs.answerInput(QStringLiteral("all.txt"));
    program.trigger(QStringLiteral("exportText"));
    program.dialogs.clear();
    // Taken after the export, so all.txt belongs to the state that must not change.
    const QStringList before = identities(program);

    program.dialogs.answerInput(QStringLiteral("all.txt"));
    program.dialogs.answerMerge(true);
    // The text comes from these very records. A difference in how export and merge read a line
    // would show as a change.
    program.trigger(QStringLiteral("mergeText"));

    QCOMPARE(previewLines(program), (QStringList{"alpha: no change", "bravo: no change"}));
    QCOMPARE(identities(program), before);
}

void TestMerge::teamFilesMergedTwice_data()
{
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QByteArray>("layoutFile");
    const QByteArray shipped = fileBytes(QStringLiteral(DUDOZIVE_DATA_DIR "/edit.dat"));
    // Leaves the team files' notes, pictures and most abilities without a place to show them, so
    // they go through the kept lines.
    const QByteArray bare = layoutOf({"checkbox:Climbs", "edit:Driver"});
    QTest::newRow("Merge Text, the shipped layout") << false << shipped;
    QTest::newRow("Merge Text, no memo, no image") << false << bare;
    QTest::newRow("Merge Folder, the shipped layout") << true << shipped;
    QTest::newRow("Merge Folder, no memo, no image") << true << bare;
}

// Team k here holds one team file, there the next one: whatever they hold, a
// second merge finds nothing to change and rewrites nothing.
void TestMerge::teamFilesMergedTwice()
{
    QFETCH(bool, folder);
    QFETCH(QByteArray, layoutFile);
    const QList<QByteArray> files = goldenTeamFiles();
    // Without the golden files the loops would run over nothing and the checks would prove little.
    QVERIFY(files.size() > 50);
    Program program;
    TestFolder other;
    program.write(QStringLiteral("edit.dat"), layoutFile);
    other.write(QStringLiteral("edit.dat"), layoutFile);
    program.addShipped(QStringLiteral("bksub.jpg"));
    // Pictures the files name, there only.
    other.write(QStringLiteral("robot.jpg"), robot);
    other.write(QStringLiteral("robot.bmp"), otherRobot);
    QStringList rows;
    for (qsizetype k = 0; k < files.size(); ++k) {
        rows.append(QStringLiteral("t%1").arg(k));
        program.write(rows.constLast() + QLatin1String(".rob"), files.at(k));
        // Shifted by one and wrapping round: t0 holds file 0 here and file 1 there, and the last
        // team meets file 0. A different pair of records is merged for each team.
        other.write(rows.constLast() + QLatin1String(".rob"), files.at((k + 1) % files.size()));
    }
    // One more team there only.
    rows.append(QStringLiteral("new"));
    other.write(QStringLiteral("new.rob"), files.constFirst());
    ExportOutcome exported;
    // Writes the other folder's teams, "new" included, as one text. The Merge Text rows so merge
    // the same teams that the folder rows read directly.
    exportCombinedText(other.folder(), rows, program.filePath(QStringLiteral("input.txt")), exported);
    program.start();
    const auto merge = [&] {
        if (folder)
            mergeFolder(program, other);
        else
            mergeInput(program);
    };
    merge();
    // The one new team is "new". The count proves that the merge went through all the sources and
    // did not stop at a question.
    QVERIFY(program.dialogs.previews.constFirst().summary.startsWith(QLatin1String("1 new, ")));
    const QStringList once = identities(program);

    merge();

    QCOMPARE(program.dialogs.previews.size(), 2);
    const QString summary = program.dialogs.previews.constLast().summary;
    // Checks the start of the summary, since unchanged and skipped teams may follow in whatever
    // number the files give.
    QVERIFY2(summary.startsWith(QLatin1String("0 new, 0 changed, ")), qPrintable(summary));
    QCOMPARE(identities(program), once);
}

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// a class with Q_OBJECT defined in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(TestMerge)
#include "tst_app_merge.moc"

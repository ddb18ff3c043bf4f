/*
 * Feeds the program damaged, unreadable, oversized or odd team lists, layouts, team files and
 * pictures, and checks its messages, the rows or windows it shows and the bytes left on disk. In
 * the first three tests a row gives the file's bytes and its Fault; place() puts them in the
 * program's folder, and an Unprivileged scope surrounds just the step that reads them. Messages
 * are compared as whole lists there, so one message too many fails as well. init() and cleanup()
 * run around each row and bound the peak memory.
 */
#include "app/MainWindow.h"
#include "platform/FileServices.h"
#include "team/TeamPanel.h"
#include "teamwindow/TeamWindow.h"
#include "tests/support/Panels.h"
#include "tests/support/Program.h"
#include "tests/support/Testing.h"
#include "widgets/QtDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace {

// What is wrong with the file itself. None also covers files whose contents are damaged or too
// long: those bytes come from the test row, not from place().
enum class Fault { None, Folder, Unreadable, NamedPipe };
// How the program comes to read the pipe: through the "@" line of a team file, or as the file
// chosen in Add File.
enum class Way { PictureLine, AddFile };

// 10,485,760 bytes of plain ASCII, so turning them into a QString as Latin-1 loses nothing and
// gives one character for each byte.
const QByteArray tenMegabytes(10 * 1024 * 1024, 'w');

// The lines, line k grown with the filler until their file is size bytes long.
QList<QByteArray> grownTo(qint64 size, QList<QByteArray> lines, int k, const QByteArray &filler)
{
    // Line ends count too, two bytes a line. The seven-line check box layout used below takes 40
    // bytes, so its line k gets size - 40 bytes of filler.
    const qint64 missing = size - crlfLines(lines).size();
    // Whole fillers first, then the part that still fits: 12 missing bytes of "word " become "word
    // word wo". The file thus ends on the exact byte. The filler must not be empty, as its size is
    // the divisor.
    lines[k] += filler.repeated(missing / filler.size()) + filler.left(missing % filler.size());
    return lines;
}

// A team file or layout the program still shows, one line as long as the bound allows; and one byte more.
QList<QByteArray> atTheBound(const QList<QByteArray> &lines, int k, const QByteArray &filler = "w")
{
    return grownTo(FileServices::largestShownFile, lines, k, filler);
}

// The smallest file past the bound, so together with atTheBound() it pins the limit to the exact
// byte.
QList<QByteArray> overTheBound(const QList<QByteArray> &lines, int k)
{
    return grownTo(FileServices::largestShownFile + 1, lines, k, "w");
}

// Enough for a few copies of a 10 MB line, far less than a line held per character.
constexpr qint64 memoryBoundMiB = 1024;

// Each control is its kind, then left, top, width and height, then a text for all but the memo. A
// saved team follows the order of the controls: "#", "-", "$", "@". The edit's text "Team" is what
// a save writes as "$Team" when the team file had no "$" line.
const QByteArray layout =
    crlfLines({"320 200", "checkbox", "8",   "18",  "150", "17",   "Fast",  "memo", "8",  "40",  "150", "60",
               "edit",    "8",        "110", "150", "21",  "Team", "image", "170",  "18", "140", "100", "picture"});

// Puts the file in place with its fault: a folder or a named pipe of that name, or bytes nobody may read.
void place(const Program &program, const QString &name, const QByteArray &bytes, Fault fault)
{
    // The bytes are not used for a folder. The inner folder keeps the outer one from being empty,
    // so a plain rmdir cannot clear it away.
    if (fault == Fault::Folder) {
        QDir().mkpath(program.filePath(name) + QStringLiteral("/inside"));
        return;
    }
    if (fault == Fault::NamedPipe) {
        QCOMPARE(mkfifo(QFile::encodeName(program.filePath(name)).constData(), 0644), 0);
        return;
    }
    // Written first, since there is no mode to change before the file exists. Write permission for
    // the owner alone then bars reading, but not for a superuser's process, which is why the tests
    // read such files within an Unprivileged scope.
    program.write(name, bytes);
    if (fault == Fault::Unreadable)
        QFile::setPermissions(program.filePath(name), QFileDevice::WriteOwner);
}

// Sets mode 0755 on the folder and its parent. Reaching a file takes the execute right on each
// folder above it, so without this an Unprivileged step could fail at a folder instead of at the
// file with the fault.
void openToEveryone(const Program &program)
{
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    QFile::setPermissions(program.parentPath(), everyone);
    QFile::setPermissions(program.path(), everyone);
}

// The first slot's control, which every layout here makes check box 0.
QCheckBox *firstCheckBox(const TeamWindow *window) { return checkBoxOf(*panelsOf(*window).value(0), 0); }

// Gives a null string when the panel has no check box 0. The window must hold a panel, because
// firstCheckBox() dereferences the first one.
QString checkBoxCaption(const TeamWindow *window)
{
    const QCheckBox *box = firstCheckBox(window);
    return box ? box->text() : QString();
}

} // namespace

// Lets the enums be test columns for addColumn() and QFETCH. The macro specializes a Qt template,
// so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Way)

class TestBadFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void teamList_data();
    void teamList();
    void layoutFile_data();
    void layoutFile();
    void teamFile_data();
    void teamFile();
    void namedPipeRead_data();
    void namedPipeRead();
    void manyRecords_data();
    void manyRecords();
    void longMessageShown_data();
    void longMessageShown();
};

// QtTest calls this before each row, so a row is not charged with the peak of an earlier one.
void TestBadFiles::init() { resetPeakMemory(); }

void TestBadFiles::cleanup()
{
    // Runs after each row, so a row can fail here even when its messages were right. Sanitizers
    // use much memory of their own, which would make the bound meaningless.
    if (!sanitized())
        QVERIFY2(peakMemoryMiB() < memoryBoundMiB, qPrintable(QStringLiteral("%1 MiB").arg(peakMemoryMiB())));
}

void TestBadFiles::teamList_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Fault>("fault");
    // Expected in sorted order, not in the order of the file.
    QTest::addColumn<QStringList>("rows");
    // Shown at start and at Exit.
    QTest::addColumn<QStringList>("messages");
    // The list file after Exit: nothing the user had is lost.
    QTest::addColumn<QByteArray>("kept");

    const QByteArray list = "alpha\r\nbravo\r\n";
    // In the folder and named pipe rows the list's bytes never reach the disk. Reading such an
    // entry gives noFile, so there the kept column says that no plain file has taken its place.
    QTest::newRow("folder") << list << Fault::Folder << QStringList() << QStringList{"Cannot create file teams.lst"}
                            << TestFolder::noFile;
    QTest::newRow("unreadable") << list << Fault::Unreadable << QStringList()
                                << QStringList{"Cannot open file teams.lst",
                                               "teams.lst could not be read at start and is left as it was"}
                                << list;
    // Opening a pipe without a writer would wait for ever.
    QTest::newRow("named pipe") << list << Fault::NamedPipe << QStringList()
                                << QStringList{"Cannot open file teams.lst",
                                               "teams.lst could not be read at start and is left as it was"}
                                << TestFolder::noFile;
    // The size bound for layouts and team files does not hold for the list: a 10 MB line becomes a
    // row and is written back whole.
    QTest::newRow("10 MB line") << "alpha\r\n" + tenMegabytes + "\r\n"
                                << Fault::None << QStringList{"alpha", QString::fromLatin1(tenMegabytes)}
                                << QStringList() << "alpha\r\n" + tenMegabytes + "\r\n";
    // Joined from pieces, because a C string would end at its first NUL when converted. The row
    // that is just a NUL sorts before "al", so the two lines change places when the list is
    // written.
    const QByteArray nul(1, 0);
    QTest::newRow("NUL bytes") << "al" + nul + "pha\r\n" + nul + "\r\n"
                               << Fault::None << QStringList{QString(QChar(0)), QStringLiteral("al") + QChar(0) + "pha"}
                               << QStringList() << nul + "\r\nal" + nul + "pha\r\n";
    // The last line counts without its line end, and gets one when the sorted list is written.
    QTest::newRow("no line end") << QByteArray("bravo\r\nalpha") << Fault::None << QStringList{"alpha", "bravo"}
                                 << QStringList() << QByteArray("alpha\r\nbravo\r\n");
}

void TestBadFiles::teamList()
{
    QFETCH(QByteArray, file);
    QFETCH(Fault, fault);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, messages);
    QFETCH(QByteArray, kept);
    Program program;
    openToEveryone(program);
    place(program, QStringLiteral("teams.lst"), file, fault);

    {
        // Exit runs after this scope has ended, with the test's own rights back. The program must
        // therefore remember that the read failed at start, and not overwrite a list it has never
        // seen.
        Unprivileged user;
        program.start();
    }
    QCOMPARE(program.rows(), rows);
    program.exit();

    QCOMPARE(program.dialogs.messages(), messages);
    QCOMPARE(program.read(QStringLiteral("teams.lst")), kept);
}

void TestBadFiles::layoutFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QStringList>("messages");
    // A null caption means that no window may open: layoutFile() tests for null, not for an empty
    // text.
    QTest::addColumn<QString>("caption");

    // A check box record up to its width; the rows using it add height and caption as raw bytes.
    const QByteArray header = crlfLines({"300 200", "checkbox", "4", "20", "90"});
    QTest::newRow("folder") << QByteArray() << Fault::Folder << QStringList{"File access denied"} << QString();
    QTest::newRow("unreadable") << layout << Fault::Unreadable << QStringList{"File access denied"} << QString();
    QTest::newRow("named pipe") << layout << Fault::NamedPipe << QStringList{"File access denied"} << QString();
    const QList<QByteArray> checkBox = {"300 200", "checkbox", "4", "20", "90", "17", "Fast"};
    const QList<QByteArray> longCaption = atTheBound(checkBox, 6);
    QTest::newRow("caption at the bound")
        << crlfLines(longCaption) << Fault::None << QStringList() << QString::fromLatin1(longCaption.at(6));
    const QList<QByteArray> longNumber = atTheBound(checkBox, 5);
    QTest::newRow("number at the bound") << crlfLines(longNumber) << Fault::None
                                         << QStringList{"'" + QString::fromLatin1(longNumber.at(5))
                                                        + "' is not a valid integer value"}
                                         << QString();
    // The filler adds further numbers after the panel's width and height. They are ignored, and
    // the check box is still built.
    QTest::newRow("first line at the bound")
        << crlfLines(atTheBound(checkBox, 0, " 1")) << Fault::None << QStringList() << QStringLiteral("Fast");
    // Refused before anything is built.
    QTest::newRow("one byte over the bound")
        << crlfLines(overTheBound(checkBox, 6)) << Fault::None
        << QStringList{"edit.dat is too large to show (2 MiB; at most 1 MiB)"} << QString();
    // The length is passed because the constructor would otherwise stop at the NUL and lose the
    // rest of the caption.
    QTest::newRow("NUL bytes") << header + QByteArray("17\r\nFa\0st\r\n", 10) << Fault::None << QStringList()
                               << QStringLiteral("Fa") + QChar(0) + "st";
    // The literal is in two parts because "\07" would be read as one octal escape, not as a NUL
    // followed by the digit 7.
    QTest::newRow("NUL in a number") << header
            + QByteArray("1\0"
                         "7\r\nFast\r\n",
                         10) << Fault::None
                                     << QStringList{QStringLiteral("'1") + QChar(0) + "7' is not a valid integer value"}
                                     << QString();
    // At four bytes a pixel this panel would need 40 GB, so the refusal has to come before a
    // buffer of that size is filled.
    QTest::newRow("huge panel") << crlfLines({"100000 100000", "checkbox", "4", "20", "90", "17", "Fast"})
                                << Fault::None << QStringList{"Panel too large (100000 x 100000 pixels)"} << QString();
    QTest::newRow("huge image") << crlfLines(
        {"300 200", "checkbox", "4", "20", "90", "17", "Fast", "image", "0", "0", "100000", "100000", "picture"})
                                << Fault::None << QStringList{"Image too large (100000 x 100000 pixels)"} << QString();
    // Found by fuzz_layout: the right edge of the check box overflowed.
    QTest::newRow("right edge past the whole numbers")
        << crlfLines({"330 420", "checkbox", "2147483647", "8", "265", "17", "Fast"}) << Fault::None
        << QStringList{"Range check error"} << QString();
    // By QRect's reckoning the bottom edge is top + height - 1, here -2147483648 + 0 - 1, one
    // below the smallest int.
    QTest::newRow("bottom edge below the whole numbers")
        << crlfLines({"330 420", "checkbox", "8", "-2147483648", "90", "0", "Fast"}) << Fault::None
        << QStringList{"Range check error"} << QString();
    // Found by fuzz_layout: a width of the lowest whole number takes a rectangle's own width past them.
    QTest::newRow("width of the lowest whole number")
        << crlfLines({"330 420", "image", "1", "2", "-2147483648", "20", "picture"}) << Fault::None
        << QStringList{"Range check error"} << QString();
    // Left plus width is 2147483648, one more than an int holds, although left + width - 1 would
    // still fit. With a left edge one smaller, as in the row after this, the sum is 2147483647 and
    // the layout is accepted.
    QTest::newRow("right edge at the largest whole number")
        << crlfLines({"330 420", "checkbox", "2147483647", "8", "1", "17", "Fast"}) << Fault::None
        << QStringList{"Range check error"} << QString();
    QTest::newRow("right edge just inside the whole numbers")
        << crlfLines({"330 420", "checkbox", "2147483646", "8", "1", "17", "Fast"}) << Fault::None << QStringList()
        << QStringLiteral("Fast");
    QTest::newRow("no line end") << header + "17\r\nFast" << Fault::None << QStringList() << QStringLiteral("Fast");
}

void TestBadFiles::layoutFile()
{
    QFETCH(QByteArray, file);
    QFETCH(Fault, fault);
    QFETCH(QStringList, messages);
    QFETCH(QString, caption);
    Program program;
    openToEveryone(program);
    program.write(QStringLiteral("teams.lst"), "alpha\r\n");
    program.write(QStringLiteral("alpha.rob"), "#rup\r\n");
    QFile::copy(QStringLiteral(DUDOZIVE_DATA_DIR "/bksub.jpg"), program.filePath(QStringLiteral("bksub.jpg")));
    place(program, QStringLiteral("edit.dat"), file, fault);
    program.start();

    TeamWindow *window = nullptr;
    {
        // Opening a team is what reads edit.dat, so only that step runs without the test's rights;
        // the start above is not under test.
        Unprivileged user;
        window = program.open(QStringLiteral("alpha"));
    }

    // Compared before the save below, which adds a message of its own.
    QCOMPARE(program.dialogs.messages(), messages);
    QCOMPARE(window != nullptr, !caption.isNull());
    if (window) {
        QCOMPARE(checkBoxCaption(window), caption);
        actionOf(*window, QStringLiteral("save"))->trigger();
        // The layouts that open a window here have just the check box, so the saved team is its
        // line and the end mark, with no "-", "$" or "@" line.
        QCOMPARE(program.read(QStringLiteral("alpha.rob")), QByteArray("#rup\r\n<**********>\r\n"));
    }
}

void TestBadFiles::teamFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QStringList>("messages");
    // The file the team window saves; "<no file>" when no window opened.
    QTest::addColumn<QByteArray>("saved");

    const QByteArray end = "<**********>\r\n";
    const QByteArray team = crlfLines({"#rup", "-note", "$Team 1", "@"}) + end;
    // A folder in the file's place is no team without a file: nothing could save it.
    QTest::newRow("folder") << team << Fault::Folder << QStringList{"File access denied"} << TestFolder::noFile;
    QTest::newRow("unreadable") << team << Fault::Unreadable << QStringList{"File access denied"} << team;
    QTest::newRow("named pipe") << team << Fault::NamedPipe << QStringList{"File access denied"} << TestFolder::noFile;
    const QList<QByteArray> notes = {"#rup", "-", "-after", "$Team 1", "@", "<**********>"};
    // Ordinary notes: words, which the memo wraps at their boundaries.
    const QByteArray longNote = crlfLines(atTheBound(notes, 1, "word "));
    QTest::newRow("memo line at the bound") << longNote << Fault::None << QStringList() << longNote;
    // From a damaged stick: laid out word-wrapped, one word this long would take minutes.
    const QByteArray longWord = crlfLines(atTheBound(notes, 1));
    QTest::newRow("word in the memo at the bound") << longWord << Fault::None << QStringList() << longWord;
    // There is no "#rup" here, so the box stays unticked and the save writes no line for it.
    const QByteArray longEdit = crlfLines(atTheBound({"-note", "$", "@", "<**********>"}, 1));
    QTest::newRow("edit line at the bound") << longEdit << Fault::None << QStringList() << longEdit;
    // The box is ticked by how the line begins. The filler behind "#rup" is not kept, and the save
    // adds the "@" line and the end mark that the file lacked.
    QTest::newRow("check box line at the bound") << crlfLines(atTheBound({"#rup", "$Team 1"}, 0)) << Fault::None
                                                 << QStringList() << crlfLines({"#rup", "$Team 1", "@"}) + end;
    // No picture can be opened under a name this long, yet the team loads without a message and
    // keeps the line as it stands.
    const QByteArray longPicture = crlfLines(atTheBound({"-note", "$Team", "@", "<**********>"}, 2));
    QTest::newRow("picture line at the bound") << longPicture << Fault::None << QStringList() << longPicture;
    // Never written: the file stays as it was.
    const QByteArray overNote = crlfLines(overTheBound(notes, 1));
    // A file one byte over 1 MiB is reported as 2 MiB, so the size in the message is rounded up.
    QTest::newRow("memo line one byte over the bound")
        << overNote << Fault::None << QStringList{"alpha.rob is too large to show (2 MiB; at most 1 MiB)"} << overNote;
    const QByteArray nul = "#rup\r\n-no" + QByteArray(1, 0) + "te\r\n$Te" + QByteArray(1, 0) + "am\r\n@\r\n" + end;
    QTest::newRow("NUL bytes") << nul << Fault::None << QStringList() << nul;
    // No keyword, so kept as it stands.
    QTest::newRow("NUL in a keyword") << QByteArray("#ru\0p\r\n", 7) << Fault::None << QStringList()
                                      << crlfLines({"$Team", "@", QByteArray("#ru\0p", 5)}) + end;
    // The unfinished last line is kept as a note. The lines the file lacks are written with the
    // layout's text "Team" and an empty picture name.
    QTest::newRow("no line end") << QByteArray("#rup\r\n-last") << Fault::None << QStringList()
                                 << crlfLines({"#rup", "-last", "$Team", "@"}) + end;
}

void TestBadFiles::teamFile()
{
    QFETCH(QByteArray, file);
    QFETCH(Fault, fault);
    QFETCH(QStringList, messages);
    QFETCH(QByteArray, saved);
    Program program;
    openToEveryone(program);
    program.write(QStringLiteral("teams.lst"), "alpha\r\n");
    program.write(QStringLiteral("edit.dat"), layout);
    place(program, QStringLiteral("alpha.rob"), file, fault);
    program.start();

    TeamWindow *window = nullptr;
    {
        Unprivileged user;
        window = program.open(QStringLiteral("alpha"));
    }
    QCOMPARE(program.dialogs.messages(), messages);
    if (window) {
        // Shown, so the controls lay out what they hold.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCoreApplication::processEvents();
        actionOf(*window, QStringLiteral("save"))->trigger();
        // mid() drops the messages already compared above and leaves those of the save.
        QCOMPARE(program.dialogs.messages().mid(messages.size()), QStringList{"alpha.rob successfully saved"});
    }
    // Compared with or without a window: where none opened, this shows that the refused file still
    // has its old bytes.
    QCOMPARE(program.read(QStringLiteral("alpha.rob")), saved);
}

void TestBadFiles::namedPipeRead_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<QString>("pipe");
    // The program's bravo.rob before and after; "<no file>" when there is none.
    QTest::addColumn<QByteArray>("target");

    // The extension decides how a picture is read, so the pipe is tried under both names.
    QTest::newRow("picture line, bitmap") << Way::PictureLine << "pipe.bmp" << TestFolder::noFile;
    QTest::newRow("picture line, JPEG") << Way::PictureLine << "pipe.jpg" << TestFolder::noFile;
    QTest::newRow("Add File") << Way::AddFile << "stick/bravo.rob" << TestFolder::noFile;
    // Of the same size as the pipe, so the contents are compared.
    QTest::newRow("Add File over an empty file") << Way::AddFile << "stick/bravo.rob" << QByteArray("");
}

// A named pipe where a picture or a chosen file should be is refused, never waited on.
void TestBadFiles::namedPipeRead()
{
    QFETCH(Way, way);
    QFETCH(QString, pipe);
    QFETCH(QByteArray, target);
    Program program;
    program.write(QStringLiteral("teams.lst"), "alpha\r\n");
    program.write(QStringLiteral("edit.dat"), layout);
    // Add File never opens alpha, so there a plain team without a picture line will do.
    const QByteArray team = way == Way::PictureLine ? "@" + pipe.toLatin1() + "\r\n<**********>\r\n" : "#rup\r\n";
    program.write(QStringLiteral("alpha.rob"), team);
    if (target != TestFolder::noFile)
        program.write(QStringLiteral("bravo.rob"), target);
    // Made before the pipe, because mkfifo() creates no missing folders.
    QDir().mkpath(program.filePath(QStringLiteral("stick")));
    place(program, pipe, QByteArray(), Fault::NamedPipe);
    program.start();

    // A picture that cannot be read keeps no team out.
    if (way == Way::PictureLine) {
        QVERIFY(program.open(QStringLiteral("alpha")));
        QCOMPARE(program.dialogs.messages(), QStringList{pipe + QStringLiteral(": File access denied")});
        QCOMPARE(allTeamWindows().size(), 1);
    } else {
        // The answer has to be waiting beforehand, because the file is asked for within trigger().
        program.dialogs.answerOpenFile(program.filePath(pipe));
        program.trigger(QStringLiteral("addFile"));
        QCOMPARE(program.dialogs.messages(), QStringList{"File access denied"});
        QCOMPARE(allTeamWindows().size(), 0);
    }
    // Neither way may add a row for bravo or change a team file in the program's folder.
    QCOMPARE(program.rows(), QStringList{"alpha"});
    QCOMPARE(program.read(QStringLiteral("alpha.rob")), team);
    QCOMPARE(program.read(QStringLiteral("bravo.rob")), target);
}

void TestBadFiles::manyRecords_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("messages");

    // One line for the panel's size, then the record count times: 300 check boxes give 1 + 300 x 6
    // = 1801 lines.
    const auto records = [](int count, const QList<QByteArray> &record) {
        QList<QByteArray> lines = {"300 200"};
        for (int i = 0; i < count; ++i)
            lines += record;
        return lines;
    };
    const QList<QByteArray> checkBox = {"checkbox", "4", "20", "90", "17", "Fast"};
    const QList<QByteArray> memo = {"memo", "4", "20", "90", "17"};
    // Slots run from 0 to 255, so 256 check boxes just fit and 300 do not.
    QTest::newRow("300 check boxes") << crlfLines(records(300, checkBox)) << QStringList{"Range check error"};
    QTest::newRow("256 check boxes") << crlfLines(records(256, checkBox)) << QStringList();
    // An unknown kind takes a slot as well: after 256 of them the memo falls in slot 256 and is
    // refused.
    QTest::newRow("memo in slot 256") << crlfLines(records(256, {"label"}) + memo) << QStringList{"Range check error"};
    QTest::newRow("memo in slot 255") << crlfLines(records(255, {""}) + memo) << QStringList();
    // Unknown kinds may run past slot 255 without an error; only a control that has to be built
    // there is refused.
    QTest::newRow("300 unknown kinds") << crlfLines(records(300, {"label"})) << QStringList();
}

// A failed panel leaves no window behind; the next command works as ever.
void TestBadFiles::manyRecords()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, messages);
    Program program;
    program.write(QStringLiteral("teams.lst"), "alpha\r\nbravo\r\n");
    program.write(QStringLiteral("alpha.rob"), "#rup\r\n");
    program.write(QStringLiteral("bravo.rob"), "#rup\r\n");
    program.write(QStringLiteral("edit.dat"), file);
    program.start();

    TeamWindow *window = program.open(QStringLiteral("alpha"));
    QCOMPARE(program.dialogs.messages(), messages);
    QCOMPARE(window == nullptr, !messages.isEmpty());
    QCOMPARE(allTeamWindows().size(), messages.isEmpty() ? 1 : 0);

    // The layout is read anew each time a team is opened, so replacing the file is enough, without
    // a restart.
    program.write(QStringLiteral("edit.dat"), layout);
    TeamWindow *next = program.open(QStringLiteral("bravo"));
    QVERIFY(next);
    // Still the same list: the second open must add no message to those of the first.
    QCOMPARE(program.dialogs.messages(), messages);
    QCheckBox *box = firstCheckBox(next);
    QVERIFY(box);
    // Ticked because bravo.rob has "#rup", so the panel was filled from its team file and not
    // merely built.
    QVERIFY(box->isChecked());
}

void TestBadFiles::longMessageShown_data()
{
    QTest::addColumn<bool>("error");

    QTest::newRow("error") << true;
    QTest::newRow("message") << false;
}

// A message quoting a 10 MB line shows its start and its end at once.
void TestBadFiles::longMessageShown()
{
    QFETCH(bool, error);
    const QString line = QString::fromLatin1(tenMegabytes);
    const QString message = "'" + line + "' is not a valid integer value";
    QString shown;
    // Queued before the box opens, because the calls below block in a modal loop until it is
    // closed, and the timer fires inside that loop. Without accept() they would not return.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        shown = box->text();
        box->accept();
    });

    QtDialogs real;
    if (error)
        real.showError(message);
    else
        real.showMessage(message);

    // 500 characters from each end and one ellipsis. The start is the opening quote and 499 of the
    // line's characters; the end is 470 of them, the closing quote and the 29 characters of " is
    // not a valid integer value".
    QCOMPARE(shown.size(), 1001);
    QCOMPARE(shown, message.left(500) + QChar(0x2026) + message.right(500));
}

QTEST_MAIN(TestBadFiles)
#include "tst_faults_badfiles.moc"

/*
 * Exports small team folders to teams.xlsx and checks the result from outside. An external Python
 * reader compares cells and photo rows with a CSV export of the same teams, and the last test runs
 * the program's own command through scripted dialogs. The work folder and its thumbnails are gone
 * once exportWorkbook returns, so the tests look at them from the progress callback while the
 * export runs. One test changes state of the whole process, such as TMPDIR and the acting user,
 * and has to put it back before its first check.
 */
#include "export/CsvExport.h"
#include "export/WorkbookExport.h"
#include "records/Layout.h"
#include "tests/support/FileSystemShim.h"
#include "tests/support/Program.h"
#include "tests/support/Testing.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

namespace {

// Encodes a picture of one colour in memory. QBuffer writes straight into bytes, so the array has
// to outlive the buffer.
QByteArray pictureOf(QSize size, Qt::GlobalColor colour = Qt::darkGreen, const char *format = "PNG")
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// Notes longer than a cell holds: lines of 100 characters.
QList<QByteArray> longNotes()
{
    // Without the leading "-", 400 lines of 99 letters make 39,600 characters, over the 32,767 a
    // workbook cell can hold. The letter changes from line to line, so text lost or moved shows in
    // the comparison.
    QList<QByteArray> lines;
    for (int n = 0; n < 400; ++n)
        lines.append("-" + QByteArray(99, char('a' + n % 26)));
    return lines;
}

// The workbook at teams.xlsx read back with a real reader and compared with
// the CSV export of the same teams, which this writes as teams.csv: the
// cells that differ, and the rows whose Photo cell holds a thumbnail (-1 for
// a thumbnail in another column).
struct ReadBack
{
    QJsonArray errors;
    QList<int> photoRows;
};

// Needs teams.xlsx in the folder already. It leaves teams.csv there, so a listing taken afterwards
// includes that file.
ReadBack readBack(const TestFolder &program, const QStringList &rows)
{
    const QString csv = program.filePath(QStringLiteral("teams.csv"));
    // The CSV export gets an outcome of its own, so the caller's still tells of the workbook
    // alone.
    ExportOutcome outcome;
    exportCsv(program.folder(), rows, csv, outcome);
    // The count fixes where the Photo column lies. Counted from 0 with 10 check boxes, Team is 0,
    // the boxes 1 to 10, the edits 11 to 14, Notes 15, Picture 16 and Photo 17, which is 10 + 4 +
    // 3.
    const qsizetype checkBoxes = Layout::read(program.filePath(QStringLiteral("edit.dat"))).checkBoxCaptions().size();
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(DUDOZIVE_COMPARE_WORKBOOK), csv, program.filePath(QStringLiteral("teams.xlsx")),
                  QString::number(checkBoxes)});
    // Waits up to a minute. qFatal ends the whole test program; QVERIFY would not compile here, as
    // it returns without a value.
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        qFatal("the workbook reader failed: %s", python.readAllStandardError().constData());
    const QJsonObject result = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    // The Photo column is the last: Team, the check boxes, the edits, Notes, Picture, Photo.
    const int photo = int(checkBoxes) + 4 + 3;
    ReadBack back{result.value(QStringLiteral("errors")).toArray(), {}};
    // An image comes as a pair of row and column. Row 0 is the heading, so the first team is row
    // 1.
    for (const QJsonValue cell : result.value(QStringLiteral("images")).toArray())
        back.photoRows.append(cell.toArray().at(1).toInt() == photo ? cell.toArray().at(0).toInt() : -1);
    return back;
}

// The entries of a folder, a folder's name ending in "/".
QStringList entriesOf(const QString &path)
{
    QStringList entries;
    // Hidden and System bring in dot files and broken links too, so leftovers of that kind also
    // show.
    const QFileInfoList infos =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // A link to a folder gets no "/", so workFolders does not take it for a work folder.
    for (const QFileInfo &info : infos)
        entries.append(info.fileName() + (info.isDir() && !info.isSymLink() ? QStringLiteral("/") : QString()));
    return entries;
}

// The work folders among the entries.
QStringList workFolders(const QStringList &entries)
{
    QStringList folders;
    for (const QString &entry : entries) {
        // The name is tested without its "/" but returned with it.
        if (entry.endsWith(u'/') && ProgramFolder::isTemporaryName(entry.chopped(1)))
            folders.append(entry);
    }
    return folders;
}

// How an export is made to end: Cancelled by the progress callback, DiskFull by a FileSizeLimit,
// ReadOnlyFolder by permissions and another user.
enum class Ending { Written, Cancelled, DiskFull, ReadOnlyFolder };

} // namespace

// Lets the test table hold an Ending in a QVariant. The macro has to stand at global scope, so it
// follows the namespace.
Q_DECLARE_METATYPE(Ending)

class TestWorkbook : public QObject
{
    Q_OBJECT

private slots:
    void holdsWhatTheCsvHolds();
    void refusesMoreTeamsThanASheetHolds();
    void thumbnailPerDistinctPicture();
    void workFolder_data();
    void workFolder();
    void command();
};

// Every cell of the workbook is the CSV's field through the workbook's
// mapping, and every readable picture is a thumbnail in its team's row.
void TestWorkbook::holdsWhatTheCsvHolds()
{
    TestFolder program;
    program.addShipped(QStringLiteral("edit.dat"));
    program.addShipped(QStringLiteral("bksub.jpg"));
    program.write(QStringLiteral("robot.png"), pictureOf(QSize(400, 300)));
    program.write(QStringLiteral("broken.jpg"), "not a picture");
    // alpha has what a CSV field must quote, a comma and quotation marks, and "=1+2", which a
    // spreadsheet could take for a formula.
    program.write(QStringLiteral("alpha.rob"),
                  crlfLines({"#rup", "!rdown", "-fast, \"quoted\"", "-second line", "$0254", "%=1+2", "@robot.png",
                             "<**********>"}));
    // bravo has a byte that is not valid UTF-8 and control characters that XML 1.0 cannot hold.
    // The length 9 is given because the text would otherwise end at its zero byte, and the dash
    // after \x01 keeps the c of "char" out of the escape.
    program.write(QStringLiteral("bravo.rob"),
                  crlfLines(QList<QByteArray>{"-caf\xE9", QByteArray("-nul\0byte", 9), "-ctl\x01-char\ttab"}
                            + longNotes() + QList<QByteArray>{"@gone.jpg"}));
    program.write(QStringLiteral("charlie.rob"), crlfLines({"!limbo", "@broken.jpg"}));
    // delta names no picture and still gets a thumbnail, in row 4. Its notes are an empty line and
    // "-dash".
    program.write(QStringLiteral("delta.rob"), crlfLines({"-", "--dash"}));
    // echo has no file: it is passed over and named in withoutFile, which leaves 4 exported.
    const QStringList rows{"alpha", "bravo", "charlie", "delta", "echo"};

    ExportOutcome outcome;
    exportWorkbook(program.folder(), rows, program.filePath(QStringLiteral("teams.xlsx")), outcome);

    QCOMPARE(outcome.exported, 4);
    QCOMPARE(outcome.withoutFile, QStringList{"echo"});
    QCOMPARE(outcome.cutToFit, QStringList{"bravo"});
    // A picture not here, as one broken, is named; the default picture shows.
    QCOMPARE(outcome.withoutPhoto, (QStringList{"bravo", "charlie"}));
    const ReadBack back = readBack(program, rows);
    QCOMPARE(back.errors, QJsonArray());
    QCOMPARE(back.photoRows, (QList<int>{1, 4}));
    // Nothing of the work is left beside the workbook.
    QCOMPARE(program.files(),
             (QStringList{"alpha.rob", "bksub.jpg", "bravo.rob", "broken.jpg", "charlie.rob", "delta.rob", "edit.dat",
                          "robot.png", "teams.csv", "teams.xlsx"}));
}

void TestWorkbook::refusesMoreTeamsThanASheetHolds()
{
    TestFolder program;
    program.addShipped(QStringLiteral("edit.dat"));
    // One row of the sheet goes to the headings, so a list as long as the limit is one team too
    // many. The entries share one string, which keeps so long a list cheap.
    const QStringList rows(workbookRowLimit, QStringLiteral("team"));
    ExportOutcome outcome;
    QCOMPARE(failureOf([&] {
                 exportWorkbook(program.folder(), rows, program.filePath(QStringLiteral("teams.xlsx")), outcome);
             }),
             QStringLiteral("A workbook's sheet holds at most 1,048,575 teams; the list has 1,048,576"));
    QVERIFY(!program.exists(QStringLiteral("teams.xlsx")));
}

// A picture is made a thumbnail once, however many teams show it under
// whatever names; the workbook takes each thumbnail from its file.
void TestWorkbook::thumbnailPerDistinctPicture()
{
    TestFolder program;
    program.addShipped(QStringLiteral("edit.dat"));
    // Uncompressed, so that a picture of another colour has the same size and other bytes.
    program.write(QStringLiteral("robot.bmp"), pictureOf(QSize(40, 30), Qt::darkGreen, "BMP"));
    // The same bytes as robot.bmp under another name, so a cache keyed by name would make one
    // thumbnail too many.
    program.write(QStringLiteral("copy.bmp"), pictureOf(QSize(40, 30), Qt::darkGreen, "BMP"));
    program.write(QStringLiteral("red.bmp"), pictureOf(QSize(40, 30), Qt::darkRed, "BMP"));
    program.write(QStringLiteral("other.png"), pictureOf(QSize(300, 300)));
    program.write(QStringLiteral("broken.jpg"), "not a picture");
    const QList<QByteArray> pictures{"robot.bmp", "copy.bmp",   "robot.bmp", "other.png",
                                     "red.bmp",   "broken.jpg", "gone.jpg"};
    QStringList rows;
    for (qsizetype n = 0; n < pictures.size(); ++n) {
        rows.append(QStringLiteral("team%1").arg(n));
        program.write(rows.constLast() + QStringLiteral(".rob"), crlfLines({"#rup", "@" + pictures.at(n)}));
    }
    QStringList thumbnails;
    // Looks when the last of the seven teams is done: the thumbnails are then made and the work
    // folder still stands. Returning true lets the export go on.
    const auto advance = [&](qsizetype done) {
        if (done == rows.size()) {
            const QStringList work = workFolders(entriesOf(program.path()));
            // With no work folder, or more than one, the list stays empty and the count below
            // fails.
            if (work.size() == 1)
                thumbnails = QDir(program.filePath(work.constFirst())).entryList({QStringLiteral("*.jpg")});
        }
        return true;
    };
    ExportOutcome outcome;
    exportWorkbook(program.folder(), rows, program.filePath(QStringLiteral("teams.xlsx")), outcome, advance);

    // Seven teams, three thumbnails: the green picture serves team0, team1 and team2, and the PNG
    // and the red one add one each.
    QCOMPARE(thumbnails.size(), 3);
    // A picture not here, as one broken, gives no photo.
    QCOMPARE(outcome.withoutPhoto, (QStringList{"team5", "team6"}));
    const ReadBack back = readBack(program, rows);
    QCOMPARE(back.errors, QJsonArray());
    // team0 to team4 are rows 1 to 5; rows 6 and 7 stay without a photo.
    QCOMPARE(back.photoRows, (QList<int>{1, 2, 3, 4, 5}));
}

void TestWorkbook::workFolder_data()
{
    QTest::addColumn<bool>("inProgramFolder");
    QTest::addColumn<bool>("foldersRefused");
    QTest::addColumn<Ending>("ending");

    QTest::newRow("in the program folder") << true << false << Ending::Written;
    QTest::newRow("in another folder") << false << false << Ending::Written;
    QTest::newRow("in another folder, cancelled") << false << false << Ending::Cancelled;
    QTest::newRow("in another folder, the disk full") << false << false << Ending::DiskFull;
    // The shim refuses the folders here, while in the row below real permissions refuse
    // everything.
    QTest::newRow("in a folder that takes files but no folders") << false << true << Ending::Written;
    QTest::newRow("in a folder that takes neither") << false << false << Ending::ReadOnlyFolder;
}

// The workbook is made in a folder of its own beside the target, or in the
// program folder where the target's folder takes none, and never in the
// system's temporary folder; that folder goes however the export ends.
void TestWorkbook::workFolder()
{
    QFETCH(bool, inProgramFolder);
    QFETCH(bool, foldersRefused);
    QFETCH(Ending, ending);
    TestFolder program;
    program.addShipped(QStringLiteral("edit.dat"));
    program.addShipped(QStringLiteral("bksub.jpg"));
    program.write(QStringLiteral("robot.png"), pictureOf(QSize(400, 300)));
    const QStringList rows{"alpha", "bravo", "charlie"};
    for (const QString &team : rows)
        program.write(team + QStringLiteral(".rob"), crlfLines({"#rup", "-note", "@robot.png"}));
    // The other folder lies in the watched parent, beside the program's folder and not inside it.
    const QString targetFolder = inProgramFolder ? program.path() : program.parentPath() + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(targetFolder));
    const QString target = targetFolder + QStringLiteral("/teams.xlsx");
    const QStringList before = entriesOf(program.path());
    QTemporaryDir systemTemporary;
    const QByteArray previousTemporary = qgetenv("TMPDIR");
    // Qt takes the temporary folder from TMPDIR on Unix, so a stray file would land in this empty
    // folder. The folder itself is made before the variable changes.
    qputenv("TMPDIR", QFile::encodeName(systemTemporary.path()));
    // The path is given with its links resolved, as the temporary folder may be reached through
    // one.
    if (foldersRefused)
        FileSystemShim::refuseFoldersIn(QFile::encodeName(QFileInfo(targetFolder).canonicalFilePath()).constData());

    QStringList workInTarget;
    QStringList workInProgram;
    QStringList temporaryWhileWriting;
    ExportOutcome outcome;
    // The listings are taken after the first team, with the work under way. A cancelled export
    // stops at the second of three teams, so they are taken in that case too.
    const auto advance = [&](qsizetype done) {
        if (done == 1) {
            workInTarget = workFolders(entriesOf(targetFolder));
            workInProgram = workFolders(entriesOf(program.path()));
            temporaryWhileWriting = entriesOf(systemTemporary.path());
        }
        return ending != Ending::Cancelled || done < 2;
    };
    QString failure;
    {
        // Limit and user last to the end of this block, so the clean-up and the checks run with
        // the process as it was.
        std::unique_ptr<FileSizeLimit> full;
        if (ending == Ending::DiskFull)
            full = std::make_unique<FileSizeLimit>(2000);
        std::unique_ptr<Unprivileged> user;
        if (ending == Ending::ReadOnlyFolder) {
            // Write permission is missing for the owner as well, so the folder refuses files
            // whether or not the tests run as root.
            QFile::setPermissions(targetFolder,
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                      | QFileDevice::ExeOther);
            // What the user "nobody" may read: the program folder, its files, the parent folder.
            for (const QString &path : {program.parentPath(), program.path()})
                QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadOther | QFileDevice::ExeOther);
            for (const QString &name : program.files())
                QFile::setPermissions(program.filePath(name),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
            // Comes last, since changing permissions takes the owner of the files or root.
            user = std::make_unique<Unprivileged>();
        }
        failure = failureOf([&] { exportWorkbook(program.folder(), rows, target, outcome, advance); });
    }
    // A failed QCOMPARE returns from the test at once, so everything is put back before the first
    // one. Write permission on the target folder also lets its contents be removed later.
    FileSystemShim::refuseFoldersIn("");
    qputenv("TMPDIR", previousTemporary);
    QFile::setPermissions(targetFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QCOMPARE(temporaryWhileWriting, QStringList());
    QCOMPARE(entriesOf(systemTemporary.path()), QStringList());
    // The export fails before any team is done, so the callback has recorded no work folder to
    // count.
    if (ending == Ending::ReadOnlyFolder) {
        QCOMPARE(failure, QStringLiteral("File access denied"));
        QCOMPARE(outcome.done, 0);
    } else {
        // When the target is the program folder, both lists show the same work folder, so both
        // counts are 1. In another folder they are 1 and 0, and where folders are refused 0 and 1.
        QCOMPARE(workInTarget.size(), foldersRefused ? 0 : 1);
        QCOMPARE(workInProgram.size(), foldersRefused || inProgramFolder ? 1 : 0);
        // Cancelling is not a failure: exportWorkbook returns normally and only the missing file
        // shows it.
        QCOMPARE(failure, ending == Ending::DiskFull ? QStringLiteral("Disk full") : QStringLiteral("<no failure>"));
    }
    const bool written = ending == Ending::Written;
    if (!inProgramFolder)
        QCOMPARE(entriesOf(targetFolder), written ? QStringList{"teams.xlsx"} : QStringList());
    // An .xlsx file is a ZIP archive, and those begin with "PK".
    if (written)
        QVERIFY(fileBytes(target).startsWith("PK"));
    QStringList after = before;
    // The workbook is the one entry the program folder may gain, sorted in because entriesOf lists
    // by name.
    if (inProgramFolder) {
        after.append(QStringLiteral("teams.xlsx"));
        after.sort();
    }
    QCOMPARE(entriesOf(program.path()), after);
}

// The command asks for the name, adds the extension, and says what it wrote;
// cancelled, it writes nothing.
void TestWorkbook::command()
{
    Program program;
    program.addShipped(QStringLiteral("edit.dat"));
    program.write(QStringLiteral("teams.lst"), "alpha\r\nbravo\r\n");
    program.write(QStringLiteral("alpha.rob"), crlfLines({"#rup", "<**********>"}));
    program.write(QStringLiteral("bravo.rob"), crlfLines({"!rup", "<**********>"}));
    program.start();

    program.dialogs.answerInput(QStringLiteral("scouting"));
    program.trigger(QStringLiteral("exportWorkbook"));
    QVERIFY(program.read(QStringLiteral("scouting.xlsx")).startsWith("PK"));
    QCOMPARE(program.dialogs.messages(), QStringList{"2 teams exported to scouting.xlsx"});

    // Forgets the first run's messages, so the check below sees those of the second alone.
    program.dialogs.clear();
    // The extension counts in capitals too: the name stays other.XLSX and gets no second one.
    program.dialogs.answerInput(QStringLiteral("other.XLSX"));
    program.dialogs.cancelProgressAfter(1);
    program.trigger(QStringLiteral("exportWorkbook"));
    QVERIFY(!program.exists(QStringLiteral("other.XLSX")));
    QCOMPARE(program.dialogs.messages(),
             QStringList{"Export Workbook cancelled after 1 of 2 teams; other.XLSX was not written"});
}

// The command test opens the main window, so this needs a GUI application and not the guiless
// main.
QTEST_MAIN(TestWorkbook)
#include "tst_export_workbook.moc"

// The change record "teams.chg": its format, its replay at start, and how the
// list file takes its changes in.

#include "records/ListChangeRecord.h"
#include "records/TeamList.h"
#include "tests/support/TestFolder.h"
#include "tests/support/Testing.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <sys/stat.h>

Q_DECLARE_METATYPE(ListChange)

namespace {

// These are "teams.lst", "teams.bak" and "teams.chg" in the row names. Loading leaves the list
// under the second name, saving writes the first, and changes made in between go to the third.
const QString listName = ProgramFolder::teamListName;
const QString backupName = ProgramFolder::teamListBackupName;
const QString recordName = ProgramFolder::teamListChangesName;

ListChange added(const QString &row) { return {ListChange::Kind::Add, row}; }
ListChange removed(const QString &row) { return {ListChange::Kind::Remove, row}; }

// A record written against a list of these rows.
QByteArray recordOf(const QStringList &base, const QList<QByteArray> &lines)
{
    // The identity does not depend on order, so the base may be given as it stands in the file or
    // sorted.
    return ListChangeRecord::header(ListIdentity::of(base)) + crlfLines(lines);
}

QByteArray listFile(const QStringList &rows)
{
    QList<QByteArray> lines;
    for (const QString &row : rows)
        lines.append(row.toLatin1());
    return crlfLines(lines);
}

// While it lives, no change can be written: a folder stands in the record's place, the record put aside.
class BlockedRecord
{
public:
    // An existing record is moved to the folder's parent first, since mkdir fails while the name
    // is taken.
    explicit BlockedRecord(const TestFolder &folder)
        : m_folder(folder)
    {
        if (folder.exists(recordName))
            QVERIFY(QFile::rename(folder.filePath(recordName), folder.parentPath() + QLatin1String("/kept.chg")));
        QVERIFY(QDir(folder.path()).mkdir(recordName));
    }
    // The blocking folder goes first, as QFile::rename does not overwrite. When no record was put
    // aside, the rename finds nothing and its failure is ignored.
    ~BlockedRecord()
    {
        QDir(m_folder.path()).rmdir(recordName);
        QFile::rename(m_folder.parentPath() + QLatin1String("/kept.chg"), m_folder.filePath(recordName));
    }

private:
    const TestFolder &m_folder;
};

// How the caller of record() meets a failed write: with no undo function, with one that takes the
// change back and returns true, or with one that returns false and leaves the change made.
enum class Undo { None, Done, Refused };

} // namespace

Q_DECLARE_METATYPE(Undo)

class TestListChanges : public QObject
{
    Q_OBJECT

private slots:
    void parses_data();
    void parses();
    void writesChangeLines_data();
    void writesChangeLines();
    void headerNamesTheList();
    void replaysAtStart_data();
    void replaysAtStart();
    void replayIsTheChangesOneAfterAnother();
    void recordsEachChangeAndFoldsPastTheBound();
    void exitWritesTheListAndRemovesTheRecord();
    void recordChangedBySomeoneElseIsFolded();
    void recordThatIsNoFile_data();
    void recordThatIsNoFile();
    void unwrittenChangeGoesWithTheNext_data();
    void unwrittenChangeGoesWithTheNext();
    void readFolderWritesNothing_data();
    void readFolderWritesNothing();
};

void TestListChanges::parses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("hasBase");
    QTest::addColumn<QList<ListChange>>("changes");
    QTest::addColumn<bool>("whole");

    // The header is "=", the number of rows, a blank and a hash in hex: here 2 and 0xabc.
    const QByteArray header = "=2 abc\r\n";
    QTest::newRow("header only") << header << true << QList<ListChange>() << true;
    // A rename is a pair of lines, "~" with the old name and "+" with the new, and comes out as a
    // removal followed by an addition.
    QTest::newRow("added, removed, renamed")
        << header + crlfLines({"+delta", "-alpha", "~bravo", "+zulu"}) << true
        << QList<ListChange>{added("delta"), removed("alpha"), removed("bravo"), added("zulu")} << true;
    QTest::newRow("8-bit and empty names")
        << header + crlfLines({"+\xe9quipe", "+"}) << true
        << QList<ListChange>{added(QString::fromLatin1("\xe9quipe")), added("")} << true;
    QTest::newRow("last line cut off") << header + "+delta\r\n+ech" << true << QList<ListChange>{added("delta")}
                                       << false;
    // A line counts only with both bytes of its end, so "+echo" and a CR are not a change yet.
    QTest::newRow("last line end cut off")
        << header + "+delta\r\n+echo\r" << true << QList<ListChange>{added("delta")} << false;
    // The "~" line takes effect only together with its "+" line. Taken alone, it would remove
    // bravo and lose the team altogether.
    QTest::newRow("rename cut after its first line")
        << header + crlfLines({"+delta", "~bravo"}) << true << QList<ListChange>{added("delta")} << false;
    QTest::newRow("rename cut in its second line") << header + "~bravo\r\n+zu" << true << QList<ListChange>() << false;
    // Reading stops at the first bad line: "+b" is well formed but comes after "a", so it is not
    // taken.
    QTest::newRow("a line that is no change")
        << header + crlfLines({"+a", "a", "+b"}) << true << QList<ListChange>{added("a")} << false;
    QTest::newRow("a lone LF is no line end and no change") << header + "+a\r\n+b\n+c\r\n"
                                                            << true << QList<ListChange>{added("a")} << false;
    QTest::newRow("a lone CR too") << header + "+a\r\n+b\r+c\r\n" << true << QList<ListChange>{added("a")} << false;
    // Without a header it is unknown which list the changes belong to, so not even the well-formed
    // "+a" is taken.
    QTest::newRow("no header") << crlfLines({"+a"}) << false << QList<ListChange>() << false;
    QTest::newRow("header cut off") << QByteArray("=2 ab") << false << QList<ListChange>() << false;
    // Nothing is missing from an empty file, so it counts as whole, though it has no base.
    QTest::newRow("empty file") << QByteArray() << false << QList<ListChange>() << true;
}

void TestListChanges::parses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, hasBase);
    QFETCH(QList<ListChange>, changes);
    QFETCH(bool, whole);
    const ListChangeRecord::Contents record = ListChangeRecord::parse(bytes);
    // Checked first: on a mismatch QCOMPARE leaves the function, so an empty optional is not read
    // below.
    QCOMPARE(record.base.has_value(), hasBase);
    if (hasBase)
        QCOMPARE(*record.base, (ListIdentity{2, 0xabc}));
    QCOMPARE(record.changes, changes);
    QCOMPARE(record.whole, whole);
}

void TestListChanges::writesChangeLines_data()
{
    QTest::addColumn<QStringList>("removedRows");
    QTest::addColumn<QStringList>("addedRows");
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("failure");

    QTest::newRow("New Team") << QStringList() << QStringList{"delta"} << crlfLines({"+delta"}) << QString();
    QTest::newRow("Delete") << QStringList{"alpha"} << QStringList() << crlfLines({"-alpha"}) << QString();
    // One row out and one in makes the "~" and "+" pair that parse() reads as a rename.
    QTest::newRow("Rename") << QStringList{"bravo"} << QStringList{"zulu"} << crlfLines({"~bravo", "+zulu"})
                            << QString();
    QTest::newRow("Load Text") << QStringList() << QStringList{"b", "a"} << crlfLines({"+b", "+a"}) << QString();
    // The euro sign is the byte 0x80 in Windows-1252 and has no place in Latin-1, so toLatin1()
    // would not do for such names.
    QTest::newRow("8-bit name") << QStringList() << QStringList{QString::fromUtf8("\xe2\x82\xac")}
                                << QByteArray("+\x80\r\n") << QString();
    // One character that cannot be stored fails the whole call, so no lines come back.
    QTest::newRow("not in the code page")
        << QStringList() << QStringList{QString::fromUtf8("\xe2\x98\x83")} << QByteArray()
        << "The character U+2603 cannot be stored in an 8-bit text file";
}

void TestListChanges::writesChangeLines()
{
    QFETCH(QStringList, removedRows);
    QFETCH(QStringList, addedRows);
    QFETCH(QByteArray, lines);
    QFETCH(QString, failure);
    QByteArray written;
    QCOMPARE(failureOf([&] { written = ListChangeRecord::changeLines(removedRows, addedRows); }),
             failure.isNull() ? QStringLiteral("<no failure>") : failure);
    QCOMPARE(written, lines);
}

// The hash is the record's tie to its list on any machine: it may never change.
void TestListChanges::headerNamesTheList()
{
    // A literal rather than a computed value: with another hash, records already on disk would
    // look like those of another list, and their changes would be dropped at start.
    QCOMPARE(ListChangeRecord::header(ListIdentity::of({"alpha", "bravo"})), QByteArray("=2 11e3d840429a2fda\r\n"));
    // Order does not count, so a list can be sorted without losing its record; case and the number
    // of rows, empty ones too, do count.
    QCOMPARE(ListIdentity::of({"bravo", "alpha"}), ListIdentity::of({"alpha", "bravo"}));
    QVERIFY(ListIdentity::of({"alpha", "bravo"}) != ListIdentity::of({"alpha", "Bravo"}));
    QVERIFY(ListIdentity::of({"alpha"}) != ListIdentity::of({"alpha", ""}));
}

void TestListChanges::replaysAtStart_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QByteArray>("backup");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QStringList>("rows");
    // The files after the start: "<no file>" for none.
    QTest::addColumn<QByteArray>("backupAfter");
    QTest::addColumn<QByteArray>("recordAfter");

    const QByteArray absent = TestFolder::noFile;
    const QStringList base{"alpha", "bravo"};
    // Traced: "+delta" gives alpha, bravo, delta; the rename gives alpha, delta, zulu; "-alpha"
    // leaves delta, zulu.
    const QByteArray changes = recordOf(base, {"+delta", "~bravo", "+zulu", "-alpha"});
    // A list in order with a whole record needs no writing at start: both files stay as they were.
    QTest::newRow("changes made again") << absent << listFile(base) << changes << QStringList{"delta", "zulu"}
                                        << listFile(base) << changes;
    // Loading turns teams.lst into teams.bak with the same bytes. The record still fits, since it
    // names the rows and not the file.
    QTest::newRow("against teams.lst") << listFile(base) << absent << changes << QStringList{"delta", "zulu"}
                                       << listFile(base) << changes;
    // Once the changes are made, a list read out of order is written back in order, whole, so the next start
    // need not sort it again; the record, made part of it, goes.
    const QStringList reversed{"bravo", "alpha"};
    // The record's identity fits although the rows are reversed. Sorting ignores case: Charlie, in
    // place of bravo, comes before delta.
    QTest::newRow("out of order, with changes")
        << absent << listFile(reversed) << recordOf(reversed, {"+delta", "~bravo", "+Charlie"})
        << QStringList{"alpha", "Charlie", "delta"} << listFile({"alpha", "Charlie", "delta"}) << absent;
    // The list file, unlike the record, accepts a lone LF or CR as a line end. The empty line is a
    // row, and digits sort by value, 9 before 10.
    QTest::newRow("out of order, teams.lst, no record")
        << QByteArray("zulu\nalpha\r\n\r\n10\r9") << absent << absent << QStringList{"", "9", "10", "alpha", "zulu"}
        << listFile({"", "9", "10", "alpha", "zulu"}) << absent;
    // The record's base is {"other"}, so "+x" is not made, and the record goes as the list is
    // written back in order.
    QTest::newRow("out of order, a record of another list")
        << absent << listFile(reversed) << recordOf({"other"}, {"+x"}) << QStringList{"alpha", "bravo"}
        << listFile(base) << absent;
    // The rename lacks its full second line, so bravo stays. The record goes: a line appended
    // after "+zu" would run into it.
    const QByteArray cutOff = recordOf(base, {"+delta", "~bravo"}) + "+zu";
    QTest::newRow("a cut-off change is left out and the list written")
        << absent << listFile(base) << cutOff << QStringList{"alpha", "bravo", "delta"}
        << listFile({"alpha", "bravo", "delta"}) << absent;
    QTest::newRow("a line that is no change ends it")
        << absent << listFile(base) << recordOf(base, {"+delta", "junk", "+echo"})
        << QStringList{"alpha", "bravo", "delta"} << listFile({"alpha", "bravo", "delta"}) << absent;
    // Exit wrote teams.lst, or a change wrote teams.bak whole, and the program ended before the record was gone.
    const QByteArray before = recordOf({"alpha"}, {"+delta"});
    // Adding delta once more would list it twice. The record was made against {"alpha"}, which is
    // no longer the list, so it is dropped.
    QTest::newRow("older than teams.lst") << listFile({"alpha", "delta"}) << listFile({"alpha"}) << before
                                          << QStringList{"alpha", "delta"} << listFile({"alpha", "delta"}) << absent;
    QTest::newRow("older than teams.bak") << absent << listFile({"alpha", "delta"}) << before
                                          << QStringList{"alpha", "delta"} << listFile({"alpha", "delta"}) << absent;
    QTest::newRow("without a header") << absent << listFile(base) << crlfLines({"+delta"})
                                      << QStringList{"alpha", "bravo"} << listFile(base) << absent;
    // A row added goes after the rows equal to it ignoring case; the first equal one is removed.
    const QByteArray variants = recordOf({"Alpha", "b"}, {"+alpha", "+ALPHA", "-Alpha", "+Alpha", "-b", "+B"});
    QTest::newRow("equal ignoring case, in the order made")
        << absent << listFile({"Alpha", "b"}) << variants << QStringList{"alpha", "ALPHA", "Alpha", "B"}
        << listFile({"Alpha", "b"}) << variants;
    // The base has three rows, "a" counted twice; one "-a" takes away one of them.
    QTest::newRow("a row listed twice is removed once")
        << absent << listFile({"a", "a", "b"}) << recordOf({"a", "a", "b"}, {"-a"}) << QStringList{"a", "b"}
        << listFile({"a", "a", "b"}) << recordOf({"a", "a", "b"}, {"-a"});
}

void TestListChanges::replaysAtStart()
{
    QFETCH(QByteArray, list);
    QFETCH(QByteArray, backup);
    QFETCH(QByteArray, record);
    QFETCH(QStringList, rows);
    QFETCH(QByteArray, backupAfter);
    QFETCH(QByteArray, recordAfter);
    const TestFolder folder;
    if (list != TestFolder::noFile)
        folder.write(listName, list);
    if (backup != TestFolder::noFile)
        folder.write(backupName, backup);
    if (record != TestFolder::noFile)
        folder.write(recordName, record);
    TeamList teams(folder.folder());
    teams.load();
    QCOMPARE(teams.rows(), rows);
    QVERIFY(!folder.exists(listName));
    QCOMPARE(folder.read(backupName), backupAfter);
    QCOMPARE(folder.read(recordName), recordAfter);

    // What the start left is read back as the same list.
    TeamList again(folder.folder());
    // A second start covers both outcomes: a record kept and replayed once more, and a list file
    // that already holds the changes.
    again.load();
    QCOMPARE(again.rows(), rows);
}

// Many changes over a list, rows added, removed and added again, of few names
// in several cases: made again at start, they give the list they gave one at
// a time.
void TestListChanges::replayIsTheChangesOneAfterAnother()
{
    // A fixed seed, so a round that fails does so again on the next run.
    QRandomGenerator random(6810);
    const QStringList names{"a", "A", "b", "B", "c", "d", "D", "e", "f", "F", "g", "h"};
    for (int round = 0; round < 50; ++round) {
        QStringList base;
        for (int n = random.bounded(30); n > 0; --n)
            base.append(names.at(random.bounded(names.size())));
        const TestFolder folder;
        folder.write(backupName, listFile(base));
        TeamList oneByOne(folder.folder());
        oneByOne.load();
        // Kept before the changes are made, as the record must name the list it starts from.
        const QStringList sorted = oneByOne.rows();
        QList<QByteArray> lines;
        for (int n = random.bounded(60); n > 0; --n) {
            // The size is tested first: an empty list has no row to pick, so the change is then an
            // addition.
            if (oneByOne.size() > 0 && random.bounded(2) == 0) {
                const QString row = oneByOne.at(random.bounded(oneByOne.size()));
                // Removes the first row with this text, not necessarily the one picked. A "-" line
                // names just the text, so with rows a, A, a and the last one picked, the replay
                // too takes away the first.
                oneByOne.removeAt(oneByOne.rows().indexOf(row));
                lines.append("-" + row.toLatin1());
            } else {
                const QString row = names.at(random.bounded(names.size()));
                oneByOne.insert(row);
                lines.append("+" + row.toLatin1());
            }
        }
        // The changes above were made without record(), so the record is written here from the
        // lines collected.
        folder.write(recordName, recordOf(sorted, lines));
        TeamList replayed(folder.folder());
        replayed.load();
        QCOMPARE(replayed.rows(), oneByOne.rows());
    }
}

void TestListChanges::recordsEachChangeAndFoldsPastTheBound()
{
    const TestFolder folder;
    folder.write(listName, listFile({"alpha"}));
    TeamList teams(folder.folder());
    teams.load();
    teams.insert(QStringLiteral("bravo"));
    teams.record({}, {QStringLiteral("bravo")});
    QCOMPARE(folder.read(recordName), recordOf({"alpha"}, {"+bravo"}));

    QStringList more;
    // Starts at 1 because "+bravo" already takes one place, so the record ends up exactly full.
    for (qsizetype n = 1; n < TeamList::maxRecordedChanges; ++n)
        more.append(QStringLiteral("team%1").arg(n, 4, 10, QLatin1Char('0')));
    teams.insertMany(more);
    teams.record({}, more);
    // An added line follows the CR LF of the line before it, the first one that of the header, so
    // this counts additions.
    QCOMPARE(folder.read(recordName).count("\r\n+"), TeamList::maxRecordedChanges);
    QCOMPARE(folder.read(backupName), listFile({"alpha"}));

    // One row more than the record may hold: the list file takes every change in.
    teams.removeAt(0);
    teams.record({QStringLiteral("alpha")}, {});
    QCOMPARE(folder.read(backupName), listFile(teams.rows()));
    QVERIFY(!folder.exists(recordName));

    // The next change begins a record against the list as written.
    const QStringList written = teams.rows();
    teams.insert(QStringLiteral("zulu"));
    teams.record({}, {QStringLiteral("zulu")});
    QCOMPARE(folder.read(recordName), recordOf(written, {"+zulu"}));
}

void TestListChanges::exitWritesTheListAndRemovesTheRecord()
{
    const TestFolder folder;
    folder.write(backupName, listFile({"alpha"}));
    folder.write(recordName, recordOf({"alpha"}, {"+bravo"}));
    TeamList teams(folder.folder());
    teams.load();
    teams.insert(QStringLiteral("charlie"));
    teams.record({}, {QStringLiteral("charlie")});
    // Puts the whole list in teams.lst, with bravo from the replayed record and charlie from this
    // run; the record, now part of it, goes.
    teams.save();
    QCOMPARE(folder.read(listName), listFile({"alpha", "bravo", "charlie"}));
    QCOMPARE(folder.files(), (QStringList{backupName, listName}));
}

void TestListChanges::recordChangedBySomeoneElseIsFolded()
{
    const TestFolder folder;
    folder.write(backupName, listFile({"alpha"}));
    TeamList teams(folder.folder());
    teams.load();
    teams.insert(QStringLiteral("bravo"));
    teams.record({}, {QStringLiteral("bravo")});
    // Emptied, or replaced by a record of another list, while the program ran.
    folder.write(recordName, recordOf({"other"}, {"+x"}));
    teams.insert(QStringLiteral("charlie"));
    teams.record({}, {QStringLiteral("charlie")});
    // Appended to a record of another list, "+charlie" would be lost at the next start. The
    // program's own rows are written whole instead, and "x" from the foreign record is not among
    // them.
    QCOMPARE(folder.read(backupName), listFile({"alpha", "bravo", "charlie"}));
    QVERIFY(!folder.exists(recordName));
}

void TestListChanges::recordThatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");

    QTest::newRow("link") << "link"
                          << "teams.chg is a link; the program writes only its own files";
    // Opening a pipe for writing in the plain way waits until someone reads from it; here the call
    // has to fail instead.
    QTest::newRow("named pipe") << "pipe"
                                << "Cannot create file teams.chg";
    QTest::newRow("folder") << "folder"
                            << "Cannot create file teams.chg";
}

void TestListChanges::recordThatIsNoFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    const TestFolder folder;
    folder.write(backupName, listFile({"alpha"}));
    TeamList teams(folder.folder());
    teams.load();
    const QString path = folder.filePath(recordName);
    // Named but not created: a write that followed the link would bring it into being outside the
    // program's folder.
    const QString victim = folder.parentPath() + QStringLiteral("/victim.rob");
    if (kind == u"link")
        QVERIFY(QFile::link(victim, path));
    else if (kind == u"pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    else
        QVERIFY(QDir(folder.path()).mkdir(recordName));
    // Taken after the link or pipe is made, so that the comparison shows just what the change did.
    const QStringList outside = folder.outsideSnapshot();
    teams.insert(QStringLiteral("bravo"));
    QCOMPARE(failureOf([&] { teams.record({}, {QStringLiteral("bravo")}); }), message);
    QCOMPARE(folder.outsideSnapshot(), outside);
    QCOMPARE(folder.read(backupName), listFile({"alpha"}));
}

void TestListChanges::unwrittenChangeGoesWithTheNext_data()
{
    QTest::addColumn<bool>("recordedBefore");
    QTest::addColumn<Undo>("undo");
    QTest::addColumn<int>("teamsAddedNext");
    // The record after the change that follows the failed one; "<no file>" when the list was written whole.
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QStringList>("rows");

    const QStringList base{"alpha", "bravo"};
    QTest::newRow("a new record") << false << Undo::None << 1 << recordOf(base, {"-alpha", "+team1"})
                                  << QStringList{"bravo", "team1"};
    QTest::newRow("appended to the record")
        << true << Undo::None << 1 << recordOf(base, {"+before", "-alpha", "+team1"})
        << QStringList{"before", "bravo", "team1"};
    // The undo put alpha back, so "-alpha" must not be written; replayed, it would remove a row
    // still shown.
    QTest::newRow("undone by the caller")
        << false << Undo::Done << 1 << recordOf(base, {"+team1"}) << QStringList{"alpha", "bravo", "team1"};
    // An undo that returns false leaves alpha removed, so the change waits as if no undo had been
    // given.
    QTest::newRow("not undone by the caller: pending")
        << false << Undo::Refused << 1 << recordOf(base, {"-alpha", "+team1"}) << QStringList{"bravo", "team1"};
    QStringList many{"bravo"};
    // With "+before" and "-alpha" the record would come to maxRecordedChanges + 2 lines, past the
    // bound, so the list file is written instead.
    for (int n = 1; n <= TeamList::maxRecordedChanges; ++n)
        many.append(QStringLiteral("team%1").arg(n));
    QTest::newRow("the next writes the list whole") << true << Undo::None << int(TeamList::maxRecordedChanges)
                                                    << TestFolder::noFile << (QStringList{"before"} + many);
}

// A change whose write failed (the failure raised, the change made) is
// written before the next one that can be written, so that after a kill the
// list is the one shown.
void TestListChanges::unwrittenChangeGoesWithTheNext()
{
    QFETCH(bool, recordedBefore);
    QFETCH(Undo, undo);
    QFETCH(int, teamsAddedNext);
    QFETCH(QByteArray, record);
    QFETCH(QStringList, rows);
    const TestFolder folder;
    folder.write(backupName, listFile({"alpha", "bravo"}));
    TeamList teams(folder.folder());
    teams.load();
    if (recordedBefore) {
        teams.insert(QStringLiteral("before"));
        teams.record({}, {QStringLiteral("before")});
    }
    {
        // Held for this block; its end puts the record back before the next change is recorded.
        const BlockedRecord blocked(folder);
        // alpha sorts before both "before" and bravo, so it is at 0 whether or not a change was
        // recorded earlier.
        teams.removeAt(0);
        int undoAsked = 0;
        const auto undoRemoval = [&] {
            ++undoAsked;
            if (undo == Undo::Refused)
                return false;
            teams.insert(QStringLiteral("alpha"));
            return true;
        };
        // The failure is raised even when the undo took the change back.
        QCOMPARE(failureOf([&] {
                     if (undo == Undo::None)
                         teams.record({QStringLiteral("alpha")}, {});
                     else
                         teams.record({QStringLiteral("alpha")}, {}, undoRemoval);
                 }),
                 QStringLiteral("Cannot create file teams.chg"));
        QCOMPARE(undoAsked, undo == Undo::None ? 0 : 1);
    }
    QStringList added;
    for (int n = 1; n <= teamsAddedNext; ++n)
        added.append(QStringLiteral("team%1").arg(n));
    teams.insertMany(added);
    teams.record({}, added);
    QCOMPARE(teams.rows(), rows);
    if (record != TestFolder::noFile) {
        const QByteArray written = folder.read(recordName);
        // The header is left out of this comparison. That it fits shows below, where a start makes
        // the changes: with another identity it would ignore them.
        QCOMPARE(written.mid(written.indexOf("\r\n")), record.mid(record.indexOf("\r\n")));
    } else {
        QVERIFY(!folder.exists(recordName));
        QCOMPARE(folder.read(backupName), listFile(rows));
    }

    // Killed now: the next start lists what was shown.
    TeamList next(folder.folder());
    next.load();
    QCOMPARE(next.rows(), rows);
}

void TestListChanges::readFolderWritesNothing_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QByteArray>("backup");
    QTest::addColumn<QByteArray>("record");
    // "<none>" for no list at all.
    QTest::addColumn<QStringList>("rows");

    const QByteArray absent = TestFolder::noFile;
    const QStringList base{"bravo", "alpha", "charlie"};
    // Sorted, the base is alpha, bravo, charlie. "+delta" and "-alpha" leave bravo, charlie,
    // delta; the rename gives charlie, delta, zulu.
    const QByteArray changes = recordOf(base, {"+delta", "-alpha", "~bravo", "+zulu"});
    // The rows come back sorted although the file is not. A start in that folder would also write
    // the list back in order, which must not happen here.
    QTest::newRow("running or killed: its changes made")
        << absent << listFile(base) << changes << QStringList{"charlie", "delta", "zulu"};
    // "-charl" has no line end, so charlie stays. The changes before it are made, and the damaged
    // record is left in place.
    QTest::newRow("a cut-off change left out")
        << absent << listFile(base) << changes + "-charl" << QStringList{"charlie", "delta", "zulu"};
    QTest::newRow("a record of another list ignored")
        << absent << listFile(base) << recordOf({"alpha"}, {"-alpha"}) << QStringList{"alpha", "bravo", "charlie"};
    // teams.lst is preferred over teams.bak, so "old" does not show.
    QTest::newRow("against teams.lst") << listFile(base) << listFile({"old"}) << changes
                                       << QStringList{"charlie", "delta", "zulu"};
    // The record fits the backup, but the list read is teams.lst, which already has delta.
    QTest::newRow("teams.lst, its backup's record ignored")
        << listFile({"alpha", "delta"}) << listFile({"alpha"}) << recordOf({"alpha"}, {"+delta"})
        << QStringList{"alpha", "delta"};
    QTest::newRow("no record") << absent << listFile(base) << absent << QStringList{"alpha", "bravo", "charlie"};
    // Without list files the list counts as empty, and a record made against an empty list fits
    // it.
    QTest::newRow("only a record of an empty list")
        << absent << absent << recordOf({}, {"+delta"}) << QStringList{"delta"};
    // The changes belong to a list that is not there; made on an empty one they would give rows
    // that list never had.
    QTest::newRow("only a record of another list") << absent << absent << changes << QStringList{"<none>"};
    QTest::newRow("nothing") << absent << absent << absent << QStringList{"<none>"};
}

// Another copy's folder, running or killed, is read as a start there would
// read it, and left exactly as it was.
void TestListChanges::readFolderWritesNothing()
{
    QFETCH(QByteArray, list);
    QFETCH(QByteArray, backup);
    QFETCH(QByteArray, record);
    QFETCH(QStringList, rows);
    const TestFolder folder;
    for (const auto &[name, bytes] : {std::pair(listName, list), {backupName, backup}, {recordName, record}}) {
        if (bytes != TestFolder::noFile)
            folder.write(name, bytes);
    }
    const QStringList files = folder.files();

    const std::optional<QStringList> read = TeamList::readFolder(folder.folder());

    // An empty optional means no list at all, which differs from a list without rows.
    QCOMPARE(read.value_or(QStringList{"<none>"}), rows);
    QCOMPARE(folder.files(), files);
    // A missing file reads as TestFolder::noFile, the same value the table uses, so absent files
    // are compared too.
    QCOMPARE(folder.read(listName), list);
    QCOMPARE(folder.read(backupName), backup);
    QCOMPARE(folder.read(recordName), record);
}

QTEST_MAIN(TestListChanges)
#include "tst_records_listchanges.moc"

/*
 * Runs TeamList and TeamListModel against real files in a TestFolder and checks the bytes left on
 * disk as well as the rows in memory. Reading and writing of the list file come first, then a
 * whole run: load turns the list file into the backup, and save writes a new list beside it. The
 * model tests go through loadRows and also watch the signals and texts a view depends on. A slot
 * ending in _data fills the table for the slot it is named after, which fetches columns by name,
 * so names and types must agree in both. Failures are compared by their message text through
 * failureOf.
 */
#include "commands/TeamListModel.h"
#include "records/TeamList.h"
#include "tests/support/TestFolder.h"
#include "tests/support/Testing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

namespace {

// The expected messages below spell this name out as teams.lst, so a change of the constant needs
// those texts changed too.
const QString listName = ProgramFolder::teamListName;
const QString backupName = ProgramFolder::teamListBackupName;

// The value noFile marks a file that is not to exist, which an empty QByteArray cannot do, as that
// stands for a file of no bytes.
void writeUnlessAbsent(const TestFolder &folder, const QString &name, const QByteArray &bytes)
{
    if (bytes != TestFolder::noFile)
        folder.write(name, bytes);
}

// A model loaded from a list file holding these rows.
void loadRows(TeamListModel &model, const TestFolder &folder, const QStringList &rows)
{
    // The rows reach the file in the order given, because writeFile does not sort; any order seen
    // afterwards is the work of load.
    TeamList::writeFile(folder.filePath(listName), rows);
    model.load();
}

} // namespace

// QTest runs the private slots in the order declared here, and calls a _data slot just before the
// test it belongs to.
class TestTeamList : public QObject
{
    Q_OBJECT

private slots:
    void readsLines_data();
    void readsLines();
    void writesCrLf_data();
    void writesCrLf();
    void keepsEightBitBytes();
    void missingFileCannotOpen();
    void failedWriteKeepsOldFile();
    void startStates_data();
    void startStates();
    void unreadableListLeftAsItWas_data();
    void unreadableListLeftAsItWas();
    void rowsInNaturalOrder_data();
    void rowsInNaturalOrder();
    void addedRowTakesItsPlace_data();
    void addedRowTakesItsPlace();
    void rowOutsideListIsRangeError_data();
    void rowOutsideListIsRangeError();
    void unrecordedRename_data();
    void unrecordedRename();
};

void TestTeamList::readsLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("CR LF") << QByteArray("alpha\r\nbravo\r\n") << QStringList{"alpha", "bravo"};
    QTest::newRow("LF") << QByteArray("alpha\nbravo\n") << QStringList{"alpha", "bravo"};
    QTest::newRow("CR") << QByteArray("alpha\rbravo\r") << QStringList{"alpha", "bravo"};
    // Three ends make four rows. If the CR and LF of the pair counted singly, an empty row would
    // stand between c and d.
    QTest::newRow("mixed ends") << QByteArray("a\rb\nc\r\nd") << QStringList{"a", "b", "c", "d"};
    // An end closes a line rather than separating two: with or without the last CR LF the result
    // is two rows, not three.
    QTest::newRow("last line without end") << QByteArray("alpha\r\nbravo") << QStringList{"alpha", "bravo"};
    QTest::newRow("empty line is a row") << QByteArray("alpha\r\n\r\nbravo\r\n") << QStringList{"alpha", "", "bravo"};
    // CR and LF pair up only in that order. Here the LF ends alpha, the CR ends an empty line, and
    // bravo follows.
    QTest::newRow("LF CR is two ends") << QByteArray("alpha\n\rbravo") << QStringList{"alpha", "", "bravo"};
    // One end closes one empty line, so this gives one row, whereas the file of no bytes above
    // gives none.
    QTest::newRow("only an end") << QByteArray("\r\n") << QStringList{""};
    QTest::newRow("blanks kept") << QByteArray(" alpha \r\n") << QStringList{" alpha "};
}

void TestTeamList::readsLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    TestFolder folder;
    folder.write(listName, bytes);

    QCOMPARE(TeamList::readFile(folder.filePath(listName)), rows);
}

void TestTeamList::writesCrLf_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("no rows") << QStringList() << QByteArray("");
    QTest::newRow("rows in order given") << QStringList{"bravo", "alpha"} << QByteArray("bravo\r\nalpha\r\n");
    // An empty row becomes a bare CR LF, which readsLines shows coming back as an empty row, so it
    // survives a round trip.
    QTest::newRow("empty row") << QStringList{"", "alpha"} << QByteArray("\r\nalpha\r\n");
}

void TestTeamList::writesCrLf()
{
    QFETCH(QStringList, rows);
    QFETCH(QByteArray, bytes);
    TestFolder folder;
    // The old text is longer than what replaces it. Bytes left over from it would show at once,
    // most plainly for the table row with no rows, where the file must end up empty.
    folder.write(listName, "old contents that are longer\r\n");

    TeamList::writeFile(folder.filePath(listName), rows);

    QCOMPARE(folder.read(listName), bytes);
}

void TestTeamList::keepsEightBitBytes()
{
    TestFolder folder;
    // None of these high bytes would survive being read as UTF-8. Windows-1252 assigns no
    // character to the five on the last line, so a conversion that put a substitute in their place
    // would change the file. A hex escape takes in all hex digits after it; u is not one, so the
    // second line begins with the byte 0x80 and the letters uro.
    const QByteArray bytes("Caf\xe9\r\n\x80uro\r\n\x81\x8d\x8f\x90\x9d\r\n");
    folder.write(listName, bytes);

    // The inner call has read the whole file before writeFile starts, so one path can serve as
    // source and target.
    TeamList::writeFile(folder.filePath(listName), TeamList::readFile(folder.filePath(listName)));

    QCOMPARE(folder.read(listName), bytes);
}

void TestTeamList::missingFileCannotOpen()
{
    TestFolder folder;

    // The message gives the bare file name, not the path that was passed in.
    QCOMPARE(failureOf([&] { TeamList::readFile(folder.filePath(listName)); }),
             QStringLiteral("Cannot open file teams.lst"));
}

void TestTeamList::failedWriteKeepsOldFile()
{
    TestFolder folder;
    // A folder of that name cannot be replaced by the file.
    QVERIFY(QDir(folder.path()).mkdir(listName));

    QCOMPARE(failureOf([&] { TeamList::writeFile(folder.filePath(listName), {"alpha"}); }),
             QStringLiteral("Cannot create file teams.lst"));
    // The writer may not clear the name first and then fail: what stood there must still stand
    // there.
    QVERIFY(QFileInfo(folder.filePath(listName)).isDir());
}

void TestTeamList::startStates_data()
{
    // The columns follow time: list and backup lie on disk before load, rows and
    // backupWhileRunning hold between load and save, and listAfterExit is the list once save is
    // done.
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QByteArray>("backup");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QByteArray>("backupWhileRunning");
    QTest::addColumn<QByteArray>("listAfterExit");

    const QByteArray absent = TestFolder::noFile;
    // With nothing to load no backup is made, yet save still writes a list, of no bytes.
    QTest::newRow("neither file") << absent << absent << QStringList() << absent << QByteArray("");
    // The previous run ended without Exit.
    QTest::newRow("only backup") << absent << QByteArray("alpha\r\nbravo\r\n") << QStringList{"alpha", "bravo"}
                                 << QByteArray("alpha\r\nbravo\r\n") << QByteArray("alpha\r\nbravo\r\n");
    // Written back in order once, so that the next start has nothing to sort.
    QTest::newRow("only backup, out of order") << absent << QByteArray("bravo\nalpha") << QStringList{"alpha", "bravo"}
                                               << QByteArray("alpha\r\nbravo\r\n") << QByteArray("alpha\r\nbravo\r\n");
    // The list wins over the backup: charlie is loaded and becomes the new backup, and the older
    // backup is gone.
    QTest::newRow("both files") << QByteArray("charlie\r\n") << QByteArray("old\r\n") << QStringList{"charlie"}
                                << QByteArray("charlie\r\n") << QByteArray("charlie\r\n");
}

void TestTeamList::startStates()
{
    QFETCH(QByteArray, list);
    QFETCH(QByteArray, backup);
    QFETCH(QStringList, rows);
    QFETCH(QByteArray, backupWhileRunning);
    QFETCH(QByteArray, listAfterExit);
    TestFolder folder;
    writeUnlessAbsent(folder, listName, list);
    writeUnlessAbsent(folder, backupName, backup);
    // Taken after the files are laid out and compared again at the end, so that load and save
    // together must leave it unchanged.
    const QStringList outside = folder.outsideSnapshot();
    TeamList teams(folder.folder());

    teams.load();

    QCOMPARE(teams.rows(), rows);
    // No list file exists during a run. A run that ends without save therefore leaves the state of
    // the row "only backup", from which the next load recovers.
    QCOMPARE(folder.read(listName), TestFolder::noFile);
    QCOMPARE(folder.read(backupName), backupWhileRunning);

    teams.save();

    QCOMPARE(folder.read(listName), listAfterExit);
    // The backup of this run stays beside the new list.
    QCOMPARE(folder.read(backupName), backupWhileRunning);
    QCOMPARE(folder.outsideSnapshot(), outside);
}

void TestTeamList::unreadableListLeftAsItWas_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("exitMessage");

    // For these two kinds save itself refuses, because the earlier load failed. The folder gets
    // the message of an ordinary failed write instead.
    const QString leftAsItWas = QStringLiteral("teams.lst could not be read at start and is left as it was");
    QTest::newRow("named pipe") << "pipe" << leftAsItWas;
    QTest::newRow("no read permission") << "unreadable" << leftAsItWas;
    // The backup cannot be renamed onto a folder, and a folder is no list to keep.
    QTest::newRow("folder, backup beside") << "folder"
                                           << "Cannot create file teams.lst";
}

void TestTeamList::unreadableListLeftAsItWas()
{
    QFETCH(QString, kind);
    QFETCH(QString, exitMessage);
    if (kind == QLatin1String("unreadable") && runningAsRoot())
        QSKIP("root reads every file");
    TestFolder folder;
    const QString list = folder.filePath(listName);
    const QByteArray backup = "alpha\r\n";
    folder.write(backupName, backup);
    if (kind == QLatin1String("pipe")) {
        // An ordinary open of a pipe for reading waits until someone writes, and nobody does here.
        // A load that opened it that way would hang rather than fail.
        QCOMPARE(::mkfifo(QFile::encodeName(list).constData(), 0600), 0);
    } else if (kind == QLatin1String("unreadable")) {
        folder.write(listName, "bravo\r\n");
        // With the write bit alone, reading fails although the owner may still write.
        QVERIFY(QFile::setPermissions(list, QFileDevice::WriteOwner));
    } else {
        QVERIFY(QDir(folder.path()).mkdir(listName));
    }
    const QFileInfo before(list);
    TeamList teams(folder.folder());

    QCOMPARE(failureOf([&] { teams.load(); }), QStringLiteral("Cannot open file teams.lst"));

    // The backup holds alpha, but it stands in for a list that is absent, not for one that cannot
    // be read, so the failed load leaves no rows.
    QCOMPARE(teams.rows(), QStringList());
    QCOMPARE(folder.read(backupName), backup);
    // Gives save something to write. The row must outlast the refused save, since the last lines
    // expect it in the new list.
    teams.insert(QStringLiteral("charlie"));
    QCOMPARE(failureOf([&] { teams.save(); }), exitMessage);
    const QFileInfo after(list);
    QCOMPARE(after.isFile(), before.isFile());
    QCOMPARE(after.isDir(), before.isDir());
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.permissions(), before.permissions());
    QCOMPARE(folder.read(backupName), backup);

    // Once the list is out of the way, Exit writes this run's rows.
    if (before.isDir())
        QVERIFY(QDir(folder.path()).rmdir(listName));
    else
        QVERIFY(QFile::remove(list));
    // The same object is asked again: a refused save neither drops the rows nor bars a later one.
    teams.save();
    QCOMPARE(folder.read(listName), QByteArray("charlie\r\n"));
}

void TestTeamList::rowsInNaturalOrder_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("reversed") << QStringList{"charlie", "bravo", "alpha"} << QStringList{"alpha", "bravo", "charlie"};
    QTest::newRow("case ignored") << QStringList{"bravo", "Charlie", "ALPHA"}
                                  << QStringList{"ALPHA", "bravo", "Charlie"};
    QTest::newRow("duplicates kept") << QStringList{"b", "a", "b", "a"} << QStringList{"a", "a", "b", "b"};
    QTest::newRow("empty row first") << QStringList{"alpha", ""} << QStringList{"", "alpha"};
    // Runs of digits compare by value. Compared as text, 1114 and 254 would come before 33.
    QTest::newRow("numbers by value") << QStringList{"6810", "254", "1114", "33"}
                                      << QStringList{"33", "254", "1114", "6810"};
    // The first number decides before the letters after it: 254a and 254b precede 1678. Team 9
    // precedes team 10 because case is ignored and 9 is less than 10.
    QTest::newRow("numbers among letters") << QStringList{"team 10", "Team 9", "254b", "254a", "1678"}
                                           << QStringList{"254a", "254b", "1678", "Team 9", "team 10"};
    // 07, 7 and 007 have the same value, so the sort must be stable to leave them in the order
    // given; 6 is less and moves to the front.
    QTest::newRow("leading zeros tie, in the order given")
        << QStringList{"07", "7", "007", "6"} << QStringList{"6", "07", "7", "007"};
}

void TestTeamList::rowsInNaturalOrder()
{
    QFETCH(QStringList, given);
    QFETCH(QStringList, shown);
    TestFolder folder;
    TeamList teams(folder.folder());

    teams.setRows(given);

    QCOMPARE(teams.rows(), shown);

    // The view shows the rows in the same order.
    TeamListModel model(folder.folder());
    // The same rows now come in through the file and load, where above they came through setRows;
    // both ways must sort alike.
    loadRows(model, folder, given);
    QCOMPARE(model.rows(), shown);
    QCOMPARE(model.rowCount(), shown.size());
    for (int i = 0; i < shown.size(); ++i)
        QCOMPARE(model.index(i).data().toString(), shown[i]);
}

void TestTeamList::addedRowTakesItsPlace_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("first") << "Able" << 0 << QStringList{"Able", "alpha", "charlie"};
    QTest::newRow("between") << "Bravo" << 1 << QStringList{"alpha", "Bravo", "charlie"};
    QTest::newRow("last") << "delta" << 2 << QStringList{"alpha", "charlie", "delta"};
    // ALPHA and alpha are equal when case is ignored, and a new row goes behind its equals, so the
    // index is 1 and not 0.
    QTest::newRow("duplicate after its equal") << "ALPHA" << 1 << QStringList{"alpha", "ALPHA", "charlie"};
    QTest::newRow("empty") << "" << 0 << QStringList{"", "alpha", "charlie"};
}

void TestTeamList::addedRowTakesItsPlace()
{
    QFETCH(QString, row);
    QFETCH(int, index);
    QFETCH(QStringList, shown);
    TestFolder folder;
    TeamListModel model(folder.folder());
    loadRows(model, folder, {"charlie", "alpha"});
    // Holds first and last of each signal in one flat list, so a second signal would make it four
    // numbers long. The connection is made after loading, which keeps signals of the load out.
    QList<int> inserted;
    connect(&model, &QAbstractItemModel::rowsInserted, this,
            [&inserted](const QModelIndex &, int first, int last) { inserted << first << last; });

    QCOMPARE(model.addRow(row), index);

    QCOMPARE(model.rows(), shown);
    // The view hears of exactly the one row, where it went.
    QCOMPARE(inserted, (QList<int>{index, index}));
    QCOMPARE(model.index(index).data().toString(), row);
}

void TestTeamList::rowOutsideListIsRangeError_data()
{
    QTest::addColumn<int>("index");

    QTest::newRow("-1") << -1;
    // With two rows the valid indexes are 0 and 1, so 2 is the first one past the end.
    QTest::newRow("count") << 2;
}

void TestTeamList::rowOutsideListIsRangeError()
{
    QFETCH(int, index);
    TestFolder folder;
    TeamListModel model(folder.folder());
    loadRows(model, folder, {"alpha", "bravo"});
    // Counts announcements of a removal. The index has to be checked before the view is told, or
    // the view would expect a removal that does not follow.
    int removals = 0;
    connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [&removals] { ++removals; });

    QCOMPARE(failureOf([&] { model.row(index); }), QStringLiteral("Range check error"));
    QCOMPARE(failureOf([&] { model.removeRowAt(index); }), QStringLiteral("Range check error"));
    QCOMPARE(model.rows(), (QStringList{"alpha", "bravo"}));
    // The model's load has moved the list file away, so this second list gets its rows from the
    // backup.
    TeamList list(folder.folder());
    list.load();
    QCOMPARE(failureOf([&] { list.at(index); }), QStringLiteral("Range check error"));
    QCOMPARE(removals, 0);
}

void TestTeamList::unrecordedRename_data()
{
    // The value the callback given to renameRowAt returns, which decides between putting the row
    // back and keeping the new name.
    QTest::addColumn<bool>("undoneElsewhere");
    QTest::addColumn<QStringList>("rows");
    // The list a start lists after the next change is recorded.
    QTest::addColumn<QStringList>("recorded");

    QTest::newRow("undone elsewhere: the row put back")
        << true << QStringList{"Alpha", "alpha", "bravo"} << QStringList{"Alpha", "alpha", "bravo", "charlie"};
    // The renamed row sorts last as zulu. Recording charlie afterwards must record the pending
    // rename with it, so a new start lists both.
    QTest::newRow("not undone elsewhere: the rename stands, pending")
        << false << QStringList{"Alpha", "bravo", "zulu"} << QStringList{"Alpha", "bravo", "charlie", "zulu"};
}

// A rename whose change cannot be recorded (a folder stands in the record's place) is undone when what went
// with it could be, and the failure said either way.
void TestTeamList::unrecordedRename()
{
    QFETCH(bool, undoneElsewhere);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, recorded);
    TestFolder folder;
    TeamListModel model(folder.folder());
    // Alpha and alpha tie in the sort and keep this order, so index 1 is the lower-case row, and
    // an undo has to bring back that spelling in that place.
    loadRows(model, folder, {"Alpha", "alpha", "bravo"});
    // Made after loading, so the rename is the first step to meet the obstacle.
    QVERIFY(QDir(folder.path()).mkdir(ProgramFolder::teamListChangesName));

    QCOMPARE(failureOf([&] { model.renameRowAt(1, QStringLiteral("zulu"), [&] { return undoneElsewhere; }); }),
             QStringLiteral("Cannot create file teams.chg"));

    QCOMPARE(model.rows(), rows);
    QVERIFY(QDir(folder.path()).rmdir(ProgramFolder::teamListChangesName));
    model.addRow(QStringLiteral("charlie"));
    // The model has not been saved, so this load has to rebuild the rows from what a run in
    // progress leaves on disk.
    TeamList next(folder.folder());
    next.load();
    QCOMPARE(next.rows(), recorded);
}

// Starts a QCoreApplication, so the model is tested without a display. The include below brings in
// the meta-object code that Q_OBJECT needs for a class defined in a source file.
QTEST_GUILESS_MAIN(TestTeamList)
#include "tst_app_teamlist.moc"

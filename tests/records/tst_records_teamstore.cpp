/*
 * Checks how team files are saved, one at a time or as a batch, when other programs may change the
 * folder meanwhile. A batch gathers staged files, rows for the list and pictures to copy; place()
 * then has the rows listed, puts the files under their names and takes back the rows of teams that
 * did not get there. ListingLog stands in for the list and notes the order of events, and a signal
 * spy catches which teams were reported as written. Each test works in its own TestFolder, so the
 * folder's files can be compared as a whole.
 */
#include "platform/Failure.h"
#include "records/TeamFile.h"
#include "records/TeamStore.h"
#include "tests/support/TestFolder.h"
#include "tests/support/Testing.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <functional>

using Placed = TeamStore::Batch::Placed;
using Result = Placed::Result;
using Change = std::function<void(const TestFolder &folder)>;
// Change and Result need this to travel through Qt's variant-based test data. The aliases keep the
// type names free of commas and colons inside the macro.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Result)

namespace {

const QByteArray alphaFile = crlfLines({"#rup", "<**********>"});
// These lines and the bytes below say the same thing twice: save() takes lines without line ends
// and the file must hold them with CR LF. Change both together.
const QStringList savedLines{"!rup", "-seen", "<**********>"};
const QByteArray savedFile = crlfLines({"!rup", "-seen", "<**********>"});
// Common file systems allow 255 bytes for a name, so 300 characters are refused even before the
// extension is added.
const QString longName(300, u'n');

// What a batch listed, and which of the files named were in place when it did.
struct ListingLog
{
    QStringList listed;
    QStringList unlisted;
    QStringList placedWhenListed;
    std::optional<Failure> failure;

    // The callbacks hold this log and the folder by reference, so both must outlive the batch. The
    // tests ensure it by declaring them before the batch. The names are copied.
    TeamStore::Batch::Listing listing(const TestFolder &folder, const QStringList &names)
    {
        return {[this, &folder, names](const QStringList &rows) {
                    // The failure is thrown before anything is recorded, so a listing that fails
                    // leaves the log as it was.
                    if (failure)
                        throw *failure;
                    listed += rows;
                    for (const QString &name : names) {
                        if (folder.exists(name))
                            placedWhenListed.append(name);
                    }
                },
                [this](const QStringList &rows) { unlisted += rows; }};
    }
};

// Joins the teams of all signals caught so far into one list. The number of signals is lost in
// this, so a test that cares about it has to check the spy's size too.
QStringList writtenTeams(const QSignalSpy &spy)
{
    QStringList teams;
    for (const QList<QVariant> &signal : spy)
        teams += signal.at(0).toStringList();
    return teams;
}

} // namespace

class TestTeamStore : public QObject
{
    Q_OBJECT

private slots:
    void saveComparesWithWhatWasRead_data();
    void saveComparesWithWhatWasRead();
    void fileOfAnotherLetterCase_data();
    void fileOfAnotherLetterCase();
    void batchListsBeforePlacing();
    void batchLeavesChangedFiles_data();
    void batchLeavesChangedFiles();
    void batchFailure_data();
    void batchFailure();
    void batchThatCannotListPlacesNothing();
    void batchCopiesBeforeTheTeamFile();
};

void TestTeamStore::saveComparesWithWhatWasRead_data()
{
    QTest::addColumn<bool>("hadFile");
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("changed");

    // The lambdas are stored as Change because the data row checks the type of each value against
    // its column, and a bare lambda has a type of its own.
    const Change none = [](const TestFolder &) {};
    const Change rewritten = [](const TestFolder &folder) { folder.write("alpha.rob", crlfLines({"#rdown", "-x"})); };
    // Removing the file first makes the second one a new file. It still counts as unchanged, so
    // the contents decide and not which file it is.
    const Change sameBytes = [](const TestFolder &folder) {
        QFile::remove(folder.filePath("alpha.rob"));
        folder.write("alpha.rob", alphaFile);
    };
    const Change removed = [](const TestFolder &folder) { QFile::remove(folder.filePath("alpha.rob")); };
    const Change made = [](const TestFolder &folder) { folder.write("alpha.rob", alphaFile); };
    QTest::newRow("as read") << true << none << false;
    QTest::newRow("written again with the same bytes") << true << sameBytes << false;
    QTest::newRow("other bytes") << true << rewritten << true;
    QTest::newRow("removed") << true << removed << true;
    QTest::newRow("no file, none since") << false << none << false;
    QTest::newRow("no file, one made since") << false << made << true;
}

// A save replaces a file another window or program changed since it was read only when asked to.
void TestTeamStore::saveComparesWithWhatWasRead()
{
    QFETCH(bool, hadFile);
    QFETCH(Change, change);
    QFETCH(bool, changed);
    TestFolder folder;
    if (hadFile)
        folder.write("alpha.rob", alphaFile);
    // Taken before the change, as a window would when it opens the team. For the rows without a
    // file it records that there was none, so a file made later counts as a change.
    const TeamFileState read = TeamFileState::of(folder.filePath("alpha.rob"));
    change(folder);
    // Taken after the change: this is the other program's version, which a save with Keep has to
    // leave alone.
    const QByteArray before = folder.read("alpha.rob");
    TeamStore &store = folder.store();
    QSignalSpy written(&store, &TeamStore::teamsWritten);

    const std::optional<TeamFileState> kept = store.save("alpha", savedLines, read, TeamStore::IfChanged::Keep);

    // An empty result is how save() says that it left the file alone. It is no failure and nothing
    // is thrown.
    QCOMPARE(kept.has_value(), !changed);
    QCOMPARE(folder.read("alpha.rob"), changed ? before : savedFile);
    QCOMPARE(writtenTeams(written), changed ? QStringList() : QStringList{"alpha"});
    // The old state is passed again on purpose. Where the first save went through, the file now
    // differs from that state by our own doing, and Replace must write in either case.
    const std::optional<TeamFileState> replaced = store.save("alpha", savedLines, read, TeamStore::IfChanged::Replace);
    QVERIFY(replaced);
    QCOMPARE(folder.read("alpha.rob"), savedFile);
    // What it gives is what the file now holds.
    QVERIFY(!replaced->changedAt(folder.filePath("alpha.rob")));
    // Nothing but the team file may remain, so no staged file is left behind by either save.
    QCOMPARE(folder.files(), QStringList{"alpha.rob"});
}

void TestTeamStore::fileOfAnotherLetterCase_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("teamFile");

    QTest::newRow("its own name") << QStringList{"alpha.rob", "alpha.ROB"} << "alpha.rob";
    QTest::newRow("the extension in capitals") << QStringList{"alpha.ROB"} << "alpha.ROB";
    QTest::newRow("the name in capitals, as a FAT stick shows it") << QStringList{"ALPHA.ROB"} << "ALPHA.ROB";
    // Capitals come before small letters in byte order, "A" being 0x41 and "a" 0x61, so the choice
    // does not depend on the order in which the folder lists its files.
    QTest::newRow("several: the first by byte order") << QStringList{"alpha.Rob", "ALPHA.ROB"} << "ALPHA.ROB";
    // A longer name or another extension is no match. The path is then the ordinary one, although
    // no file is there yet.
    QTest::newRow("none: its own name") << QStringList{"alpha.txt", "alphas.rob"} << "alpha.rob";
}

void TestTeamStore::fileOfAnotherLetterCase()
{
    QFETCH(QStringList, files);
    QFETCH(QString, teamFile);
    TestFolder folder;
    for (const QString &name : files)
        folder.write(name, name.toLatin1());

    QCOMPARE(folder.store().pathOf("alpha"), folder.filePath(teamFile));
    // An empty layout is enough, because the test looks at the file's state and not at the record.
    TeamRecordReader reader(folder.folder(), Layout());
    const TeamStore::Shown shown = folder.store().read("alpha", reader);
    QCOMPARE(shown.state.exists(), folder.exists(teamFile));
    // The state must belong to the file that was found. Had it been taken under the ordinary name,
    // "alpha.ROB" would seem changed at once on a file system that tells letter cases apart.
    QVERIFY(!shown.state.changedAt(folder.filePath(teamFile)));
}

// A kill between the two steps leaves no team file written that the list does not name.
void TestTeamStore::batchListsBeforePlacing()
{
    TestFolder folder;
    folder.write("bravo.rob", alphaFile);
    ListingLog log;
    QSignalSpy written(&folder.store(), &TeamStore::teamsWritten);
    // Declared outside the block so that the results can still be checked after the batch is gone.
    QList<Placed> placed;
    {
        TeamStore::Batch batch(folder.store(), FileServices::Sync::ToDisk,
                               log.listing(folder, {"alpha.rob", "bravo.rob", "charlie.rob"}));
        batch.addNew("alpha", QStringLiteral("alpha")).writeLine(QByteArrayView("#rup"));
        // bravo passes no row, since a replaced team can be in the list already. Its file is
        // placed like the others but adds nothing to the listed rows.
        batch.addReplacement("bravo", "bravo.rob", TeamFileState::of(folder.filePath("bravo.rob")), std::nullopt)
            .writeLine(QByteArrayView("!rup"));
        batch.addRow(QStringLiteral("delta"));
        batch.addNew("charlie", QStringLiteral("")).writeLine(QByteArrayView("-c"));
        placed = batch.place();
        // The files are in place by now, yet no signal has been sent. It comes when the batch is
        // destroyed at the end of this block.
        QCOMPARE(writtenTeams(written), QStringList());
    }

    // The row from addRow() comes first although alpha was added before it. The teams' own rows
    // follow in the order added, without bravo.
    QCOMPARE(log.listed, (QStringList{"delta", "alpha", ""}));
    // bravo's old file was there all along.
    QCOMPARE(log.placedWhenListed, QStringList{"bravo.rob"});
    // delta is a row without a file, so it has no result here.
    QCOMPARE(placed.size(), 3);
    for (const Placed &team : std::as_const(placed))
        QCOMPARE(team.result, Result::Written);
    QCOMPARE(folder.read("alpha.rob"), crlfLines({"#rup"}));
    QCOMPARE(folder.read("bravo.rob"), crlfLines({"!rup"}));
    QCOMPARE(folder.read("charlie.rob"), crlfLines({"-c"}));
    QCOMPARE(log.unlisted, QStringList());
    // Said once, when the command's batch is done.
    QCOMPARE(written.size(), 1);
    QCOMPARE(writtenTeams(written), (QStringList{"alpha", "bravo", "charlie"}));
}

void TestTeamStore::batchLeavesChangedFiles_data()
{
    QTest::addColumn<bool>("replacement");
    // alpha's file names a picture copied in with it.
    QTest::addColumn<bool>("picture");
    QTest::addColumn<Change>("change");

    QTest::newRow("a replaced file written meanwhile")
        << true << false << Change([](const TestFolder &folder) { folder.write("alpha.rob", crlfLines({"-theirs"})); });
    QTest::newRow("a replaced file removed meanwhile")
        << true << false << Change([](const TestFolder &folder) { QFile::remove(folder.filePath("alpha.rob")); });
    QTest::newRow("a new file made meanwhile")
        << false << false
        << Change([](const TestFolder &folder) { folder.write("alpha.rob", crlfLines({"-theirs"})); });
    // alpha's own file is untouched in this row. The picture's name is taken by a file with other
    // contents, and placing alpha.rob would make it name the wrong photo, so the whole team counts
    // as changed.
    QTest::newRow("a picture's name taken meanwhile")
        << true << true << Change([](const TestFolder &folder) { folder.write("robot.jpg", "their photo"); });
}

// What another program wrote between the read and the write stays: the caller reads it again.
void TestTeamStore::batchLeavesChangedFiles()
{
    QFETCH(bool, replacement);
    QFETCH(bool, picture);
    QFETCH(Change, change);
    TestFolder folder;
    if (replacement)
        folder.write("alpha.rob", alphaFile);
    TestFolder other;
    other.write("robot.jpg", "photo");
    const TeamFileState read = TeamFileState::of(folder.filePath("alpha.rob"));
    ListingLog log;
    TeamStore::Batch batch(folder.store(), FileServices::Sync::ToDisk, log.listing(folder, {}));
    // Both ways pass a row for the list here, so a team left out has something to take back,
    // whether it replaces a file or not.
    StagedFileWriter &file = replacement ? batch.addReplacement("alpha", "alpha.rob", read, QStringLiteral("alpha"))
                                         : batch.addNew("alpha", QStringLiteral("alpha"));
    file.writeLine(QByteArrayView("-ours"));
    // addCopy() names no team: the copy belongs to the team added last, so it has to come before
    // bravo is added.
    if (picture)
        batch.addCopy(other.filePath("robot.jpg"), "robot.jpg");
    batch.addNew("bravo", QStringLiteral("bravo")).writeLine(QByteArrayView("-b"));
    // The change falls between staging and placing, so it can be noticed only by looking at the
    // folder again in place().
    change(folder);
    const QByteArray theirs = folder.read("alpha.rob");

    const QList<Placed> placed = batch.place();

    QCOMPARE(placed.size(), 2);
    QCOMPARE(placed.at(0).result, Result::Changed);
    // One changed team does not hold up the next: bravo is placed although alpha before it was
    // left out.
    QCOMPARE(placed.at(1).result, Result::Written);
    QCOMPARE(folder.read("alpha.rob"), theirs);
    QCOMPARE(folder.read("bravo.rob"), crlfLines({"-b"}));
    if (picture)
        QCOMPARE(folder.read("robot.jpg"), QByteArray("their photo"));
    // The row was listed before the change was noticed, so it has to be taken back.
    QCOMPARE(log.unlisted, QStringList{"alpha"});
}

void TestTeamStore::batchFailure_data()
{
    QTest::addColumn<TeamStore::Batch::AtFailure>("atFailure");

    QTest::newRow("go on") << TeamStore::Batch::AtFailure::GoOn;
    QTest::newRow("stop") << TeamStore::Batch::AtFailure::Stop;
}

// A team whose file cannot take its name fails alone; the others are placed, or, stopping, thrown away.
void TestTeamStore::batchFailure()
{
    QFETCH(TeamStore::Batch::AtFailure, atFailure);
    const bool stops = atFailure == TeamStore::Batch::AtFailure::Stop;
    TestFolder folder;
    ListingLog log;
    TeamStore::Batch batch(folder.store(), FileServices::Sync::None, log.listing(folder, {}));
    batch.addNew("alpha", QStringLiteral("alpha")).writeLine(QByteArrayView("-a"));
    batch.addNew("bravo", QStringLiteral("bravo")).writeLine(QByteArrayView("-b"));
    batch.addNew("charlie", QStringLiteral("charlie")).writeLine(QByteArrayView("-c"));
    // A name too long for the file system is refused as the team is added.
    std::optional<Failure> tooLong;
    // The refusal comes from addNew() itself. The batch stays usable with the teams already in it,
    // and the long name does not appear among the listed rows below.
    try {
        batch.addNew(longName, longName);
    } catch (const Failure &failure) {
        tooLong = failure;
    }
    QVERIFY(tooLong);
    // The number is the platform's own errno value, so it is taken from the constant and not
    // written out.
    QCOMPARE(tooLong->message(), QStringLiteral("I/O error %1").arg(ENAMETOOLONG));
    // A directory now holds the name that bravo's file should get, so the file is staged without
    // trouble and fails when it is placed.
    QVERIFY(QDir(folder.path()).mkdir("bravo.rob"));

    const QList<Placed> placed = batch.place(atFailure);

    // When stopping, the results end with the team that failed: alpha and bravo, but none for
    // charlie.
    QCOMPARE(placed.size(), stops ? 2 : 3);
    QCOMPARE(placed.at(0).result, Result::Written);
    QCOMPARE(placed.at(1).result, Result::Failed);
    QCOMPARE(placed.at(1).failure->message(), QStringLiteral("File access denied"));
    QCOMPARE(log.listed, (QStringList{"alpha", "bravo", "charlie"}));
    // Every row was listed before the first file was placed. Stopping therefore has to take back
    // charlie's row as well, although charlie itself was not tried.
    QCOMPARE(log.unlisted, stops ? (QStringList{"bravo", "charlie"}) : QStringList{"bravo"});
    // bravo.rob is the directory made above, not a team file. The staged files of bravo and
    // charlie are gone in both cases.
    QCOMPARE(folder.files(),
             stops ? (QStringList{"alpha.rob", "bravo.rob"}) : (QStringList{"alpha.rob", "bravo.rob", "charlie.rob"}));
    QCOMPARE(folder.read("alpha.rob"), crlfLines({"-a"}));
}

void TestTeamStore::batchThatCannotListPlacesNothing()
{
    TestFolder folder;
    ListingLog log;
    log.failure = Failure::diskFull();
    TeamStore::Batch batch(folder.store(), FileServices::Sync::ToDisk, log.listing(folder, {}));
    batch.addNew("alpha", QStringLiteral("alpha")).writeLine(QByteArrayView("-a"));

    // What the listing throws passes through place() to the caller. The rows come first, so no
    // file has been given its name by then, and the staged one is removed.
    QCOMPARE(failureOf([&] { batch.place(); }), QStringLiteral("Disk full"));
    QCOMPARE(folder.files(), QStringList());
    // The next batch starts empty.
    log.failure.reset();
    // With the listing working again, alpha would be placed now if the batch had held on to it.
    QCOMPARE(batch.place().size(), 0);
    QCOMPARE(folder.files(), QStringList());
}

// A team file never names a picture that is not there yet.
void TestTeamStore::batchCopiesBeforeTheTeamFile()
{
    TestFolder folder;
    TestFolder other;
    other.write("robot.jpg", "photo");
    // The same bytes as the picture to be copied, under the name charlie asks for. That counts as
    // already copied, while other contents under the name would make the team count as changed.
    folder.write("robot-2.jpg", "photo");
    ListingLog log;
    {
        TeamStore::Batch batch(folder.store(), FileServices::Sync::ToDisk, log.listing(folder, {}));
        batch.addNew("alpha", QStringLiteral("alpha")).writeLine(QByteArrayView("@robot.jpg"));
        batch.addCopy(other.filePath("robot.jpg"), "robot.jpg");
        // Copied by an earlier team of the batch, or there already: no failure.
        batch.addNew("bravo", QStringLiteral("bravo")).writeLine(QByteArrayView("@robot.jpg"));
        // The second request for the same source and name finds the picture alpha brought along,
        // so bravo is written as well.
        batch.addCopy(other.filePath("robot.jpg"), "robot.jpg");
        batch.addNew("charlie", QStringLiteral("charlie")).writeLine(QByteArrayView("@robot-2.jpg"));
        batch.addCopy(other.filePath("robot.jpg"), "robot-2.jpg");
        const QList<Placed> placed = batch.place();
        for (const Placed &team : placed)
            QCOMPARE(team.result, Result::Written);
    }
    // One file for each picture name: the repeated copy has made no extra file under another name.
    QCOMPARE(folder.files(), (QStringList{"alpha.rob", "bravo.rob", "charlie.rob", "robot-2.jpg", "robot.jpg"}));
    QCOMPARE(folder.read("robot.jpg"), QByteArray("photo"));
}

QTEST_GUILESS_MAIN(TestTeamStore)
#include "tst_records_teamstore.moc"

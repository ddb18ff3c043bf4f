/*
 * Checks that an import leaves each team file whole or not there at all, and never replaces one it
 * finds. It meets a full disk, files and links already in place, a stop asked for by the caller
 * and a file that appears during the write. Where the way of writing matters, the test runs once
 * for each folder kind, set through FileSystemShim::refuse and reset by a scope guard. The
 * ImportOutcome is filled by reference, so it can be read after a Failure as well.
 */
#include "import/TextImport.h"
#include "platform/Failure.h"
#include "platform/TextFile.h"
#include "tests/support/FileSystemShim.h"
#include "tests/support/Program.h"
#include "tests/support/TestFolder.h"
#include "tests/support/Testing.h"

#include <QFile>
#include <QScopeGuard>
#include <QTest>

namespace {

const QString inputName = QStringLiteral("input.txt");

// Gives count + 1 lines. The number in each makes it unlike the others, so a lost, doubled or
// misplaced line shows when the bytes are compared.
QByteArray lines(const QByteArray &first, int count)
{
    QList<QByteArray> all{first};
    for (int i = 0; i < count; ++i)
        all.append("-note line " + QByteArray::number(i) + " of a scout's report");
    return crlfLines(all);
}

// The file systems a scout's folder may lie on.
void addFolderKinds()
{
    // The column's name has to match the QFETCH in the test that uses these rows.
    QTest::addColumn<unsigned>("refusals");
    for (const FileSystemShim::FolderKind &kind : FileSystemShim::folderKinds)
        QTest::newRow(kind.name) << kind.refusals;
}

} // namespace

class TestImportAtomic : public QObject
{
    Q_OBJECT

private slots:
    void fullDiskLeavesNoCutOffFile_data();
    void fullDiskLeavesNoCutOffFile();
    void filesLeftAloneAreListed_data();
    void filesLeftAloneAreListed();
    void advanceStopsAtTheEndOfATeam();
    void importDoesNotReplaceWhatAppears_data();
    void importDoesNotReplaceWhatAppears();
};

void TestImportAtomic::fullDiskLeavesNoCutOffFile_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<unsigned>("refusals");
    // bravo's lines make a file far larger than the limit, alpha's and charlie's fit.
    for (const FileSystemShim::FolderKind &kind : FileSystemShim::folderKinds) {
        // bravo's file would take about 184,000 bytes and alpha's takes 346, so only bravo passes
        // the limit, here and in the row below.
        QTest::addRow("limit inside bravo, %s", kind.name) << 20000 << kind.refusals;
        QTest::addRow("limit at a buffer's end, %s", kind.name) << 64 * 1024 << kind.refusals;
    }
}

// Written in place, a file reached the limit and stayed cut off; now the team
// that does not fit is absent and named, and the teams before it are whole.
void TestImportAtomic::fullDiskLeavesNoCutOffFile()
{
    QFETCH(int, limit);
    QFETCH(unsigned, refusals);
    FileSystemShim::refuse(refusals);
    // A failed check returns early, and the refusals would then carry over into the next row.
    const auto everything = qScopeGuard([] { FileSystemShim::refuse(0); });
    TestFolder folder;
    const QByteArray alpha = lines("#rup", 10);
    const QByteArray bravo = lines("!limbo", 5000);
    // Has to be written before the limit is set, as the input is itself larger than the limit.
    folder.write(inputName, "$alpha\r\n" + alpha + "$bravo\r\n" + bravo + "$charlie\r\n-c\r\n");
    ImportOutcome outcome;
    QString failure;
    {
        // The limit holds for this block only, so it does not touch the checks that follow.
        const FileSizeLimit full{rlim_t(limit)};
        failure = failureOf([&] { importCombinedText(folder.store(), folder.filePath(inputName), outcome); });
    }
    QCOMPARE(failure, QStringLiteral("Disk full: bravo.rob could not be written, so the import stopped at team bravo"));
    QCOMPARE(outcome.rows, QStringList{"alpha"});
    // Neither a part of bravo.rob nor a temporary file remains, and charlie, which would have
    // fitted, is not tried.
    QCOMPARE(folder.files(), (QStringList{"alpha.rob", inputName}));
    QCOMPARE(folder.read(QStringLiteral("alpha.rob")), alpha);
}

void TestImportAtomic::filesLeftAloneAreListed_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("leftAlone");
    // Teams whose first block this import wrote: their later blocks were dropped.
    QTest::addColumn<QStringList>("repeated");
    QTest::addColumn<QByteArray>("alphaFile");

    // alpha is listed once in repeated though two later blocks were dropped, while rows has it for
    // each block.
    QTest::newRow("same team twice") << crlfLines({"$alpha", "-first", "$alpha", "-second", "$alpha", "-third"})
                                     << QStringList{"alpha", "alpha", "alpha"} << QStringList() << QStringList{"alpha"}
                                     << QByteArray("-first\r\n");
    // bravo comes twice but is not in repeated, since this import wrote neither block. No alpha
    // file is expected here.
    QTest::newRow("file there before") << crlfLines({"$bravo", "-b", "$delta", "#rup", "$bravo", "-again"})
                                       << QStringList{"bravo", "delta", "bravo"} << QStringList{"bravo", "delta"}
                                       << QStringList() << TestFolder::noFile;
    // The link's target does not exist, so a check that follows links would find nothing there,
    // and a write would create the file outside the folder.
    QTest::newRow("dangling link counts as a file")
        << crlfLines({"$ghost", "-boo", "$alpha", "-a"}) << QStringList{"ghost", "alpha"} << QStringList{"ghost"}
        << QStringList() << QByteArray("-a\r\n");
}

void TestImportAtomic::filesLeftAloneAreListed()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, leftAlone);
    QFETCH(QStringList, repeated);
    QFETCH(QByteArray, alphaFile);
    TestFolder folder;
    folder.write(QStringLiteral("bravo.rob"), "#rup");
    // An empty file counts as there before, and stays empty although the input has a line for
    // delta.
    folder.write(QStringLiteral("delta.rob"), "");
    QVERIFY(QFile::link(folder.parentPath() + QStringLiteral("/outside.rob"),
                        folder.filePath(QStringLiteral("ghost.rob"))));
    folder.write(inputName, input);
    const QStringList outside = folder.outsideSnapshot();
    ImportOutcome outcome;

    importCombinedText(folder.store(), folder.filePath(inputName), outcome);

    QCOMPARE(outcome.rows, rows);
    QCOMPARE(outcome.leftAlone, leftAlone);
    QCOMPARE(outcome.repeated, repeated);
    // One file for each team whose file was not there before.
    QStringList created = rows;
    created.removeDuplicates();
    // With rows alpha, alpha, alpha and nothing left alone this is 1 - 0 = 1; with bravo, delta,
    // bravo and both left alone it is 2 - 2 = 0.
    QCOMPARE(outcome.created, created.size() - leftAlone.size());
    // Counts blocks, not different names: three for alpha given three times.
    QCOMPARE(outcome.teams, rows.size());
    QCOMPARE(folder.read(QStringLiteral("alpha.rob")), alphaFile);
    QCOMPARE(folder.read(QStringLiteral("bravo.rob")), QByteArray("#rup"));
    QCOMPARE(folder.read(QStringLiteral("delta.rob")), QByteArray());
    QCOMPARE(folder.outsideSnapshot(), outside);
}

// Stopped at the end of bravo: bravo is whole, charlie is not begun.
void TestImportAtomic::advanceStopsAtTheEndOfATeam()
{
    TestFolder folder;
    const QByteArray input = crlfLines({"$alpha", "-a", "$bravo", "-b1", "-b2", "$charlie", "-c"});
    folder.write(inputName, input);
    ImportOutcome outcome;
    QList<qint64> positions;

    // Called when a team's end is reached. The first call returns true as 1 < 2, the second
    // returns false, and that stops the import.
    importCombinedText(folder.store(), folder.filePath(inputName), outcome, [&](qint64 bytes) {
        positions.append(bytes);
        return positions.size() < 2;
    });

    // Stopping this way sets a flag and throws nothing.
    QVERIFY(outcome.cancelled);
    QCOMPARE(outcome.teams, 2);
    QCOMPARE(outcome.rows, (QStringList{"alpha", "bravo"}));
    QCOMPARE(folder.files(), (QStringList{"alpha.rob", "bravo.rob", inputName}));
    QCOMPARE(folder.read(QStringLiteral("bravo.rob")), crlfLines({"-b1", "-b2"}));
    // The bytes up to the "$" line that ends the team.
    QCOMPARE(positions, (QList<qint64>{input.indexOf("$bravo"), input.indexOf("$charlie")}));
}

void TestImportAtomic::importDoesNotReplaceWhatAppears_data() { addFolderKinds(); }

// A file that appears while its team is written is not replaced, on every
// folder: without unnamed files the team is written under a temporary name.
void TestImportAtomic::importDoesNotReplaceWhatAppears()
{
    QFETCH(unsigned, refusals);
    FileSystemShim::refuse(refusals);
    const auto everything = qScopeGuard([] { FileSystemShim::refuse(0); });
    TestFolder folder;
    {
        // The writer is used directly, since only so can the test act between the write and the
        // commit. The block destroys it before the folder is listed.
        StagedFileWriter writer(folder.filePath(QStringLiteral("alpha.rob")), FileServices::Placing::New,
                                FileServices::Sync::None);
        writer.writeLine(QByteArrayView("-imported"));
        // Nothing stands under the final name until commit, whichever way the folder makes the
        // writer work.
        QVERIFY(!folder.exists(QStringLiteral("alpha.rob")));
        folder.write(QStringLiteral("alpha.rob"), "-typed meanwhile");
        // Placing::New makes commit fail on a name that has been taken meanwhile, where replacing
        // it would lose the other text.
        QCOMPARE(failureOf([&] { writer.commit(); }), QStringLiteral("File already exists"));
    }
    QCOMPARE(folder.read(QStringLiteral("alpha.rob")), QByteArray("-typed meanwhile"));
    // After the failed commit and the writer's end, no temporary file is left either.
    QCOMPARE(folder.files(), QStringList{"alpha.rob"});
}

QTEST_MAIN(TestImportAtomic)
#include "tst_import_atomic.moc"

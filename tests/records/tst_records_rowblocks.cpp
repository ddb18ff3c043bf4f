/*
 * Checks RowBlocks, a list of rows held in blocks, against a plain QStringList that gets the same
 * changes. After each change, or every so many, both must hold the same rows in the same order.
 * The random generators have fixed seeds, so a failure comes back on the next run.
 */
#include "records/RowBlocks.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

class TestRowBlocks : public QObject
{
    Q_OBJECT

private slots:
    void holdsWhatOneListWould_data();
    void holdsWhatOneListWould();
    void findsSortedPlaces();
};

namespace {

QStringList numbered(int count)
{
    QStringList rows;
    for (int n = 0; n < count; ++n)
        rows.append(QStringLiteral("row %1").arg(n));
    return rows;
}

// Reads the rows in each way there is to get them all, by toList() and by iterating. A failed
// QCOMPARE leaves only this function: the test is marked failed, but its caller runs on.
void compareWhole(const RowBlocks &blocks, const QStringList &expected)
{
    QCOMPARE(blocks.size(), expected.size());
    QCOMPARE(blocks.toList(), expected);
    QStringList iterated;
    for (const QString &row : blocks)
        iterated.append(row);
    QCOMPARE(iterated, expected);
}

} // namespace

void TestRowBlocks::holdsWhatOneListWould_data()
{
    QTest::addColumn<int>("startRows");
    QTest::addColumn<int>("changes");

    QTest::newRow("from empty, one block") << 0 << 3000;
    // The first 15000 changes add about three rows for each one removed, so the list grows to some
    // 7500 rows.
    QTest::newRow("from empty, blocks split") << 0 << 30000;
    QTest::newRow("a last block not full") << 5000 << 10000;
    QTest::newRow("whole blocks") << 4096 << 10000;
}

// Rows inserted and removed at random places, the list growing past several
// blocks and then emptied, blocks and all, and grown again.
void TestRowBlocks::holdsWhatOneListWould()
{
    QFETCH(int, startRows);
    QFETCH(int, changes);
    QRandomGenerator random(4096);
    QStringList expected = numbered(startRows);
    RowBlocks blocks(expected);
    compareWhole(blocks, expected);
    for (int change = 0; change < changes; ++change) {
        // Growing through the first half, shrinking to nothing through the second.
        const bool growing = change < changes / 2;
        // bounded(4) gives 0 to 3, so one change in four removes a row while growing and three in
        // four while shrinking. An empty list can only be added to.
        if (!expected.isEmpty() && random.bounded(4) < (growing ? 1 : 3)) {
            const qsizetype index = random.bounded(int(expected.size()));
            expected.removeAt(index);
            blocks.removeAt(index);
        } else {
            // One more than the size, so that a row can also go at the end and an empty list gives
            // index 0.
            const qsizetype index = random.bounded(int(expected.size()) + 1);
            const QString row = QStringLiteral("added %1").arg(change);
            expected.insert(index, row);
            blocks.insert(index, row);
        }
        if (!expected.isEmpty()) {
            const qsizetype index = random.bounded(int(expected.size()));
            QCOMPARE(blocks.at(index), expected.at(index));
        }
        // Comparing everything takes time in proportion to the rows, so it is done only now and
        // then.
        if (change % 1000 == 0)
            compareWhole(blocks, expected);
    }
    compareWhole(blocks, expected);
    // Removing from the front empties one block after another, and the insert below then starts
    // from no rows at all.
    while (!expected.isEmpty()) {
        expected.removeFirst();
        blocks.removeAt(0);
    }
    compareWhole(blocks, expected);
    blocks.insert(0, QStringLiteral("again"));
    compareWhole(blocks, {QStringLiteral("again")});
    QCOMPARE(blocks.take(), QStringList{QStringLiteral("again")});
    compareWhole(blocks, {});
}

// Numbers put in their sorted places as found by partitionPoint(), equal ones
// after those already there, in a list of many blocks.
void TestRowBlocks::findsSortedPlaces()
{
    QRandomGenerator random(1678);
    const auto less = [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); };
    QStringList expected;
    RowBlocks blocks;
    for (int n = 0; n < 20000; ++n) {
        const QString row = QString::number(random.bounded(5000));
        // True for listed rows not above the new one. In 3, 5, 5, 8 a new 5 gives true, true,
        // true, false, hence index 3, after its equals. The search needs the list sorted, which
        // each insert keeps up.
        const auto after = [&](const QString &listed) { return !less(row, listed); };
        const qsizetype index = blocks.partitionPoint(after);
        QCOMPARE(index, std::partition_point(expected.cbegin(), expected.cend(), after) - expected.cbegin());
        expected.insert(index, row);
        blocks.insert(index, row);
    }
    QVERIFY(std::is_sorted(expected.cbegin(), expected.cend(), less));
    compareWhole(blocks, expected);
    // The two ends: no row before the point gives 0, and every row before it gives the size.
    QCOMPARE(blocks.partitionPoint([](const QString &) { return false; }), qsizetype(0));
    QCOMPARE(blocks.partitionPoint([](const QString &) { return true; }), blocks.size());
}

QTEST_GUILESS_MAIN(TestRowBlocks)
#include "tst_records_rowblocks.moc"

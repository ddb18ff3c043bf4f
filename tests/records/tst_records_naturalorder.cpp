/*
 * Checks naturalCompare(), which orders strings so that runs of digits compare as numbers and
 * letters compare without regard to case. The rows give two strings and the sign expected, and
 * order() compares them both ways round.
 */
#include "records/NaturalOrder.h"

#include <QTest>

class TestNaturalOrder : public QObject
{
    Q_OBJECT

private slots:
    void order_data();
    void order();
};

void TestNaturalOrder::order_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected");

    // By characters "2" comes after "1" and would put 254 last; as numbers 254 is below 1678.
    QTest::newRow("by value, not by characters") << "254"
                                                 << "1678" << -1;
    QTest::newRow("leading zeros ignored") << "007"
                                           << "7" << 0;
    QTest::newRow("zeros before a larger number") << "0009"
                                                  << "10" << -1;
    // Thirty digits that differ only in the last one, so converting the run to a 64-bit integer
    // could not tell them apart.
    QTest::newRow("digits beyond any integer type") << "123456789012345678901234567890"
                                                    << "123456789012345678901234567891" << -1;
    // The first digits, 9 against 1, would decide wrongly; the number of digits (20 against 21)
    // has to count first.
    QTest::newRow("a longer run is larger") << "99999999999999999999"
                                            << "100000000000000000000" << -1;
    QTest::newRow("numbers inside names") << "team 9b"
                                          << "team 10a" << -1;
    QTest::newRow("case ignored") << "Alpha"
                                  << "alpha" << 0;
    QTest::newRow("case ignored, then letters") << "alpha"
                                                << "BRAVO" << -1;
    QTest::newRow("accented letters ignoring case") << "\u00C9quipe"
                                                    << "\u00E9quipe" << 0;
    QTest::newRow("a prefix first") << "254"
                                    << "254b" << -1;
    QTest::newRow("empty first") << ""
                                 << "a" << -1;
    QTest::newRow("a digit against a letter by character") << "a1"
                                                           << "ab" << -1;
    QTest::newRow("zero alone") << "0"
                                << "00" << 0;
    QTest::newRow("zero before one") << "0"
                                     << "1" << -1;
}

void TestNaturalOrder::order()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);

    QCOMPARE(naturalCompare(a, b), expected);
    // The swapped call must give the exact negative, which sorting relies on.
    QCOMPARE(naturalCompare(b, a), -expected);
}

QTEST_GUILESS_MAIN(TestNaturalOrder)
#include "tst_records_naturalorder.moc"

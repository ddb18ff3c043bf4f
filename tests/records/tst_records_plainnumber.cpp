/*
 * Checks which texts pass as plain numbers and how two such texts are ordered. Each test function
 * takes its rows from the function of the same name ending in _data, which Qt Test runs first, and
 * fetches the columns by the names given there. The ordering test first checks that both of its
 * texts pass as plain numbers, so its rows must keep to the accepted form.
 */
#include "records/PlainNumber.h"

#include <QTest>

class TestPlainNumber : public QObject
{
    Q_OBJECT

private slots:
    void plain_data();
    void plain();
    void order_data();
    void order();
};

void TestPlainNumber::plain_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("plain");

    QTest::newRow("a whole number") << "254" << true;
    QTest::newRow("negative") << "-10" << true;
    QTest::newRow("zero") << "0" << true;
    // Accepted here, so the comparison has to cope with it: the order rows expect "-0" to equal
    // "0".
    QTest::newRow("minus zero: a minus, then a plain zero") << "-0" << true;
    QTest::newRow("a fraction") << "7.5" << true;
    QTest::newRow("a fraction with a zero inside") << "45.01" << true;
    QTest::newRow("below one") << "-0.25" << true;
    QTest::newRow("15 digits") << "999999999999999" << true;
    // The limit lies between this row and the one before: 999999999999999 has 15 digits and
    // passes, one more makes 16 and fails.
    QTest::newRow("16 digits, more than a spreadsheet keeps") << "1000000000000000" << false;
    QTest::newRow("a leading zero") << "007" << false;
    QTest::newRow("a trailing zero after the point") << "1.50" << false;
    QTest::newRow("a point and nothing after") << "1." << false;
    QTest::newRow("nothing before the point") << ".5" << false;
    QTest::newRow("a plus") << "+3" << false;
    QTest::newRow("an exponent") << "1e5" << false;
    QTest::newRow("a minus alone") << "-" << false;
    QTest::newRow("two minus signs") << "--1" << false;
    QTest::newRow("two points") << "1.2.3" << false;
    QTest::newRow("a blank around it") << " 5" << false;
    QTest::newRow("a comma") << "1,5" << false;
    QTest::newRow("a formula") << "=1+2" << false;
    QTest::newRow("empty") << "" << false;
    // Digits of other scripts are no number a spreadsheet reads.
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0661\u0662") << false;
}

void TestPlainNumber::plain()
{
    QFETCH(QString, text);
    QFETCH(bool, plain);
    QCOMPARE(isPlainNumber(text), plain);
    // The overload for UTF-8 bytes must agree with the one for QString. The Arabic-Indic row is
    // two characters above but four bytes here.
    QCOMPARE(isPlainNumber(QByteArrayView(text.toUtf8())), plain);
}

void TestPlainNumber::order_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected");

    // Comparing the digits after the point as whole numbers would put 12 above 9 and turn this row
    // round.
    QTest::newRow("a fraction by value, not by its digits") << "45.12"
                                                            << "45.9" << -1;
    QTest::newRow("negative ones the other way") << "-10"
                                                 << "-3" << -1;
    QTest::newRow("negative before positive") << "-1"
                                              << "0.5" << -1;
    QTest::newRow("minus zero equals zero") << "-0"
                                            << "0" << 0;
    QTest::newRow("minus zero before a positive") << "-0"
                                                  << "0.5" << -1;
    QTest::newRow("minus zero after a negative") << "-0.5"
                                                 << "-0" << -1;
    QTest::newRow("a longer whole part is larger") << "99"
                                                   << "100" << -1;
    QTest::newRow("a whole number before its fractions") << "45"
                                                         << "45.1" << -1;
    QTest::newRow("a fraction that starts another is smaller") << "0.5"
                                                               << "0.52" << -1;
    // Dropping the zero after the point would make these two equal.
    QTest::newRow("a zero inside the fraction") << "0.05"
                                                << "0.5" << -1;
    QTest::newRow("equal") << "-7.25"
                           << "-7.25" << 0;
    QTest::newRow("15 digits") << "999999999999998"
                               << "999999999999999" << -1;
}

void TestPlainNumber::order()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    QVERIFY(isPlainNumber(a) && isPlainNumber(b));
    QCOMPARE(comparePlainNumbers(a, b), expected);
    // The swapped call must give the exact opposite, so the results have to be -1, 0 or 1 and not
    // just carry the right sign.
    QCOMPARE(comparePlainNumbers(b, a), -expected);
}

QTEST_GUILESS_MAIN(TestPlainNumber)
#include "tst_records_plainnumber.moc"

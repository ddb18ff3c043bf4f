/*
 * Pins down which texts parseInteger turns into an int, which numbers toSlotNumber accepts, and
 * the exact message of the Failure raised otherwise. Qt Test pairs slots by name: a slot ending in
 * _data fills a table, then its partner runs once per row and fetches the columns by name.
 */
#include "platform/Checked.h"

#include <QTest>

class TestChecked : public QObject
{
    Q_OBJECT

private slots:
    void strToIntConverts_data();
    void strToIntConverts();
    void strToIntRejects_data();
    void strToIntRejects();
    void slotNumberFitsOneByte_data();
    void slotNumberFitsOneByte();
};

void TestChecked::strToIntConverts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("plain") << "6810" << 6810;
    QTest::newRow("leading blanks and minus") << "  -5" << -5;
    QTest::newRow("plus") << "+7" << 7;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("minus zero") << "-0" << 0;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    // 2147483648 does not fit in int, so a plain -2147483648 would have a wider type than the int
    // column; the subtraction stays within int.
    QTest::newRow("smallest") << "-2147483648" << int(-2147483647 - 1);
    QTest::newRow("many leading zeros on largest") << "0000002147483647" << 2147483647;
}

void TestChecked::strToIntConverts()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(parseInteger(text), value);
}

void TestChecked::strToIntRejects_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("blank only") << " ";
    QTest::newRow("plus only") << "+";
    QTest::newRow("minus only") << "-";
    QTest::newRow("blanks then sign only") << "  -";
    QTest::newRow("letter after digits") << "12a";
    QTest::newRow("blank inside") << "1 2";
    QTest::newRow("trailing blank") << "12 ";
    QTest::newRow("blank after sign") << "- 5";
    QTest::newRow("two signs") << "+-5";
    QTest::newRow("C hex") << "0x10";
    QTest::newRow("Pascal hex") << "$10";
    QTest::newRow("decimal point") << "1.5";
    QTest::newRow("leading tab") << "\t5";
    QTest::newRow("trailing CR") << "5\r";
    // QChar::isDigit() is true for this character, so a digit test built on it would let the row
    // through.
    QTest::newRow("non-ASCII digit") << QString::fromUtf8("\xd9\xa3"); // ARABIC-INDIC DIGIT THREE
    QTest::newRow("overflow") << "2147483648";
    QTest::newRow("underflow") << "-2147483649";
    QTest::newRow("far beyond 64 bits") << "99999999999999999999999";
}

void TestChecked::strToIntRejects()
{
    QFETCH(QString, text);
    try {
        parseInteger(text);
        // QFAIL records the failure and returns, so a text that parses never reaches the message
        // check.
        QFAIL("no failure raised");
    } catch (const Failure &failure) {
        // The message quotes the input unchanged, blanks included: "12 " gives '12 ' is not a
        // valid integer value.
        QCOMPARE(failure.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
}

void TestChecked::slotNumberFitsOneByte_data()
{
    QTest::addColumn<qsizetype>("slot");
    QTest::addColumn<bool>("valid");

    // 0 and 255 are the ends of the accepted range; 256 and -1 are their nearest neighbours
    // outside it.
    QTest::newRow("zero") << qsizetype(0) << true;
    QTest::newRow("255") << qsizetype(255) << true;
    QTest::newRow("256") << qsizetype(256) << false;
    QTest::newRow("minus one") << qsizetype(-1) << false;
}

void TestChecked::slotNumberFitsOneByte()
{
    QFETCH(qsizetype, slot);
    QFETCH(bool, valid);
    try {
        // Comparing as int exposes wrapping: 256 cut down to one byte would be 0 and fail here.
        QCOMPARE(int(toSlotNumber(slot)), int(slot));
        QVERIFY(valid);
    } catch (const Failure &failure) {
        // A Failure for a valid slot stops here, before its message is compared.
        QVERIFY(!valid);
        QCOMPARE(failure.message(), QStringLiteral("Range check error"));
    }
}

// No QCoreApplication is created, so tests added here cannot rely on one.
QTEST_APPLESS_MAIN(TestChecked)
#include "tst_platform_checked.moc"

#include "records/Layout.h"
#include "tests/support/Testing.h"
#include "tests/support/TestFolder.h"

#include <QTest>

namespace {

using Lines = QList<QByteArray>;

QString describe(const LayoutRecord &record)
{
    static const char *const kinds[] = {"none", "checkbox", "image", "memo", "edit"};
    QString text = QLatin1String(kinds[int(record.kind)]);
    if (record.kind != LayoutRecord::Kind::None) {
        const QRect &b = record.bounds;
        text += QStringLiteral(" %1 %2 %3 %4").arg(b.left()).arg(b.top()).arg(b.width()).arg(b.height());
    }
    if (!record.text.isEmpty())
        text += QLatin1Char(' ') + record.text;
    return text;
}

QStringList readAll(LayoutReader &reader)
{
    QStringList records;
    while (const auto record = reader.next())
        records.append(describe(*record));
    return records;
}

} // namespace

class TestLayout : public QObject
{
    Q_OBJECT

private slots:
    void records_data();
    void records();
    void panelSizeErrors_data();
    void panelSizeErrors();
    void valueErrors_data();
    void valueErrors();
    void missingFile();
};

void TestLayout::records_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("panelSize");
    QTest::addColumn<QStringList>("records");

    QTest::newRow("one check box")
        << crlfLines({"300 200", "checkbox", "8", "18", "158", "17", "Drives up"}) << QSize(300, 200)
        << QStringList{"checkbox 8 18 158 17 Drives up"};
    QTest::newRow("no records") << crlfLines({"300 200"}) << QSize(300, 200) << QStringList();
    QTest::newRow("rest of the size line ignored")
        << crlfLines({"  330\t420 wide, high", "memo", "1", "2", "3", "4"}) << QSize(330, 420)
        << QStringList{"memo 1 2 3 4"};
    QTest::newRow("every kind")
        << crlfLines({"10 20", "image", "1", "2", "3", "4", "picture", "memo", "5", "6", "7", "8", "edit", "9",
                      "10", "11", "12", "Team number"})
        << QSize(10, 20) << QStringList{"image 1 2 3 4", "memo 5 6 7 8", "edit 9 10 11 12 Team number"};
    QTest::newRow("other kinds and blank lines take a record")
        << crlfLines({"10 20", "label", "", "Checkbox", " memo", "edit", "1", "2", "3", "4", "x"}) << QSize(10, 20)
        << QStringList{"none", "none", "none", "none", "edit 1 2 3 4 x"};
    QTest::newRow("captions are not kinds")
        << crlfLines({"10 20", "checkbox", "1", "2", "3", "4", "memo", "checkbox", "1", "2", "3", "4", "edit"})
        << QSize(10, 20) << QStringList{"checkbox 1 2 3 4 memo", "checkbox 1 2 3 4 edit"};
    QTest::newRow("signs and leading blanks")
        << crlfLines({"-5 +7", "checkbox", "  -1", "+2", " 03", "4", "c"}) << QSize(-5, 7)
        << QStringList{"checkbox -1 2 3 4 c"};
    QTest::newRow("LF and CR line ends") << QByteArray("10 20\nedit\r1\n2\r3\n4\rtext") << QSize(10, 20)
                                         << QStringList{"edit 1 2 3 4 text"};
    QTest::newRow("cut off before a caption")
        << crlfLines({"10 20", "checkbox", "1", "2", "3", "4"}) << QSize(10, 20) << QStringList{"checkbox 1 2 3 4"};
    QTest::newRow("cut off before the image's last line")
        << crlfLines({"10 20", "image", "1", "2", "3", "4"}) << QSize(10, 20) << QStringList{"image 1 2 3 4"};
}

void TestLayout::records()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, panelSize);
    QFETCH(QStringList, records);
    TestFolder folder;
    folder.write("edit.dat", file);

    LayoutReader reader(folder.filePath("edit.dat"));
    QCOMPARE(reader.panelSize(), panelSize);
    QCOMPARE(readAll(reader), records);
    QVERIFY(!reader.next());
}

void TestLayout::panelSizeErrors_data()
{
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("one number") << crlfLines({"300", "200"});
    QTest::newRow("comma") << crlfLines({"300,200"});
    QTest::newRow("word") << crlfLines({"wide 200"});
    QTest::newRow("letters after a number") << crlfLines({"300 200px"});
    QTest::newRow("too large") << crlfLines({"300 99999999999"});
    QTest::newRow("empty line") << crlfLines({"", "300 200"});
    QTest::newRow("empty file") << QByteArray();
}

void TestLayout::panelSizeErrors()
{
    QFETCH(QByteArray, file);
    TestFolder folder;
    folder.write("edit.dat", file);

    QCOMPARE(failureOf([&] { LayoutReader reader(folder.filePath("edit.dat")); }),
             QStringLiteral("Invalid numeric input"));
}

void TestLayout::valueErrors_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("message");

    const Lines good = {"10 20", "checkbox", "1", "2", "3", "4", "ok"};
    QTest::newRow("word") << crlfLines(good + Lines{"memo", "1", "top", "3", "4"}) << QStringList{"checkbox 1 2 3 4 ok"}
                          << QStringLiteral("'top' is not a valid integer value");
    QTest::newRow("blank after the digits")
        << crlfLines({"10 20", "edit", "1", "2", "3 ", "4", "x"}) << QStringList()
        << QStringLiteral("'3 ' is not a valid integer value");
    QTest::newRow("empty line") << crlfLines({"10 20", "image", "1", "", "3", "4", "p"}) << QStringList()
                                << QStringLiteral("'' is not a valid integer value");
    QTest::newRow("cut off") << crlfLines(good + Lines{"checkbox", "1", "2"}) << QStringList{"checkbox 1 2 3 4 ok"}
                             << QStringLiteral("'' is not a valid integer value");
    QTest::newRow("out of range") << crlfLines({"10 20", "memo", "1", "2", "3", "2147483648"}) << QStringList()
                                  << QStringLiteral("'2147483648' is not a valid integer value");
}

void TestLayout::valueErrors()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, before);
    QFETCH(QString, message);
    TestFolder folder;
    folder.write("edit.dat", file);

    LayoutReader reader(folder.filePath("edit.dat"));
    QStringList delivered;
    QCOMPARE(failureOf([&] {
                 while (const auto record = reader.next())
                     delivered.append(describe(*record));
             }),
             message);
    QCOMPARE(delivered, before);
}

void TestLayout::missingFile()
{
    TestFolder folder;
    QCOMPARE(failureOf([&] { LayoutReader reader(folder.filePath("edit.dat")); }), QStringLiteral("File not found"));
}

QTEST_GUILESS_MAIN(TestLayout)
#include "tst_records_layout.moc"

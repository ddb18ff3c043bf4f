/*
 * Feeds small layout files to LayoutReader and Layout and compares what comes out as text. The
 * reader takes the panel size from the first line when constructed, then hands out one record per
 * next() until the end or a failure. Layout reads a whole file and keeps just the controls, with
 * the slot each had among all records. Table rows are tried both as a file on disk and as bytes,
 * and the two must give the same result.
 */
#include "records/Layout.h"
#include "tests/support/TestFolder.h"
#include "tests/support/Testing.h"

#include <QTest>

namespace {

using Lines = QList<QByteArray>;

// Gives kind, left, top, width, height and text, as in "checkbox 8 18 158 17 Drives up"; a line
// that is no control gives just "none".
QString describe(const LayoutRecord &record)
{
    // Indexed by the kind's number, so the words must stay in the order of LayoutRecord::Kind.
    static const char *const kinds[] = {"none", "checkbox", "image", "memo", "edit"};
    QString text = QLatin1String(kinds[int(record.kind)]);
    if (record.kind != LayoutRecord::Kind::None) {
        const QRect &b = record.bounds;
        text += QStringLiteral(" %1 %2 %3 %4").arg(b.left()).arg(b.top()).arg(b.width()).arg(b.height());
    }
    // An empty text adds nothing, not even the blank, so a missing caption and an empty one look
    // alike here.
    if (!record.text.isEmpty())
        text += QLatin1Char(' ') + record.text;
    return text;
}

QStringList readAll(LayoutReader &reader)
{
    QStringList records;
    // A record of kind None is still a record; the loop ends when next() returns an empty
    // optional.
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
    void layoutSlots_data();
    void layoutSlots();
};

void TestLayout::records_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("panelSize");
    QTest::addColumn<QStringList>("records");

    QTest::newRow("one check box") << crlfLines({"300 200", "checkbox", "8", "18", "158", "17", "Drives up"})
                                   << QSize(300, 200) << QStringList{"checkbox 8 18 158 17 Drives up"};
    QTest::newRow("no records") << crlfLines({"300 200"}) << QSize(300, 200) << QStringList();
    // A tab parts the numbers as well as a blank does, and blanks before the first are skipped.
    QTest::newRow("rest of the size line ignored") << crlfLines({"  330\t420 wide, high", "memo", "1", "2", "3", "4"})
                                                   << QSize(330, 420) << QStringList{"memo 1 2 3 4"};
    // The image's last line, "picture", is taken but not kept as text. Left unread, it would come
    // out as a "none" record before the memo.
    QTest::newRow("every kind") << crlfLines({"10 20", "image", "1", "2", "3", "4", "picture", "memo", "5", "6", "7",
                                              "8", "edit", "9", "10", "11", "12", "Team number"})
                                << QSize(10, 20)
                                << QStringList{"image 1 2 3 4", "memo 5 6 7 8", "edit 9 10 11 12 Team number"};
    // Kinds match by exact text, so "Checkbox" with a capital and " memo" with a blank are none.
    // With the label and the empty line that makes four records of one line each.
    QTest::newRow("other kinds and blank lines take a record")
        << crlfLines({"10 20", "label", "", "Checkbox", " memo", "edit", "1", "2", "3", "4", "x"}) << QSize(10, 20)
        << QStringList{"none", "none", "none", "none", "edit 1 2 3 4 x"};
    // The line after a check box's four values is its caption whatever it says, so "memo" and
    // "edit" start no record here.
    QTest::newRow("captions are not kinds")
        << crlfLines({"10 20", "checkbox", "1", "2", "3", "4", "memo", "checkbox", "1", "2", "3", "4", "edit"})
        << QSize(10, 20) << QStringList{"checkbox 1 2 3 4 memo", "checkbox 1 2 3 4 edit"};
    QTest::newRow("signs and leading blanks") << crlfLines({"-5 +7", "checkbox", "  -1", "+2", " 03", "4", "c"})
                                              << QSize(-5, 7) << QStringList{"checkbox -1 2 3 4 c"};
    // Line ends may be mixed in one file, and the last line counts without one.
    QTest::newRow("LF and CR line ends") << QByteArray("10 20\nedit\r1\n2\r3\n4\rtext") << QSize(10, 20)
                                         << QStringList{"edit 1 2 3 4 text"};
    // Once the four values are read the record is complete; a missing caption is an empty text,
    // not a failure.
    QTest::newRow("cut off before a caption")
        << crlfLines({"10 20", "checkbox", "1", "2", "3", "4"}) << QSize(10, 20) << QStringList{"checkbox 1 2 3 4"};
    QTest::newRow("cut off before the image's last line")
        << crlfLines({"10 20", "image", "1", "2", "3", "4"}) << QSize(10, 20) << QStringList{"image 1 2 3 4"};
    // Slot numbers are kept in one byte.
    QTest::newRow("check box in slot 255")
        << crlfLines(Lines{"10 20"} + Lines(255, "label") + Lines{"checkbox", "1", "2", "3", "4", "Last"})
        << QSize(10, 20) << QStringList(255, "none") + QStringList{"checkbox 1 2 3 4 Last"};
    // The labels fill slots 0 to 254, the memo takes 255 and the 300 empty lines take 256 to 555.
    // Lines that are no control do not fail there.
    QTest::newRow("other kinds in slot 256 and later")
        << crlfLines(Lines{"10 20"} + Lines(255, "label") + Lines{"memo", "1", "2", "3", "4"} + Lines(300, ""))
        << QSize(10, 20) << QStringList(255, "none") + QStringList{"memo 1 2 3 4"} + QStringList(300, "none");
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
    // Asking again after the end gives nothing again, not a failure.
    QVERIFY(!reader.next());
    LayoutReader bytesReader(file);
    QCOMPARE(bytesReader.panelSize(), panelSize);
    QCOMPARE(readAll(bytesReader), records);
}

void TestLayout::panelSizeErrors_data()
{
    QTest::addColumn<QByteArray>("file");

    // Both numbers must stand on the first line; the second is not looked for on the next.
    QTest::newRow("one number") << crlfLines({"300", "200"});
    QTest::newRow("comma") << crlfLines({"300,200"});
    QTest::newRow("word") << crlfLines({"wide 200"});
    // Words after the second number are ignored when a blank parts them from it, but letters
    // joined to it spoil it.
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
    QCOMPARE(failureOf([&] { LayoutReader reader(file); }), QStringLiteral("Invalid numeric input"));
}

void TestLayout::valueErrors_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("message");

    // One good check box, in slot 0, to be delivered before the failing record.
    const Lines good = {"10 20", "checkbox", "1", "2", "3", "4", "ok"};
    QTest::newRow("word") << crlfLines(good + Lines{"memo", "1", "top", "3", "4"}) << QStringList{"checkbox 1 2 3 4 ok"}
                          << QStringLiteral("'top' is not a valid integer value");
    // Blanks are allowed before a value but not after it; the message quotes the line with its
    // blank.
    QTest::newRow("blank after the digits") << crlfLines({"10 20", "edit", "1", "2", "3 ", "4", "x"}) << QStringList()
                                            << QStringLiteral("'3 ' is not a valid integer value");
    QTest::newRow("empty line") << crlfLines({"10 20", "image", "1", "", "3", "4", "p"}) << QStringList()
                                << QStringLiteral("'' is not a valid integer value");
    // A line past the end of the file reads as empty, so a cut-off among the values gives the same
    // message as an empty line.
    QTest::newRow("cut off") << crlfLines(good + Lines{"checkbox", "1", "2"}) << QStringList{"checkbox 1 2 3 4 ok"}
                             << QStringLiteral("'' is not a valid integer value");
    // One more than 2147483647, the largest 32-bit signed value.
    QTest::newRow("out of range") << crlfLines({"10 20", "memo", "1", "2", "3", "2147483648"}) << QStringList()
                                  << QStringLiteral("'2147483648' is not a valid integer value");
    // A control past slot 255 fails before its values are read, so no value's own error shows.
    const Lines slot256 = good + Lines(255, "label");
    // The check box in slot 0 and the labels in slots 1 to 255 are delivered; what follows them
    // would be slot 256.
    const QStringList before256 = QStringList{"checkbox 1 2 3 4 ok"} + QStringList(255, "none");
    QTest::newRow("check box in slot 256, too wide")
        << crlfLines(slot256 + Lines{"checkbox", "1", "2", "5000", "17", "Wide"}) << before256
        << QStringLiteral("Range check error");
    QTest::newRow("image in slot 256, no number") << crlfLines(slot256 + Lines{"image", "left", "2", "3", "4", "p"})
                                                  << before256 << QStringLiteral("Range check error");
    QTest::newRow("edit in slot 300") << crlfLines(Lines{"10 20"} + Lines(300, "") + Lines{"edit", "1", "2", "3", "4"})
                                      << QStringList(300, "none") << QStringLiteral("Range check error");
    // Here the labels fill slots 0 to 254, so the check box still gets a slot, and its width of
    // 5000 is what fails.
    QTest::newRow("check box in slot 255, too wide")
        << crlfLines(Lines{"10 20"} + Lines(255, "label") + Lines{"checkbox", "1", "2", "5000", "17", "Wide"})
        << QStringList(255, "none") << QStringLiteral("Control too large (5000 x 17 pixels)");
}

void TestLayout::valueErrors()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, before);
    QFETCH(QString, message);
    TestFolder folder;
    folder.write("edit.dat", file);

    LayoutReader fileReader(folder.filePath("edit.dat"));
    LayoutReader bytesReader(file);
    for (LayoutReader *reader : {&fileReader, &bytesReader}) {
        // Declared outside the lambda, so the records read before the failure can still be
        // compared.
        QStringList delivered;
        QCOMPARE(failureOf([&] {
                     while (const auto record = reader->next())
                         delivered.append(describe(*record));
                 }),
                 message);
        QCOMPARE(delivered, before);
    }
}

void TestLayout::missingFile()
{
    TestFolder folder;
    QCOMPARE(failureOf([&] { LayoutReader reader(folder.filePath("edit.dat")); }),
             QStringLiteral("edit.dat: File not found"));
}

void TestLayout::layoutSlots_data()
{
    QTest::addColumn<QStringList>("controls");
    // The underscore keeps clear of Qt's slots macro, which expands to nothing.
    QTest::addColumn<QStringList>("slots_");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("editTexts");

    QTest::newRow("controls only") << QStringList{"checkbox:A", "image", "memo", "edit:e"}
                                   << QStringList{"checkbox 0", "image 1", "memo 2", "edit 3"} << QStringList{"A"}
                                   << QStringList{"e"};
    QTest::newRow("each other kind moves the next slot by one")
        << QStringList{"edit:e1", "label", "checkbox:A", "", "Memo", "edit:e2", "checkbox:B", "label"}
        << QStringList{"edit 0", "checkbox 2", "edit 5", "checkbox 6"} << QStringList{"A", "B"}
        << QStringList{"e1", "e2"};
    QTest::newRow("only other kinds") << QStringList{"label", ""} << QStringList() << QStringList() << QStringList();
    QTest::newRow("a control in slot 255, other kinds after it")
        << QStringList(255, "label") + QStringList{"checkbox:Last"} + QStringList(10, "label")
        << QStringList{"checkbox 255"} << QStringList{"Last"} << QStringList();
}

void TestLayout::layoutSlots()
{
    QFETCH(QStringList, controls);
    QFETCH(QStringList, slots_);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, editTexts);
    TestFolder folder;
    folder.write("edit.dat", layoutOf(controls, "10 20"));

    for (const Layout &layout :
         {Layout::read(folder.filePath("edit.dat")), Layout::fromBytes(folder.read("edit.dat"))}) {
        QCOMPARE(layout.panelSize, QSize(10, 20));
        QStringList read;
        // Takes just the first word of the description, then the slot, as in "checkbox 2".
        for (const LayoutRecord &control : layout.controls)
            read.append(describe(control).section(u' ', 0, 0) + QStringLiteral(" %1").arg(control.slot));
        QCOMPARE(read, slots_);
        QCOMPARE(layout.checkBoxCaptions(), captions);
        QCOMPARE(layout.editTexts(), editTexts);
    }
}

QTEST_GUILESS_MAIN(TestLayout)
#include "tst_records_layout.moc"

/*
 * Checks the team file format in both directions: a line or a file is split into entries, a record
 * is turned into lines, and a file is read back into a record. What a record can hold depends on
 * the layout, so those tests write an edit.dat from a list of controls into a fresh folder and
 * read it from there. Expected entries are given as the text describe() makes of them, expected
 * records are built with recordOf(), and files are compared byte by byte.
 */
#include "records/TeamFile.h"
#include "records/TeamRecord.h"
#include "tests/support/TestFolder.h"
#include "tests/support/Testing.h"

#include <QTest>

using namespace TeamFile;

// Lets a TeamRecord be a test data column. It has to stand before the first addColumn or QFETCH
// that uses the type.
Q_DECLARE_METATYPE(TeamRecord)

namespace {

// Turns an entry into one string so that rows can state what they expect as plain text. A mark
// shows its kind and number but not its line, so extra words after a keyword do not appear.
QString describe(const Entry &entry)
{
    switch (entry.kind) {
    case Entry::Kind::None:
        return QStringLiteral("none");
    case Entry::Kind::Other:
        return QStringLiteral("other ") + entry.line;
    case Entry::Kind::Mark:
        return QStringLiteral("%1 %2").arg(entry.bold ? "bold" : "check").arg(entry.number);
    case Entry::Kind::MemoLine:
        return QStringLiteral("memo ") + entry.text;
    case Entry::Kind::Picture:
        return QStringLiteral("picture ") + entry.text;
    case Entry::Kind::EditText:
        // The text is appended after arg() has run, so a percent sign in it stays as it is.
        return QStringLiteral("edit %1 ").arg(entry.number) + entry.text;
    }
    return QString();
}

// Check boxes "Box 1" to "Box count" for layoutOf().
QStringList checkBoxes(int count)
{
    QStringList controls;
    for (int n = 1; n <= count; ++n)
        controls.append(QStringLiteral("checkbox:Box %1").arg(n));
    return controls;
}

// The position of a character is the number of its Mark: "-" is 0, "#" is 1 and "!" is 2.
// recordOf() and toString() both convert through this string, so it must follow the order of the
// Mark values.
constexpr QStringView markChars = u"-#!";

// A record with one mark per check box written as "-", "#" or "!".
TeamRecord recordOf(QStringView marks, const QStringList &edits = {}, const QStringList &notes = {},
                    const QString &picture = {}, const QStringList &keptLines = {})
{
    TeamRecord record;
    // For example u"#-!" gives the marks 1, 0 and 2. A character outside markChars would be turned
    // into -1, so rows must keep to those three.
    for (const QChar mark : marks)
        record.marks.append(Mark(markChars.indexOf(mark)));
    record.edits = edits;
    record.notes = notes;
    record.picture = picture;
    record.keptLines = keptLines;
    return record;
}

} // namespace

// What a failed comparison prints, the marks as recordOf() takes them.
char *toString(const TeamRecord &record)
{
    QString marks;
    for (const Mark mark : record.marks)
        marks += markChars[int(mark)];
    const QString bar = QStringLiteral("|");
    // The values go into a single arg() call, which fills the places in one pass, so a "%1" inside
    // a note or an edit is printed as it stands. The array returned is on the heap and the caller
    // frees it, as Qt Test does after printing.
    return QTest::toString(
        QStringLiteral("marks %1; edits %2; notes %3; picture %4; kept %5")
            .arg(marks, record.edits.join(bar), record.notes.join(bar), record.picture, record.keptLines.join(bar)));
}

class TestTeamFile : public QObject
{
    Q_OBJECT

private slots:
    void keywordIndex_data();
    void keywordIndex();
    void everyKeywordFindsItself();
    void parseLine_data();
    void parseLine();
    void read_data();
    void read();
    void readMissingFile();
    void lines_data();
    void lines();
    void unstorableCharacterNamed_data();
    void unstorableCharacterNamed();
    void readRecord_data();
    void readRecord();
    void savedMessage_data();
    void savedMessage();
};

void TestTeamFile::keywordIndex_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("index");

    QTest::newRow("first") << "#rup" << 0;
    QTest::newRow("last") << "!limbo" << 13;
    QTest::newRow("inside extra words") << "#smallball extra words" << 3;
    // The search ignores where the keyword stands and whether a mark precedes it. It is
    // parseLine() that asks for the mark: there a bare "rup" becomes an other line.
    QTest::newRow("anywhere, no mark needed") << "xxbalanceoffxx" << 8;
    // "rup" stands later in the line but has index 0, and "limbo" has 13. The result 13 shows that
    // the place in the table decides, not the place in the line.
    QTest::newRow("last in table order wins") << "#limbo rup" << 13;
    // 255 is the answer for a line without a keyword, well above the last index, 13.
    QTest::newRow("case matters") << "#Rup" << 255;
    QTest::newRow("mark alone") << "#" << 255;
    QTest::newRow("empty") << "" << 255;
}

void TestTeamFile::keywordIndex()
{
    QFETCH(QString, line);
    QFETCH(int, index);
    // The cast makes both sides an int, so they have the same type for QCOMPARE and a failure
    // prints them as numbers.
    QCOMPARE(int(TeamFile::keywordIndex(line)), index);
}

void TestTeamFile::everyKeywordFindsItself()
{
    // No keyword occurs inside another, so written lines read back as themselves.
    for (std::size_t n = 0; n < checkBoxKeywords.size(); ++n) {
        QCOMPARE(int(TeamFile::keywordIndex(u'#' + checkBoxKeywords[n].toString())), int(n));
        QCOMPARE(int(TeamFile::keywordIndex(u'!' + checkBoxKeywords[n].toString())), int(n));
    }
}

void TestTeamFile::parseLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("entry");

    QTest::newRow("checked") << "#rdown"
                             << "check 1";
    QTest::newRow("marked") << "!twogoal"
                            << "bold 6";
    QTest::newRow("keyword with extra words") << "#smallball extra words"
                                              << "check 3";
    QTest::newRow("no keyword") << "#nothing"
                                << "other #nothing";
    QTest::newRow("keyword without a mark") << "rup"
                                            << "other rup";
    // A memo entry keeps its prefix as part of the text, unlike the picture and edit entries
    // below, which lose theirs.
    QTest::newRow("memo line keeps its dash") << "-fast"
                                              << "memo -fast";
    QTest::newRow("dash alone") << "-"
                                << "memo -";
    QTest::newRow("picture") << "@C:\\robots\\alpha.jpg"
                             << "picture C:\\robots\\alpha.jpg";
    QTest::newRow("no picture") << "@"
                                << "picture ";
    // The prefix alone chooses the edit: "$" is 0, "%" is 1, "^" is 2 and "&" is 3.
    QTest::newRow("edit 0") << "$alpha"
                            << "edit 0 alpha";
    QTest::newRow("edit 1") << "%4 wheels"
                            << "edit 1 4 wheels";
    QTest::newRow("edit 2") << "^"
                            << "edit 2 ";
    // Just the first character is the prefix. The second "&" belongs to the text, so an edit may
    // start with a prefix character.
    QTest::newRow("edit 3") << "&&x"
                            << "edit 3 &x";
    QTest::newRow("end marker") << "<**********>"
                                << "none";
    QTest::newRow("empty") << ""
                           << "other ";
    QTest::newRow("other text") << "notes"
                                << "other notes";
    // The mark counts only as the first character. With "*" in front, the keyword behind it has no
    // effect and the line comes through whole.
    QTest::newRow("a line a later program parks") << "*#limbo"
                                                  << "other *#limbo";
    // The end marker must match exactly. One blank after it makes the line an ordinary other line,
    // which a reader can then keep.
    QTest::newRow("the end marker with more after it") << "<**********> "
                                                       << "other <**********> ";
}

void TestTeamFile::parseLine()
{
    QFETCH(QString, line);
    QFETCH(QString, entry);
    QCOMPARE(describe(TeamFile::parseLine(line)), entry);
}

void TestTeamFile::read_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("empty file") << QByteArray() << QStringList();
    // The end marker yields no entry but does not end the reading either: "$alpha" and "!limbo"
    // after it still arrive. The empty line in the middle is an entry, while the line end that
    // closes the file adds none.
    QTest::newRow("in file order, the end marker left out")
        << crlfLines({"#rup", "", "notes", "-fast", "@robot.bmp", "<**********>", "$alpha", "!limbo"})
        << QStringList{"check 0",           "other ",       "other notes", "memo -fast",
                       "picture robot.bmp", "edit 0 alpha", "bold 13"};
    // CR, LF and CR LF each end one line. Taking CR LF as two line ends would put an "other "
    // entry before "^c". The last line has no line end and is still delivered.
    QTest::newRow("every line end") << QByteArray("#rdown\r-a\n-b\r\n^c")
                                    << QStringList{"check 1", "memo -a", "memo -b", "edit 2 c"};
    // The bytes are read as Windows-1252: 0xE9 is U+00E9, 0x80 is the euro sign U+20AC and 0x9F is
    // U+0178. Reading them as Latin-1 would turn the last two into control characters.
    QTest::newRow("8-bit text") << crlfLines({"-caf\xe9 \x80", "%\x9f"})
                                << QStringList{QString::fromUtf16(u"memo -caf\u00e9 \u20ac"),
                                               QString::fromUtf16(u"edit 1 \u0178")};
    // A short line after a long one must not carry over any of it: "-y" follows 201 characters and
    // has to come out as two.
    QTest::newRow("long lines, then short ones")
        << crlfLines({"-" + QByteArray(200, 'x'), "-y", "@", "-" + QByteArray(300, 'z')})
        << QStringList{"memo -" + QString(200, u'x'), "memo -y", "picture ", "memo -" + QString(300, u'z')};
}

void TestTeamFile::read()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, entries);

    TestFolder folder;
    folder.write("alpha.rob", file);
    QStringList read;
    // Entries are described inside the callback, while the reference to each is still valid, so
    // nothing of the reader's data is held afterwards.
    TeamFile::read(folder.filePath("alpha.rob"), [&read](const Entry &entry) { read.append(describe(entry)); });
    QCOMPARE(read, entries);
}

void TestTeamFile::readMissingFile()
{
    TestFolder folder;
    // The failure names the file without its folder. QFAIL inside the callback leaves just the
    // lambda, but it still marks the test as failed.
    QCOMPARE(failureOf([&] {
                 TeamFile::read(folder.filePath("absent.rob"), [](const Entry &) { QFAIL("an entry from no file"); });
             }),
             QStringLiteral("absent.rob: File not found"));
}

void TestTeamFile::lines_data()
{
    QTest::addColumn<QStringList>("controls");
    QTest::addColumn<TeamRecord>("record");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("unheld");

    QTest::newRow("nothing") << QStringList() << TeamRecord() << QByteArray("<**********>\r\n") << QStringList();
    QStringList fourteen = checkBoxes(14);
    // The label stands between the second and third check boxes and uses up no mark. The "!" in
    // third place therefore still belongs to the third box and writes "!bigball".
    fourteen.insert(2, "label");
    QTest::newRow("check boxes in slot order, other kinds write nothing")
        << fourteen << recordOf(u"#-!----------#") << crlfLines({"#rup", "!bigball", "#limbo", "<**********>"})
        << QStringList();
    // A dash is added just where the note does not start with one: "x" and "-x" both give "-x",
    // "--y" stays, and " z" becomes "- z". Notes read from a file keep their dash, so saving them
    // again does not add a second.
    QTest::newRow("memo lines get one dash")
        << QStringList{"memo"} << recordOf(u"", {}, {"x", "-x", "", "--y", " z"})
        << crlfLines({"-x", "-x", "-", "--y", "- z", "<**********>"}) << QStringList();
    QTest::newRow("image without a picture")
        << QStringList{"image"} << TeamRecord() << crlfLines({"@", "<**********>"}) << QStringList();
    QTest::newRow("image with a picture") << QStringList{"image"} << recordOf(u"", {}, {}, "/pics/a b.jpg")
                                          << crlfLines({"@/pics/a b.jpg", "<**********>"}) << QStringList();
    // The record's texts are written, not the layout's. An empty edit still writes its prefix, and
    // "$d" in the fourth edit gets "&" in front, so its "$" is read back as text.
    QTest::newRow("edits by their prefixes")
        << QStringList{"edit:0", "edit:1", "edit:2", "edit:3"} << recordOf(u"", {"alpha", "", "c", "$d"})
        << crlfLines({"$alpha", "%", "^c", "&$d", "<**********>"}) << QStringList();
    QTest::newRow("every kind in the layout's order")
        << QStringList{"edit:e", "memo", "checkbox:A", "image"} << recordOf(u"#", {"x"}, {"n"}, "p.bmp")
        << crlfLines({"$x", "-n", "#rup", "@p.bmp", "<**********>"}) << QStringList();
    // The keywords cover 14 check boxes and the prefixes 4 edits. Boxes 15 and 17 are marked and
    // edit 5 has a text, so these are reported in unheld, counted from 1 and with the box's text
    // from the layout. Box 16 is not marked, so nothing is lost and it is not reported.
    QTest::newRow("beyond the tables") << checkBoxes(14) + QStringList{"checkbox:Fifteenth",
                                                                       "checkbox:P",
                                                                       "checkbox:",
                                                                       "edit:1",
                                                                       "edit:2",
                                                                       "edit:3",
                                                                       "edit:4",
                                                                       "edit:5"}
                                       << recordOf(u"--------------#-!", {"a", "b", "c", "kept", "lost"})
                                       << crlfLines({"$a", "%b", "^c", "&kept", "<**********>"})
                                       << QStringList{"check box 15 \"Fifteenth\"", "check box 17 \"\"", "edit 5"};
    // Writing the notes at both memos would double them at the next read, because each memo line
    // adds a note. Here the first memo writes nothing and "$x" comes first.
    QTest::newRow("two memos: the notes at the last one's slot only")
        << QStringList{"memo", "edit:e", "memo"} << recordOf(u"", {"x"}, {"a", "b"})
        << crlfLines({"$x", "-a", "-b", "<**********>"}) << QStringList();
    // The repeated picture line does no harm when read back, since a later picture line replaces
    // an earlier one.
    QTest::newRow("two images: both write the picture")
        << QStringList{"image", "checkbox:A", "image"} << recordOf(u"#", {}, {}, "p.bmp")
        << crlfLines({"@p.bmp", "#rup", "@p.bmp", "<**********>"}) << QStringList();
    // A line break would start another entry: a pasted "#limbo" would tick an ability at the next read.
    QTest::newRow("line breaks become spaces")
        << QStringList{"edit:e", "memo", "image"} << recordOf(u"", {"abc\n#limbo\r\nx\ry"}, {"a\rb"}, "p\n.bmp")
        << crlfLines({"$abc #limbo x y", "-a b", "@p .bmp", "<**********>"}) << QStringList();
}

void TestTeamFile::unstorableCharacterNamed_data()
{
    QTest::addColumn<QStringList>("controls");
    QTest::addColumn<TeamRecord>("record");
    QTest::addColumn<QString>("failure");

    // One edit has a text in the layout and the other has none. This gives the two ways a failure
    // can name an edit: by that text, or as "Edit 2", counted from 1.
    const QStringList controls{"edit:Driver", "edit:", "memo", "image"};
    // The arrow is in the third note, and the message counts note lines from 1.
    QTest::newRow("notes line") << controls << recordOf(u"", {}, {"-a", "-b", QStringLiteral("-x \u2192 y")})
                                << "Notes, line 3: the character \u2192 (U+2192) cannot be stored in a team file.";
    QTest::newRow("edit, by its text in the layout")
        << controls << recordOf(u"", {QStringLiteral("Sam \u263A")})
        << "Driver: the character \u263A (U+263A) cannot be stored in a team file.";
    // This character takes two UTF-16 units. The message has to show the whole character and its
    // code point, not one half of the pair.
    QTest::newRow("edit without a text in the layout")
        << controls << recordOf(u"", {"Sam", QStringLiteral("\U0001F916")})
        << "Edit 2: the character \U0001F916 (U+1F916) cannot be stored in a team file.";
    QTest::newRow("picture") << controls << recordOf(u"", {}, {}, QStringLiteral("\u0416.jpg"))
                             << "Picture: the character \u0416 (U+0416) cannot be stored in a team file.";
    // The euro sign is byte 0x80 and U+00FF is byte 0xFF. U+0081 belongs to a byte that
    // Windows-1252 leaves unassigned, and it is accepted all the same.
    QTest::newRow("every byte of the code page is stored")
        << controls << recordOf(u"", {QStringLiteral("\u20AC\u00FF\u0081")}) << "<no failure>";
}

void TestTeamFile::unstorableCharacterNamed()
{
    QFETCH(QStringList, controls);
    QFETCH(TeamRecord, record);
    QFETCH(QString, failure);
    TestFolder folder;
    folder.write("edit.dat", layoutOf(controls));
    // The layout is read outside failureOf(), so a failure in reading it cannot pass for the one
    // the row expects.
    const Layout layout = Layout::read(folder.filePath("edit.dat"));

    // Making the lines is enough to raise the failure, so a record that cannot be stored is
    // refused before there are any bytes to write.
    QCOMPARE(failureOf([&] { record.lines(layout); }), failure);
}

void TestTeamFile::lines()
{
    QFETCH(QStringList, controls);
    QFETCH(TeamRecord, record);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, unheld);
    TestFolder folder;
    folder.write("edit.dat", layoutOf(controls));

    const TeamFileLines lines = record.lines(Layout::read(folder.filePath("edit.dat")));
    // The bytes go through a real file and are compared raw, so the CR LF line ends and the
    // closing marker are checked as well.
    folder.write("alpha.rob", TeamFile::bytesOf(lines.lines));

    QCOMPARE(folder.read("alpha.rob"), file);
    QCOMPARE(lines.unheld, unheld);
}

void TestTeamFile::readRecord_data()
{
    QTest::addColumn<QStringList>("controls");
    // Null: the team has no file.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("withDefaultPicture");
    QTest::addColumn<TeamRecord>("record");

    // Without a file the record comes from the layout and the folder: the box is unmarked, the
    // edit has the layout's text, the notes are empty and the picture is the default one.
    QTest::newRow("no file: the blank record") << QStringList{"checkbox:A", "edit:start", "image", "memo"}
                                               << QByteArray() << true << recordOf(u"-", {"start"}, {}, "bksub.jpg");
    QTest::newRow("# ticks") << QStringList{"checkbox:A", "checkbox:B"} << crlfLines({"#rdown"}) << false
                             << recordOf(u"-#");
    QTest::newRow("! marks") << QStringList{"checkbox:A"} << crlfLines({"!rup"}) << false << recordOf(u"!");
    QTest::newRow("# then ! marks") << QStringList{"checkbox:A"} << crlfLines({"#rup", "!rup"}) << false
                                    << recordOf(u"!");
    // Together with the row before, this shows that "!" wins over "#" in either order. A later "#"
    // must not weaken a mark already set.
    QTest::newRow("! then # stays marked")
        << QStringList{"checkbox:A"} << crlfLines({"!rup", "#rup"}) << false << recordOf(u"!");
    // The first edit has two lines and ends with "again". The second has no line and keeps the
    // layout's text "1".
    QTest::newRow("edits replace the layout's text, the last line wins")
        << QStringList{"edit:0", "edit:1"} << crlfLines({"$a", "$again"}) << false << recordOf(u"", {"again", "1"});
    QTest::newRow("notes keep their dash")
        << QStringList{"memo"} << crlfLines({"-x", "--y", "-"}) << false << recordOf(u"", {}, {"-x", "--y", "-"});
    // Kept lines are stored whole, the empty one too, so that a save can hand them on. Both end
    // markers are dropped; keeping them would put extra markers among the kept lines.
    QTest::newRow("lines the format gives no meaning are kept, the end marker not")
        << QStringList{"checkbox:A"} << crlfLines({"*junk", "#nokeyword", "", "x", "<**********>", "<**********>"})
        << false << recordOf(u"-", {}, {}, {}, {"*junk", "#nokeyword", "", "x"});
    // "limbo" has index 13 and "bigball" index 2, but this layout has one check box, index 0. Such
    // lines are kept word for word, with "extra" still on the end, where a known mark would lose
    // it.
    QTest::newRow("a mark beyond the check boxes is kept")
        << QStringList{"checkbox:A"} << crlfLines({"#limbo", "#rup", "!bigball extra"}) << false
        << recordOf(u"#", {}, {}, {}, {"#limbo", "!bigball extra"});
    // The one edit takes the "$" line. The other two lines keep their prefix, without which they
    // could not be told apart later.
    QTest::newRow("an edit beyond the edits is kept") << QStringList{"edit:e"} << crlfLines({"%b", "$a", "&d"}) << false
                                                      << recordOf(u"", {"a"}, {}, {}, {"%b", "&d"});
    QTest::newRow("notes without a memo are kept")
        << QStringList{"edit:e"} << crlfLines({"-x", "$a", "-"}) << false << recordOf(u"", {"a"}, {}, {}, {"-x", "-"});
    // The default picture is in the folder, yet the record's picture stays empty because the
    // layout has no image to show it.
    QTest::newRow("a picture line without an image is kept") << QStringList{"edit:e"} << crlfLines({"@robot.bmp", "$a"})
                                                             << true << recordOf(u"", {"a"}, {}, {}, {"@robot.bmp"});
    QTest::newRow("kept in the order read, past the end marker too")
        << QStringList{"checkbox:A"} << crlfLines({"-x", "%y", "<**********>", "@robot.bmp", "#limbo"}) << false
        << recordOf(u"-", {}, {}, {}, {"-x", "%y", "@robot.bmp", "#limbo"});
    QTest::newRow("a picture whose file is there")
        << QStringList{"image"} << crlfLines({"@robot.bmp"}) << true << recordOf(u"", {}, {}, "robot.bmp");
    // A folder carried to another computer, or one whose photos are still to come, keeps every name.
    QTest::newRow("a picture whose file is missing is kept")
        << QStringList{"image"} << crlfLines({"@gone.bmp"}) << true << recordOf(u"", {}, {}, "gone.bmp");
    QTest::newRow("a picture whose file is missing, no default")
        << QStringList{"image"} << crlfLines({"@gone.bmp"}) << false << recordOf(u"", {}, {}, "gone.bmp");
    QTest::newRow("another computer's path") << QStringList{"image"} << crlfLines({"@C:\\Scouting\\254.jpg"}) << true
                                             << recordOf(u"", {}, {}, "C:\\Scouting\\254.jpg");
    // The name of the default picture is treated like any other name: it stays although no such
    // file is in the folder.
    QTest::newRow("the default picture named, not here")
        << QStringList{"image"} << crlfLines({"@bksub.jpg"}) << false << recordOf(u"", {}, {}, "bksub.jpg");
    // A bare "@" is what an image without a picture writes, so it counts as no choice and the
    // default fills in.
    QTest::newRow("no picture saved keeps the default")
        << QStringList{"image"} << crlfLines({"@"}) << true << recordOf(u"", {}, {}, "bksub.jpg");
    QTest::newRow("the last picture line counts, its file here or not")
        << QStringList{"image"} << crlfLines({"@robot.bmp", "@gone.bmp"}) << true << recordOf(u"", {}, {}, "gone.bmp");
    // A bare "@" is skipped and does not clear the name read before it. The last line with a name
    // decides.
    QTest::newRow("an empty picture line after one leaves it")
        << QStringList{"image"} << crlfLines({"@robot.bmp", "@"}) << true << recordOf(u"", {}, {}, "robot.bmp");
}

void TestTeamFile::readRecord()
{
    QFETCH(QStringList, controls);
    QFETCH(QByteArray, file);
    QFETCH(bool, withDefaultPicture);
    QFETCH(TeamRecord, record);
    TestFolder folder;
    folder.write("edit.dat", layoutOf(controls));
    // The reader never opens a picture file.
    folder.write("robot.bmp", "BM");
    if (withDefaultPicture)
        folder.addShipped("bksub.jpg");
    // The test is for null and not for empty: a row with an empty but non-null array would still
    // get a file, which is a different case from a team without one.
    if (!file.isNull())
        folder.write("alpha.rob", file);

    // The reader is made last, when the layout, the pictures and the team file are already in
    // place.
    QCOMPARE(TeamRecordReader(folder.folder()).read("alpha"), record);
}

void TestTeamFile::savedMessage_data()
{
    QTest::addColumn<QStringList>("unheld");
    QTest::addColumn<QString>("message");

    QTest::newRow("all held") << QStringList() << "alpha.rob successfully saved";
    // The names have the form TeamRecord::lines() gives in unheld. They follow on a second line,
    // joined by commas, while the first line still says that the file was saved.
    QTest::newRow("some not held")
        << QStringList{"check box 15 \"Fifteenth\"", "edit 5"}
        << "alpha.rob successfully saved\nNot saved, the file has no entry for: check box 15 \"Fifteenth\", edit 5";
}

void TestTeamFile::savedMessage()
{
    QFETCH(QStringList, unheld);
    QFETCH(QString, message);
    // The message is built from the file name and the list alone, so this test needs no folder.
    QCOMPARE(TeamFile::savedMessage(QStringLiteral("alpha.rob"), unheld), message);
}

QTEST_GUILESS_MAIN(TestTeamFile)
#include "tst_records_teamfile.moc"

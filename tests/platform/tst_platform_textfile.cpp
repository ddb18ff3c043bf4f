/*
 * Checks reading and writing of text files down to the byte. TextFileReader splits a file into
 * lines or pieces, Cp1252 converts between bytes and text, and StagedFileWriter gathers lines and
 * shows them under the file's name only at commit. A typical test puts raw bytes into a new
 * TestFolder, runs the reader or the writer, and compares the bytes, the folder's entries or the
 * failure message. Several writers live in an inner block, so that they are destroyed before the
 * folder is examined.
 */
#include "platform/Failure.h"
#include "platform/TextFile.h"
#include "tests/support/FileSystemShim.h"
#include "tests/support/TestFolder.h"
#include "tests/support/Testing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>

#include <functional>

#include <sys/stat.h>

using Lines = QList<QByteArray>;
using FileServices::Placing;
using FileServices::Sync;

namespace {

// The reader's chunk size: line ends on either side of it are the risky ones.
constexpr qsizetype chunk = 64 * 1024;

// Reads until the reader reports the end, then asks once more. A reader that gave a line after its
// end would add the marker, and the caller's comparison would fail.
Lines readBytes(const QString &name)
{
    TextFileReader reader(name);
    Lines lines;
    QByteArray line;
    while (reader.readLine(line))
        lines.append(line);
    // The end stays the end.
    if (reader.readLine(line))
        lines.append("<read past end>");
    return lines;
}

QByteArray allBytes()
{
    QByteArray bytes;
    // The counter is an int because an 8-bit one could not reach 256, and the loop would not end.
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}

// Hidden and system entries are listed too, so that a temporary file left behind shows whatever
// its name, and so do named pipes. QDir sorts by name unless told otherwise, hence the
// alphabetical lists expected by the tests.
QStringList folderEntries(const TestFolder &folder)
{
    return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

Q_DECLARE_METATYPE(Placing)
Q_DECLARE_METATYPE(Sync)

class TestTextFile : public QObject
{
    Q_OBJECT

private slots:
    void readsLines_data();
    void readsLines();
    void readsPieces_data();
    void readsPieces();
    void piecesOfALine();
    void seeks_data();
    void seeks();
    void readsTenMegabyteLine();
    void readsTextAsCp1252();
    void readsIntoOneString_data();
    void readsIntoOneString();
    void decodesCp1252_data();
    void decodesCp1252();
    void everyByteRoundTrips();
    void writesCrLf_data();
    void writesCrLf();
    void writesManyLinesInOrder();
    void rejectsCharacterOutsideCodePage_data();
    void rejectsCharacterOutsideCodePage();
    void atomicWriteWithoutCommitKeepsOldFile();
    void atomicWriteReplacesOnlyAtCommit();
    void stagedWritesOnEveryFolder_data();
    void stagedWritesOnEveryFolder();
    void atomicWriteKeepsPermissions();
    void readFailures_data();
    void readFailures();
    void writeFailures_data();
    void writeFailures();
};

void TestTextFile::readsLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Lines>("lines");

    // 65535 bytes, one less than a chunk. The byte after it is the last of the first chunk, so in
    // full + "\r\n" the CR ends one chunk and the LF begins the next.
    const QByteArray full(chunk - 1, 'x');
    // Leaves room for the four bytes of "ab\r\n": 4 + 65531 = 65535, which again puts the CR at
    // the very end of the first chunk, this time with a line already taken from it.
    const QByteArray afterShort(chunk - 4 - 1, 'y');

    QTest::newRow("empty file") << QByteArray() << Lines{};
    QTest::newRow("CR LF only") << QByteArray("\r\n") << Lines{""};
    QTest::newRow("CR CR") << QByteArray("\r\r") << Lines{"", ""};
    // Only CR followed by LF is one line end. In the other order they are two, and so give two
    // empty lines.
    QTest::newRow("LF CR") << QByteArray("\n\r") << Lines{"", ""};
    QTest::newRow("LF LF") << QByteArray("\n\n") << Lines{"", ""};
    QTest::newRow("CR only") << QByteArray("\r") << Lines{""};
    QTest::newRow("CR LF") << QByteArray("alpha\r\nbeta\r\n") << Lines{"alpha", "beta"};
    QTest::newRow("CR") << QByteArray("alpha\rbeta\r") << Lines{"alpha", "beta"};
    QTest::newRow("LF") << QByteArray("alpha\nbeta\n") << Lines{"alpha", "beta"};
    // The LF after d ends its line, and the CR behind it ends an empty one, hence the "" between
    // "d" and "e".
    QTest::newRow("mixed") << QByteArray("a\rb\nc\r\nd\n\re") << Lines{"a", "b", "c", "d", "", "e"};
    QTest::newRow("last line without end") << QByteArray("alpha\r\nbeta") << Lines{"alpha", "beta"};
    QTest::newRow("one line without end") << QByteArray("alpha") << Lines{"alpha"};
    // The first CR ends "a". The second pairs with the LF and ends one empty line, not two.
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << Lines{"a", "", "b"};
    QTest::newRow("empty lines between") << QByteArray("a\r\n\r\n\r\nb\r\n") << Lines{"a", "", "", "b"};
    // The lengths are given because of the NUL inside: 7 bytes with the line end, 5 without it.
    QTest::newRow("NUL and high bytes kept")
        << QByteArray("a\0b\x80\xff\r\n", 7) << Lines{QByteArray("a\0b\x80\xff", 5)};
    QTest::newRow("CR LF split at chunk end") << full + "\r\nnext" << Lines{full, "next"};
    QTest::newRow("CR at chunk end, then text") << full + "\rnext" << Lines{full, "next"};
    // The reader must look past the chunk for an LF and finds the end of the file instead. That
    // must not add an empty line.
    QTest::newRow("CR at chunk end is the last byte") << full + "\r" << Lines{full};
    QTest::newRow("CR at chunk end, then CR") << full + "\r\r" << Lines{full, ""};
    QTest::newRow("LF at chunk end") << full + "\nnext" << Lines{full, "next"};
    // Exactly 65536 bytes: the chunk is full, no line end was seen, and nothing follows.
    QTest::newRow("chunk-sized line without end") << full + "x" << Lines{full + "x"};
    QTest::newRow("CR LF split after a short line")
        << "ab\r\n" + afterShort + "\r\nnext" << Lines{"ab", afterShort, "next"};
    // 65536 / 3 + 5 gives 21850 lines of 3 bytes, 65550 in all, so the other kind of line end
    // comes just after the first chunk. Each end must be recognised for itself, not by the kind
    // the file began with.
    const QByteArray crLines = QByteArray("ab\r").repeated(chunk / 3 + 5);
    const Lines crLineList(chunk / 3 + 5, "ab");
    QTest::newRow("CR lines past a chunk, then LF") << crLines + "x\ny" << crLineList + Lines{"x", "y"};
    QTest::newRow("LF lines past a chunk, then CR")
        << QByteArray("ab\n").repeated(chunk / 3 + 5) + "x\ry" << crLineList + Lines{"x", "y"};
    // Here the CR is byte 131072, the last of the second chunk, and the line before it is longer
    // than one chunk.
    QTest::newRow("CR LF split at second chunk end") << QByteArray(chunk, 'z') + QByteArray(chunk - 1, 'w') + "\r\n"
                                                     << Lines{QByteArray(chunk, 'z') + QByteArray(chunk - 1, 'w')};
}

void TestTextFile::readsLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Lines, lines);

    TestFolder folder;
    folder.write("input.txt", bytes);
    QCOMPARE(readBytes(folder.filePath("input.txt")), lines);
}

// Shares the rows of readsLines, so joined pieces must give the very lines that whole reads give.
void TestTextFile::readsPieces_data() { readsLines_data(); }

// Read a piece at a time, every line comes back whole, from pieces no longer than asked for.
void TestTextFile::readsPieces()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Lines, lines);
    TestFolder folder;
    folder.write("input.txt", bytes);
    // The tiny sizes cut nearly every line. The large ones, 65535 to 65537, lie just below, at and
    // just above the chunk size.
    for (const qsizetype longest : {qsizetype(1), qsizetype(2), qsizetype(5), chunk - 1, chunk, chunk + 1}) {
        TextFileReader reader(folder.filePath("input.txt"));
        Lines read;
        QByteArray line;
        QByteArrayView piece;
        bool more = false;
        while (reader.readPiece(piece, longest, more)) {
            QVERIFY2(piece.size() <= longest, qPrintable(QString::number(longest)));
            // The piece is a view that owns no bytes, so they are copied before the next call to
            // the reader.
            line += piece;
            // When no more of the line follows, the line moves to the list and leaves an empty one
            // for the next piece.
            if (!more)
                read.append(std::exchange(line, {}));
        }
        // A flag still set at the end would mean an unfinished line, whose bytes would be left in
        // line and missing from read.
        QVERIFY(!more);
        QCOMPARE(read, lines);
        // The position counts line ends as well: after "alpha\r\nbeta" it is 5 + 2 + 4 = 11, the
        // size of the file.
        QCOMPARE(reader.position(), qint64(bytes.size()));
    }
}

void TestTextFile::piecesOfALine()
{
    TestFolder folder;
    folder.write("input.txt", "abcdefg\r\nhijkl\r\n\r\nmn");
    TextFileReader reader(folder.filePath("input.txt"));
    QStringList pieces;
    QByteArrayView piece;
    bool more = false;
    // Each piece is marked "+" if its line goes on and "|" if it ends there. Seven letters read by
    // threes give abc+, def+ and g|, the empty line gives a bare "|", and the last line ends with
    // "|" though no line end follows it.
    while (reader.readPiece(piece, 3, more))
        pieces.append(QString::fromLatin1(piece) + (more ? "+" : "|"));
    // A line of exactly as many bytes as asked ends with an empty piece.
    QCOMPARE(pieces, (QStringList{"abc+", "def+", "g|", "hij+", "kl|", "|", "mn|"}));
}

void TestTextFile::seeks_data()
{
    QTest::addColumn<qsizetype>("size");
    // With 3 bytes the whole file fits in one chunk. With four chunks, 262144 bytes, the early
    // lines are far behind when the reader is sent back to them.
    QTest::newRow("within what was read") << qsizetype(3);
    QTest::newRow("beyond what was read") << 4 * chunk;
}

// Reading goes on at a line's start, whether or not the reader holds it still.
void TestTextFile::seeks()
{
    QFETCH(qsizetype, size);
    TestFolder folder;
    const QByteArray middle(size, 'm');
    folder.write("input.txt", "first\r\n" + middle + "\nlast\rend");
    TextFileReader reader(folder.filePath("input.txt"));
    QByteArrayView line;
    QVERIFY(reader.readLine(line));
    // The position after a read is the start of the next line, past both bytes of the CR LF: here
    // 7, for "first" and its line end. Such values are what seek is given below.
    const qint64 second = reader.position();
    QVERIFY(reader.readLine(line) && reader.readLine(line) && reader.readLine(line));
    QCOMPARE(line, QByteArrayView("end"));
    reader.seek(second);
    QVERIFY(reader.readLine(line));
    QVERIFY(line == middle);
    // With the middle of 3 bytes this is 7 + 3 + 1 = 11, where "last" begins.
    const qint64 last = reader.position();
    reader.seek(0);
    QVERIFY(reader.readLine(line));
    QCOMPARE(line, QByteArrayView("first"));
    reader.seek(last);
    QVERIFY(reader.readLine(line));
    QCOMPARE(line, QByteArrayView("last"));
    // Skips the four letters and their CR, so reading goes on at "end". This seek computes its
    // target instead of using one the reader reported.
    reader.seek(last + 5);
    QVERIFY(reader.readLine(line));
    QCOMPARE(line, QByteArrayView("end"));
    QVERIFY(!reader.readLine(line));
}

void TestTextFile::readsTenMegabyteLine()
{
    QByteArray line;
    line.reserve(10 * 1000 * 1000);
    // The letters repeat every 26 bytes, and 65536 is no multiple of 26. Chunks put together in
    // the wrong order would therefore break the pattern even if the length were right.
    for (int i = 0; line.size() < 10 * 1000 * 1000; ++i)
        line.append(char('a' + i % 26));

    TestFolder folder;
    folder.write("big.txt", "first\r\n" + line + "\r\nlast");
    const Lines lines = readBytes(folder.filePath("big.txt"));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QByteArray("first"));
    QVERIFY(lines[1] == line);
    QCOMPARE(lines[2], QByteArray("last"));

    StagedFileWriter writer(folder.filePath("copy.txt"));
    for (const QByteArray &l : lines)
        writer.writeLine(QByteArrayView(l));
    writer.commit();
    // The last line had no end in the source, but the writer ends every line, so the copy is two
    // bytes longer.
    QVERIFY(folder.read("copy.txt") == "first\r\n" + line + "\r\nlast\r\n");
}

void TestTextFile::readsTextAsCp1252()
{
    TestFolder folder;
    // The second line holds the five bytes that the code page leaves unassigned. They are expected
    // as the code points of the same number, so no byte is lost in reading.
    folder.write("input.txt", "caf\xe9 \x80\r\n\x81\x8d\x8f\x90\x9d\n\x9f\xa0\xff");

    TextFileReader reader(folder.filePath("input.txt"));
    QString line;
    QStringList lines;
    while (reader.readLine(line))
        lines.append(line);
    QCOMPARE(lines,
             (QStringList{QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac"),
                          QString::fromUtf16(u"\u0081\u008d\u008f\u0090\u009d"),
                          QString::fromUtf16(u"\u0178\u00a0\u00ff")}));
}

void TestTextFile::readsIntoOneString_data()
{
    QTest::addColumn<Lines>("lines");

    // One string goes from 300 characters to 2, to none, to 600 and to 1, so both leftovers and
    // missing growth would show.
    const QByteArray longLine(300, 'x');
    QTest::newRow("shorter, then longer") << Lines{longLine, "ab", "", longLine + longLine, "c"};
    QTest::newRow("high bytes, then none") << Lines{"\x80\x9f\xe9", "abc", "\xa0\x81", "xyz"};
}

// A line the caller keeps no copy of is refilled in place; nothing of an
// earlier, longer or mended line may show through.
void TestTextFile::readsIntoOneString()
{
    QFETCH(Lines, lines);

    TestFolder folder;
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + "\r\n";
    folder.write("input.txt", bytes);
    TextFileReader reader(folder.filePath("input.txt"));
    QString line;
    Lines read;
    while (reader.readLine(line)) {
        // The number of lines read so far is the index of the one expected. value() gives an empty
        // line past the end of the list, so a surplus line fails a comparison instead of reading
        // out of range.
        QCOMPARE(line, Cp1252::decode(lines.value(read.size())));
        // Stores the encoded bytes, not the string. A stored QString would share its data with
        // line, and the reader could then no longer refill it in place.
        read.append(Cp1252::encode(line));
    }
    QCOMPARE(read, lines);
}

void TestTextFile::decodesCp1252_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("codePoint");

    QTest::newRow("NUL") << 0x00 << 0x0000;
    QTest::newRow("A") << 0x41 << 0x0041;
    QTest::newRow("DEL") << 0x7F << 0x007F;
    QTest::newRow("euro") << 0x80 << 0x20AC;
    QTest::newRow("undefined 81") << 0x81 << 0x0081;
    QTest::newRow("low quote") << 0x82 << 0x201A;
    QTest::newRow("S caron") << 0x8A << 0x0160;
    QTest::newRow("undefined 8D") << 0x8D << 0x008D;
    QTest::newRow("Z caron") << 0x8E << 0x017D;
    QTest::newRow("undefined 8F") << 0x8F << 0x008F;
    QTest::newRow("undefined 90") << 0x90 << 0x0090;
    QTest::newRow("left quote") << 0x91 << 0x2018;
    QTest::newRow("en dash") << 0x96 << 0x2013;
    QTest::newRow("trade mark") << 0x99 << 0x2122;
    QTest::newRow("undefined 9D") << 0x9D << 0x009D;
    QTest::newRow("Y diaeresis") << 0x9F << 0x0178;
    QTest::newRow("no-break space") << 0xA0 << 0x00A0;
    QTest::newRow("e acute") << 0xE9 << 0x00E9;
    QTest::newRow("y diaeresis") << 0xFF << 0x00FF;
}

// Checks one byte both ways: it becomes exactly one character with the given code point, and that
// character becomes the same byte again. For 0x80 this goes to U+20AC and back.
void TestTextFile::decodesCp1252()
{
    QFETCH(int, byte);
    QFETCH(int, codePoint);

    const QByteArray bytes(1, char(byte));
    const QString text = Cp1252::decode(bytes);
    QCOMPARE(text.size(), 1);
    QCOMPARE(int(text[0].unicode()), codePoint);
    QCOMPARE(Cp1252::encode(text), bytes);
}

void TestTextFile::everyByteRoundTrips()
{
    // CR and LF end lines, so the line holds every other byte value.
    QByteArray line = allBytes();
    // The CR is removed first, while each index still equals its byte value. Removing the LF first
    // would move the CR from 0x0D to 0x0C.
    line.remove(0x0D, 1);
    line.remove(0x0A, 1);
    QCOMPARE(line.size(), 254);
    QCOMPARE(Cp1252::encode(Cp1252::decode(allBytes())), allBytes());

    TestFolder folder;
    // The second copy of the line has no end, but the expected output gives it one, as the writer
    // adds it.
    folder.write("input.txt", line + "\r\n" + line);
    {
        TextFileReader reader(folder.filePath("input.txt"));
        StagedFileWriter writer(folder.filePath("output.txt"));
        QString text;
        while (reader.readLine(text))
            writer.writeLine(text);
        writer.commit();
    }
    QCOMPARE(folder.read("output.txt"), line + "\r\n" + line + "\r\n");
}

void TestTextFile::writesCrLf_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("bytes");

    const QStringList lines{"alpha", "", QString::fromUtf8("b\xc3\xa9ta \xe2\x82\xac"), " x "};
    // Text becomes one byte per character, e acute as E9 and the euro sign as 80. Blanks at the
    // ends stay, and the empty line is a bare CR LF.
    const QByteArray bytes("alpha\r\n\r\nb\xe9ta \x80\r\n x \r\n");
    QTest::newRow("lines") << lines << bytes;
    // Even with nothing written, the commit replaces the earlier file, leaving one of no bytes.
    QTest::newRow("no lines") << QStringList() << QByteArray();
    QTest::newRow("one empty line") << QStringList{""} << QByteArray("\r\n");
}

void TestTextFile::writesCrLf()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, bytes);

    TestFolder folder;
    // An earlier, longer file is replaced, not overwritten in part.
    folder.write("text.txt", QByteArray(1000, 'o'));
    {
        StagedFileWriter writer(folder.filePath("text.txt"));
        for (const QString &line : lines)
            writer.writeLine(line);
        writer.commit();
    }
    QCOMPARE(folder.read("text.txt"), bytes);
    QCOMPARE(folderEntries(folder), QStringList{"text.txt"});
}

void TestTextFile::writesManyLinesInOrder()
{
    // Enough lines to fill the writer's buffer several times over.
    Lines lines;
    // The numbers make each line different, so lost, doubled or swapped buffers show in the
    // comparison. With line ends the file comes to 228890 bytes.
    for (int i = 0; i < 20000; ++i)
        lines.append("line " + QByteArray::number(i));

    TestFolder folder;
    {
        StagedFileWriter writer(folder.filePath("many.txt"));
        for (const QByteArray &line : lines)
            writer.writeLine(QByteArrayView(line));
        writer.commit();
    }
    QCOMPARE(folder.read("many.txt"), crlfLines(lines));
}

void TestTextFile::rejectsCharacterOutsideCodePage_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");

    QTest::newRow("A macron") << QString::fromUtf16(u"ok \u0100")
                              << "The character U+0100 cannot be stored in an 8-bit text file";
    QTest::newRow("CJK") << QString::fromUtf16(u"\u4e2d")
                         << "The character U+4E2D cannot be stored in an 8-bit text file";
    // Byte 0x80 decodes to the euro sign, so no byte is left for U+0080 itself. U+0081, in
    // contrast, has byte 0x81.
    QTest::newRow("C1 control 80") << QString::fromUtf16(u"\u0080")
                                   << "The character U+0080 cannot be stored in an 8-bit text file";
    // A character stored as a surrogate pair is reported as one code point, U+1F600, not as its
    // two halves.
    QTest::newRow("emoji") << QString::fromUtf8("smile \xf0\x9f\x98\x80")
                           << "The character U+1F600 cannot be stored in an 8-bit text file";
    QTest::newRow("lone surrogate") << QString(QChar(0xD800))
                                    << "The character U+D800 cannot be stored in an 8-bit text file";
}

// Expects the same message from the encoder alone and from a writer that meets the character in
// its second line. The failure leaves the lambda before commit is reached, so the old file must
// stay, with nothing beside it.
void TestTextFile::rejectsCharacterOutsideCodePage()
{
    QFETCH(QString, line);
    QFETCH(QString, message);

    QCOMPARE(failureOf([&] { Cp1252::encode(line); }), message);

    TestFolder folder;
    const QByteArray old("old\r\ncontent\r\n");
    folder.write("text.txt", old);
    QCOMPARE(failureOf([&] {
                 StagedFileWriter writer(folder.filePath("text.txt"));
                 writer.writeLine(QStringLiteral("first"));
                 writer.writeLine(line);
                 writer.commit();
             }),
             message);
    QCOMPARE(folder.read("text.txt"), old);
    QCOMPARE(folderEntries(folder), QStringList{"text.txt"});
}

void TestTextFile::atomicWriteWithoutCommitKeepsOldFile()
{
    TestFolder folder;
    const QByteArray old("old\r\ncontent\r\n");
    folder.write("text.txt", old);
    {
        // Leaving the block destroys the writer without a commit. The 20000 lines of 10 bytes,
        // 200000 in all, must vanish with it.
        StagedFileWriter writer(folder.filePath("text.txt"));
        // More than one buffer, so part of it has reached the disk.
        for (int i = 0; i < 20000; ++i)
            writer.writeLine(QStringLiteral("new line"));
    }
    QCOMPARE(folder.read("text.txt"), old);
    QCOMPARE(folderEntries(folder), QStringList{"text.txt"});
}

void TestTextFile::atomicWriteReplacesOnlyAtCommit()
{
    TestFolder folder;
    {
        StagedFileWriter writer(folder.filePath("new.txt"));
        writer.writeLine(QStringLiteral("a"));
        QVERIFY(!folder.exists("new.txt"));
        writer.commit();
        // Read while the writer still exists: the commit itself must bring all bytes into place,
        // not the destructor.
        QCOMPARE(folder.read("new.txt"), QByteArray("a\r\n"));
    }

    folder.write("text.txt", "old\r\n");
    StagedFileWriter writer(folder.filePath("text.txt"));
    for (int i = 0; i < 20000; ++i)
        writer.writeLine(QStringLiteral("new"));
    QCOMPARE(folder.read("text.txt"), QByteArray("old\r\n"));
    writer.commit();
    // Each line is "new" and its CR LF, 5 bytes.
    QCOMPARE(folder.read("text.txt").size(), qsizetype(20000 * 5));
}

void TestTextFile::stagedWritesOnEveryFolder_data()
{
    QTest::addColumn<unsigned>("refusals");
    QTest::addColumn<Placing>("placing");
    QTest::addColumn<Sync>("sync");

    // Each kind of folder gets three rows: replacing a file, making a new one, and making a new
    // one without syncing. The refusals of the kind are set before the test's folder is made.
    for (const FileSystemShim::FolderKind &kind : FileSystemShim::folderKinds) {
        QTest::addRow("%s, replacing", kind.name) << kind.refusals << Placing::Replace << Sync::ToDisk;
        QTest::addRow("%s, new file", kind.name) << kind.refusals << Placing::New << Sync::ToDisk;
        QTest::addRow("%s, unsynced new file", kind.name) << kind.refusals << Placing::New << Sync::None;
    }
}

// Without unnamed files a write goes through a temporary name, and no step of
// it leaves that name behind, nor shows the new file before its commit.
void TestTextFile::stagedWritesOnEveryFolder()
{
    QFETCH(unsigned, refusals);
    QFETCH(Placing, placing);
    QFETCH(Sync, sync);
    FileSystemShim::refuse(refusals);
    // Lifts the refusals however the test ends, since a failed QCOMPARE returns at once and later
    // tests would otherwise run with them.
    const auto everything = qScopeGuard([] { FileSystemShim::refuse(0); });

    TestFolder folder;
    const bool replaces = placing == Placing::Replace;
    const QByteArray old("old\r\n");
    // What reading the name must give until the commit: the old content, or the value that stands
    // for no file.
    const QByteArray before = replaces ? old : TestFolder::noFile;
    if (replaces)
        folder.write("text.txt", old);
    const QStringList names{"text.txt"};
    const QStringList namesBefore = replaces ? names : QStringList();
    // More than one buffer, so part of it has reached the disk.
    Lines lines;
    for (int i = 0; i < 20000; ++i)
        lines.append("line " + QByteArray::number(i));
    const auto writeAll = [&](StagedFileWriter &writer) {
        for (const QByteArray &line : lines)
            writer.writeLine(QByteArrayView(line));
    };

    {
        // The first round is abandoned without a commit, and the folder must look as it did
        // before. The second round writes the same name again, so it also shows that the first
        // left nothing in its way.
        StagedFileWriter writer(folder.filePath("text.txt"), placing, sync);
        writeAll(writer);
    }
    QCOMPARE(folder.read("text.txt"), before);
    QCOMPARE(folderEntries(folder), namesBefore);

    StagedFileWriter writer(folder.filePath("text.txt"), placing, sync);
    writeAll(writer);
    // All lines are written but the writer is still open, so the old state must still be what a
    // reader finds.
    QCOMPARE(folder.read("text.txt"), before);
    writer.commit();
    QCOMPARE(folder.read("text.txt"), crlfLines(lines));
    QCOMPARE(folderEntries(folder), names);
}

// A scout's file readable by the owner alone stays so after a save.
void TestTextFile::atomicWriteKeepsPermissions()
{
    TestFolder folder;
    folder.write("text.txt", "old\r\n");
    QVERIFY(QFile::setPermissions(folder.filePath("text.txt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // Read back instead of taken from the flags set above, because Qt also reports the rights of
    // the current user, which are not among those flags.
    const QFileDevice::Permissions before = QFile::permissions(folder.filePath("text.txt"));
    StagedFileWriter writer(folder.filePath("text.txt"));
    writer.writeLine(QStringLiteral("new"));
    writer.commit();
    QCOMPARE(QFile::permissions(folder.filePath("text.txt")), before);
    // Makes sure that the restriction took hold. On a file system that ignored it, equal
    // permissions would prove nothing.
    QVERIFY(!(before & QFileDevice::ReadOther));
}

void TestTextFile::readFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing file") << "missing.txt"
                                  << "missing.txt: File not found";
    // The message shows only the last part of the path, so a missing folder reads like a missing
    // file.
    QTest::newRow("missing folder") << "nowhere/missing.txt"
                                    << "missing.txt: File not found";
    // With no name to show, the message loses its prefix too.
    QTest::newRow("empty name") << ""
                                << "File not found";
    QTest::newRow("folder") << "folder"
                            << "File access denied";
    QTest::newRow("unreadable file") << "unreadable.txt"
                                     << "File access denied";
    QTest::newRow("named pipe, without waiting for a writer") << "pipe"
                                                              << "File access denied";
    QTest::newRow("loop of links") << "loop"
                                   << "loop: File not found";
    // 300 characters exceed the 255 bytes that common Unix file systems allow for a name. The
    // failure is reported as a file not found, with the name in full.
    QTest::newRow("name too long") << QString(300, u'x') << QString(300, u'x') + ": File not found";
    QTest::newRow("NUL in the name") << QStringLiteral("a") + QChar(0) + "b.txt"
                                     << "a\\x00b.txt: File not found";
}

// Builds every obstacle for every row: a folder, a file without permissions, a pipe and a link to
// itself. The row's name then picks the one to open, or one that does not exist.
void TestTextFile::readFailures()
{
    QFETCH(QString, name);
    QFETCH(QString, message);

    TestFolder folder;
    QVERIFY(QDir(folder.path()).mkdir("folder"));
    folder.write("unreadable.txt", "secret\r\n");
    QVERIFY(QFile::setPermissions(folder.filePath("unreadable.txt"), {}));
    QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath("pipe")).constData(), 0644), 0);
    QVERIFY(QFile::link(folder.filePath("loop"), folder.filePath("loop")));
    // Skips this row alone. Root may read the file despite its empty permissions, so no failure
    // would come.
    if (name == "unreadable.txt" && runningAsRoot())
        QSKIP("permissions do not stop root from reading");

    // An empty name stays empty, naming no file.
    const QString path = name.isEmpty() ? name : folder.filePath(name);
    // Only the constructor runs, so the failure must come from opening the file, before any line
    // is asked for.
    QCOMPARE(failureOf([&] { TextFileReader reader(path); }), message);
}

void TestTextFile::writeFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("blockedByPermissions");

    QTest::newRow("folder") << "folder"
                            << "File access denied" << false;
    QTest::newRow("missing folder") << "nowhere/text.txt"
                                    << "text.txt: File not found" << false;
    QTest::newRow("read-only folder") << "locked/text.txt"
                                      << "File access denied" << true;
    // The folder around this file can be written to, and on Unix that alone would allow another
    // file to be renamed over it. The expected refusal means that the file's own permissions count
    // as well.
    QTest::newRow("read-only file") << "readonly.txt"
                                    << "File access denied" << true;
    // Opened in place, a pipe would wait for a reader.
    QTest::newRow("named pipe") << "pipe"
                                << "File access denied" << false;
}

void TestTextFile::writeFailures()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(bool, blockedByPermissions);

    TestFolder folder;
    QDir dir(folder.path());
    QVERIFY(dir.mkdir("folder"));
    QVERIFY(dir.mkdir("locked"));
    QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath("pipe")).constData(), 0600), 0);
    folder.write("readonly.txt", "kept\r\n");
    QVERIFY(QFile::setPermissions(folder.filePath("readonly.txt"), QFileDevice::ReadOwner));
    QVERIFY(QFile::setPermissions(folder.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Gives the write permission back however the test ends, a skip included. It is declared after
    // the folder and so runs before the folder's destructor, when a file left in "locked" can be
    // removed again.
    const auto unlock = qScopeGuard([&] {
        QFile::setPermissions(folder.filePath("locked"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    if (blockedByPermissions && runningAsRoot())
        QSKIP("permissions do not stop root from writing");

    // Covers opening, writing and commit together, so the test does not fix which of the three
    // steps reports the failure.
    QCOMPARE(failureOf([&] {
                 StagedFileWriter writer(folder.filePath(name));
                 writer.writeLine(QStringLiteral("x"));
                 writer.commit();
             }),
             message);
    QCOMPARE(folder.read("readonly.txt"), QByteArray("kept\r\n"));
    QVERIFY(QFileInfo(folder.filePath("folder")).isDir());
    QVERIFY(QDir(folder.filePath("locked")).isEmpty());
    // The exact list shows that no temporary file remains and that the missing folder "nowhere"
    // was not created on the way.
    QCOMPARE(folderEntries(folder), (QStringList{"folder", "locked", "pipe", "readonly.txt"}));
    // The pipe must still be a pipe. A writer that put a regular file in its place would leave the
    // same list of names.
    QVERIFY(!QFileInfo(folder.filePath("pipe")).isFile());
}

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_platform_textfile.moc"

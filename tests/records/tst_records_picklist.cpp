/*
 * Checks how a pick list is read from its file, changed in memory and written back, byte for byte.
 * A row's bytes go into a test folder, readFrom() turns them into a PickList, and written() gives
 * the bytes it writes, which are compared with those expected. A team line is a marker and a name:
 * = for open, x for picked, d for declined; a line that is not read as a team stays as a kept line
 * behind the line it followed. Reading and writing must also fail with an exact message when the
 * path holds something unsuitable.
 */
#include "records/PickList.h"
#include "tests/support/TestFolder.h"
#include "tests/support/Testing.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>

#include <sys/stat.h>

using Change = std::function<void(PickList &)>;
// Lets QTest::addColumn and QFETCH carry a Change as a column's value. The macro specializes a Qt
// template, so it has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(Change)

namespace {

// The messages expected in unreadable_data() and linkNotWritten() spell this name out, so it
// cannot change here alone.
const QString fileName = QStringLiteral("picklist.txt");

PickList readFrom(const TestFolder &folder)
{
    PickList list;
    PickList::read(folder.filePath(fileName), list);
    return list;
}

// The bytes the list writes.
QByteArray written(const PickList &list)
{
    // A folder of its own, so the bytes come from the list alone and not from a file it was read
    // from.
    TestFolder folder;
    list.write(folder.filePath(fileName));
    return folder.read(fileName);
}

} // namespace

class TestPickList : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void rewritten_data();
    void rewritten();
    void teamsRead();
    void missingFile();
    void changes_data();
    void changes();
    void unreadable_data();
    void unreadable();
    void linkNotWritten();
};

void TestPickList::roundTrip_data()
{
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("the program's own form") << pickListOf({"=254", "x1678", "d33"}, {"=4", "=team 5"}, {"=118"});
    QTest::newRow("empty lists") << pickListOf({});
    QTest::newRow("lines not understood, after the line they followed")
        << crlfLines({"# Saturday's lists", "", "[First pick]", "note after the heading", "=254", "  indented", "",
                      "=1678", "X99", "[Second pick]", "?", "[Do not pick]", "[do not pick]", "=7"});
    // 254 counts where it first stands. Its later lines, x254 straight after the second heading
    // and d254 after 7, have to come out at those same places with their markers unchanged.
    QTest::newRow("a team's second line") << pickListOf({"=254"}, {"x254", "=7", "d254"});
    QTest::newRow("team lines before any section") << QByteArray("=254\r\nx1\r\n") + pickListOf({"=254"});
    // The length 4 is given because a QByteArray built from the bare literal would end at the NUL.
    // A lone = is a team whose name is empty, and the last line has no marker at all.
    QTest::newRow("8-bit names, NUL bytes, the empty name")
        << pickListOf({"=\xC9quipe \x80", QByteArray("=a\0b", 4), "=", "\x81\x8D\x8F\x90\x9D"});
}

void TestPickList::roundTrip()
{
    QFETCH(QByteArray, file);
    TestFolder folder;
    folder.write(fileName, file);

    QCOMPARE(written(readFrom(folder)), file);
    QCOMPARE(PickList::fromBytes(file), readFrom(folder));
}

void TestPickList::rewritten_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("LF, CR and no last line end")
        << QByteArray("[First pick]\n=254\r[Second pick]\r\n[Do not pick]\n=7") << pickListOf({"=254"}, {}, {"=7"});
    QTest::newRow("sections missing") << crlfLines({"[Do not pick]", "=5"}) << pickListOf({}, {}, {"=5"});
    // A heading counts only when it comes later in the order first, second, do not pick than the
    // section being read. [First pick] after [Do not pick] is therefore an ordinary kept line
    // behind =5, and =1 stays under [Do not pick].
    QTest::newRow("sections out of order: kept where they stand")
        << crlfLines({"[Do not pick]", "=5", "[First pick]", "=1"}) << pickListOf({}, {}, {"=5", "[First pick]", "=1"});
    QTest::newRow("a section again: kept where it stands")
        << crlfLines({"[First pick]", "=1", "[Second pick]", "=2", "[First pick]", "note", "=3"})
        << pickListOf({"=1"}, {"=2", "[First pick]", "note", "=3"});
    // Found by the fuzzer: read as a section, the later "[First pick]" would
    // have written 1's second line before its first.
    QTest::newRow("a team's second line in a section out of order")
        << crlfLines({"[Do not pick]", "=1", "[First pick]", "=1"}) << pickListOf({}, {}, {"=1", "[First pick]", "=1"});
    QTest::newRow("an empty file") << QByteArray() << pickListOf({});
}

void TestPickList::rewritten()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, expected);
    TestFolder folder;
    folder.write(fileName, file);
    const PickList list = readFrom(folder);

    QCOMPARE(PickList::fromBytes(file), list);
    QCOMPARE(written(list), expected);
    // What is written reads back as the same pick list.
    folder.write(fileName, expected);
    QCOMPARE(readFrom(folder), list);
}

void TestPickList::teamsRead()
{
    TestFolder folder;
    folder.write(fileName, pickListOf({"=254", "x1678"}, {"d33", "x254"}, {"=4"}));
    const PickList list = readFrom(folder);

    QCOMPARE(list.entries(PickList::firstPick).size(), 2);
    QCOMPARE(list.entries(PickList::secondPick).size(), 1);
    const std::optional<PickPlace> place = list.find(QStringLiteral("33"));
    QVERIFY(place);
    QCOMPARE(place->list, PickList::secondPick);
    QCOMPARE(place->index, 0);
    QCOMPARE(list.entry(QStringLiteral("1678"))->state, PickState::Picked);
    QCOMPARE(list.entry(QStringLiteral("33"))->state, PickState::Declined);
    QCOMPARE(list.entry(QStringLiteral("4"))->state, PickState::Open);
    // The second line of 254 is kept, not read.
    QCOMPARE(list.entry(QStringLiteral("254"))->state, PickState::Open);
    QCOMPARE(list.entry(QStringLiteral("33"))->kept, QStringList{"x254"});
    // 25 begins the name 254, yet only a whole name matches.
    QVERIFY(!list.find(QStringLiteral("25")));
}

void TestPickList::missingFile()
{
    TestFolder folder;
    // No file is not a failure, unlike the link leading nowhere in unreadable_data(): it reads as
    // an empty list.
    QCOMPARE(readFrom(folder), PickList());
    QCOMPARE(written(PickList()), pickListOf({}));
}

void TestPickList::changes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Change>("change");
    QTest::addColumn<QByteArray>("expected");

    // First pick holds a, b and c at indexes 0, 1 and 2, second pick d at 0. Despite its name,
    // b-note is a's kept line: it follows =a and goes where a goes.
    const QByteArray three = pickListOf({"=a", "b-note", "xb", "=c"}, {"=d"});
    QTest::newRow("a new team at the end")
        << three << Change([](PickList &l) { l.place({"e"}, PickList::firstPick, 3); })
        << pickListOf({"=a", "b-note", "xb", "=c", "=e"}, {"=d"});
    QTest::newRow("past the end is the end")
        << three << Change([](PickList &l) { l.place({"e"}, PickList::secondPick, 99); })
        << pickListOf({"=a", "b-note", "xb", "=c"}, {"=d", "=e"});
    QTest::newRow("a new team first") << three << Change([](PickList &l) { l.place({"e"}, PickList::firstPick, 0); })
                                      << pickListOf({"=e", "=a", "b-note", "xb", "=c"}, {"=d"});
    // The index counts the list as it was before the move. Index 2 is c, so a goes before c, and
    // once its old place is gone it stands at 1.
    QTest::newRow("down within a list: before the place it was dropped on")
        << three << Change([](PickList &l) { l.place({"a"}, PickList::firstPick, 2); })
        << pickListOf({"xb", "=a", "b-note", "=c"}, {"=d"});
    QTest::newRow("up within a list") << three << Change([](PickList &l) { l.place({"c"}, PickList::firstPick, 0); })
                                      << pickListOf({"=c", "=a", "b-note", "xb"}, {"=d"});
    QTest::newRow("onto its own place changes nothing")
        << three << Change([](PickList &l) { l.place({"b"}, PickList::firstPick, 1); }) << three;
    QTest::newRow("to another list with its state and its kept lines")
        << pickListOf({"=a", "xb", "b-note", "=c"})
        << Change([](PickList &l) { l.place({"b"}, PickList::doNotPick, 0); })
        << pickListOf({"=a", "=c"}, {}, {"xb", "b-note"});
    // Index 2 again means c as the list stood. d comes from the other list, e is new and a leaves
    // index 0 of this one; the three end up together in the order given.
    QTest::newRow("several teams in order") << three << Change([](PickList &l) {
        l.place({"d", "e", "a"}, PickList::firstPick, 2);
    }) << pickListOf({"xb", "=d", "=e", "=a", "b-note", "=c"});
    // b-note belongs to b here. Removing a team drops its own line only; the kept line passes to
    // a.
    QTest::newRow("taken off: its kept lines follow the line before")
        << pickListOf({"=a", "xb", "b-note", "=c"}) << Change([](PickList &l) { l.remove("b"); })
        << pickListOf({"=a", "b-note", "=c"});
    QTest::newRow("taken off first: its kept lines follow the section line")
        << pickListOf({"=a", "a-note", "=c"}) << Change([](PickList &l) { l.remove("a"); })
        << pickListOf({"a-note", "=c"});
    QTest::newRow("taking off a team not there changes nothing")
        << three << Change([](PickList &l) { l.remove("z"); }) << three;
    // Only the marker changes, not the place or the kept lines. The dd expected is the marker d
    // before the team d.
    QTest::newRow("picked, declined, open") << three << Change([](PickList &l) {
        l.setState("a", PickState::Picked);
        l.setState("b", PickState::Open);
        l.setState("d", PickState::Declined);
    }) << pickListOf({"xa", "b-note", "=b", "=c"}, {"dd"});
    QTest::newRow("renamed") << three << Change([](PickList &l) { l.rename("b", "beta"); })
                             << pickListOf({"=a", "b-note", "xbeta", "=c"}, {"=d"});
    // Taking the name would give d two lines, and the second would be read back as a kept line.
    QTest::newRow("renamed to a team on the list: left as it is")
        << three << Change([](PickList &l) { l.rename("b", "d"); }) << three;
}

void TestPickList::changes()
{
    QFETCH(QByteArray, file);
    QFETCH(Change, change);
    QFETCH(QByteArray, expected);
    TestFolder folder;
    folder.write(fileName, file);
    PickList list = readFrom(folder);

    change(list);

    QCOMPARE(written(list), expected);
}

void TestPickList::unreadable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");

    QTest::newRow("a folder") << "folder"
                              << "File access denied";
    // Opening it would wait for a writer for ever.
    QTest::newRow("a named pipe") << "pipe"
                                  << "File access denied";
    QTest::newRow("a link leading nowhere") << "dangling"
                                            << "picklist.txt: File not found";
    QTest::newRow("too large") << "large"
                               << "picklist.txt is too large to show (65 MiB; at most 1 MiB)";
}

void TestPickList::unreadable()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    TestFolder folder;
    const QString path = folder.filePath(fileName);
    if (kind == u"folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == u"dangling") {
        QVERIFY(QFile::link(folder.parentPath() + QStringLiteral("/nowhere"), path));
    } else if (kind == u"pipe") {
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Growing the empty file by resize() gives it 65 * 1024 * 1024 = 68157440 bytes without
        // writing them out here.
        QVERIFY(file.resize(65 * 1024 * 1024));
    }

    QCOMPARE(failureOf([&] { readFrom(folder); }), message);
}

void TestPickList::linkNotWritten()
{
    TestFolder folder;
    const QString victim = folder.parentPath() + QStringLiteral("/victim.rob");
    const QByteArray before = crlfLines({"#rup"});
    {
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    QVERIFY(QFile::link(victim, folder.filePath(fileName)));
    PickList list;
    list.place({QStringLiteral("254")}, PickList::firstPick, 0);

    QCOMPARE(failureOf([&] { list.write(folder.filePath(fileName)); }),
             QStringLiteral("picklist.txt is a link; the program writes only its own files"));
    // The message alone would not show that nothing was written first, so the target is read back.
    QFile file(victim);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

QTEST_GUILESS_MAIN(TestPickList)
#include "tst_records_picklist.moc"

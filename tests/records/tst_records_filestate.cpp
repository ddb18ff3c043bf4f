/*
 * Checks what a TeamFileState, taken of a path, answers when asked whether the thing standing
 * there has changed since. A table row gives the contents beforehand, a change to make and the
 * answers expected; the test body writes the file, takes the state, makes the change and asks. It
 * also counts file opens, to tell an answer that needed the bytes from one that did not. The order
 * matters: the state comes before the change, and counting starts after it.
 */
#include "platform/FileServices.h"
#include "records/TeamFileState.h"
#include "tests/support/FileOpens.h"
#include "tests/support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <functional>

namespace {

using Change = std::function<void(const TestFolder &folder, const QString &path)>;

const QByteArray ticked = crlfLines({"#rup", "<**********>"});
// As long as ticked: a mark changed from "#" to "!".
const QByteArray marked = crlfLines({"!rup", "<**********>"});

// Writes the bytes in a new file put in the old one's place, as a save does.
void replaceWith(const QString &path, const QByteArray &bytes)
{
    QFile file(path + QStringLiteral(".new"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    // QFile::rename does not overwrite, so the old file has to go before the new one can take its
    // name.
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::rename(file.fileName(), path));
}

} // namespace

// Lets a Change be the type of a table column; at global scope because the macro specializes a Qt
// template.
Q_DECLARE_METATYPE(Change)

class TestTeamFileState : public QObject
{
    Q_OBJECT

private slots:
    void changedAt_data();
    void changedAt();
};

void TestTeamFileState::changedAt_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("changed");
    // Whether telling it took reading the file's bytes.
    QTest::addColumn<bool>("read");
    // Whether what is there afterwards can be told apart from what comes later.
    QTest::addColumn<bool>("known");

    // The rows wrap it in Change(...), since a value must have exactly its column's type and a
    // bare lambda has one of its own.
    const auto nothing = [](const TestFolder &, const QString &) {};
    QTest::newRow("untouched") << ticked << Change(nothing) << false << true << true;
    QTest::newRow("no file before or after") << TestFolder::noFile << Change(nothing) << false << false << true;
    QTest::newRow("the same bytes written again, a new file at a new time")
        << ticked << Change([](const TestFolder &, const QString &path) {
               // The wait moves the clock on, so the new file gets another time and equal bytes
               // alone must give "unchanged".
               QTest::qWait(20);
               replaceWith(path, ticked);
           })
        << false << true << true;
    QTest::newRow("other bytes of the same size, the time kept as a sync tool keeps it")
        << ticked << Change([](const TestFolder &folder, const QString &path) {
               // Read before the write below, which sets a new time.
               const QDateTime time = QFileInfo(path).lastModified();
               folder.write(QStringLiteral("alpha.rob"), marked);
               QFile file(path);
               // ReadWrite leaves the bytes just written in place; WriteOnly alone would truncate
               // the file.
               QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime));
           })
        << true << true << true;
    // "#rdown" is two bytes longer than "#rup", so the size settles it and no open is expected.
    QTest::newRow("another size, not read") << ticked << Change([](const TestFolder &folder, const QString &) {
        folder.write(QStringLiteral("alpha.rob"), crlfLines({"#rdown", "<**********>"}));
    }) << true << false << true;
    QTest::newRow("appeared, empty") << TestFolder::noFile << Change([](const TestFolder &folder, const QString &) {
        folder.write(QStringLiteral("alpha.rob"), QByteArray());
    }) << true << false << true;
    QTest::newRow("vanished") << ticked
                              << Change([](const TestFolder &, const QString &path) { QVERIFY(QFile::remove(path)); })
                              << true << false << true;
    QTest::newRow("a folder in its place") << ticked << Change([](const TestFolder &folder, const QString &path) {
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("alpha.rob")));
    }) << true << false << true;
    // The link leads nowhere, so a plain existence check would still find no file; the name being
    // taken must count as a change.
    QTest::newRow("a link to nothing in its place")
        << TestFolder::noFile << Change([](const TestFolder &folder, const QString &path) {
               QVERIFY(QFile::link(folder.filePath(QStringLiteral("gone.rob")), path));
           })
        << true << false << true;
    QTest::newRow("a link to the same bytes in its place")
        << ticked << Change([](const TestFolder &folder, const QString &path) {
               QVERIFY(QFile::rename(path, folder.filePath(QStringLiteral("elsewhere.rob"))));
               QVERIFY(QFile::link(folder.filePath(QStringLiteral("elsewhere.rob")), path));
           })
        << false << true << true;
    QTest::newRow("a file larger than any shown in its place, not read")
        << ticked << Change([](const TestFolder &, const QString &path) {
               QFile file(path);
               QVERIFY(file.resize(FileServices::largestShownFile + 1));
           })
        << true << false << true;
}

void TestTeamFileState::changedAt()
{
    QFETCH(QByteArray, before);
    QFETCH(Change, change);
    QFETCH(bool, changed);
    QFETCH(bool, read);
    QFETCH(bool, known);
    TestFolder folder;
    const QString path = folder.filePath(QStringLiteral("alpha.rob"));
    if (before != TestFolder::noFile)
        folder.write(QStringLiteral("alpha.rob"), before);
    const TeamFileState state = TeamFileState::of(path);
    QCOMPARE(state.changedAt(path), false);

    change(folder, path);
    // Counted on what holds the name now, when that is a file.
    std::optional<FileOpenCounter> opens;
    // isFile() follows links: a link to a file is counted, while a folder, a dangling link or
    // nothing at all leaves opens empty.
    if (QFileInfo(path).isFile())
        opens.emplace(path);

    QCOMPARE(state.changedAt(path), changed);
    // Compared before the calls to of() below, which could add opens of their own.
    QCOMPARE(opens && opens->opens() > 0, read);
    // What is there now is the state a save would take next; one whose bytes are unknown always asks.
    QCOMPARE(TeamFileState::of(path).changedAt(path), !known);
    QCOMPARE(TeamFileState::of(path) == state, !changed);
}

QTEST_GUILESS_MAIN(TestTeamFileState)
#include "tst_records_filestate.moc"

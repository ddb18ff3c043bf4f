/*
 * Tests the pick list's document together with the file it keeps. A change made through
 * PickListDocument is written to picklist.txt at once, so the tests compare the file's bytes after
 * the calls and not just the lists in memory. load() comes first in each test, and changes, undo
 * and redo then act on what it read. In the expected bytes a team's line begins with "=" when it
 * is unmarked, "x" when picked and "d" when declined. The last two tests cover a file that cannot
 * be read and a write that fails.
 */
#include "picklist/PickListDocument.h"
#include "tests/support/TestFolder.h"
#include "tests/support/Testing.h"

#include <QDateTime>
#include <QFile>
#include <QTest>

#include <functional>

namespace {

const QString fileName = QStringLiteral("picklist.txt");

} // namespace

class TestPickListDocument : public QObject
{
    Q_OBJECT

private slots:
    void everyChangeWrittenAndUndone();
    void nothingChangedNothingWritten();
    void undoGivesBackKeptLines();
    void renameFollowsIntoUndo();
    void unreadableLeftAsItIs();
    void failedWriteKeepsTheChange();
};

void TestPickListDocument::everyChangeWrittenAndUndone()
{
    TestFolder folder;
    PickListDocument document(folder.folder());
    document.load();
    int changes = 0;
    connect(&document, &PickListDocument::changed, this, [&] { ++changes; });

    struct Step
    {
        std::function<void()> change;
        QByteArray file;
    };
    // Each step starts from the state the one before it left, so a step cannot be moved or dropped
    // alone. Seven changes come first; the eight undos and one redo after them amount to seven
    // undos, back to an empty list, and the undo after that has nothing to take back.
    const QList<Step> steps = {
        {[&] { document.place({"254"}, PickList::firstPick, 0); }, pickListOf({"=254"})},
        {[&] { document.place({"1678"}, PickList::firstPick, 0); }, pickListOf({"=1678", "=254"})},
        {[&] { document.togglePicked("254"); }, pickListOf({"=1678", "x254"})},
        {[&] { document.toggleDeclined("254"); }, pickListOf({"=1678", "d254"})},
        {[&] { document.place({"254"}, PickList::doNotPick, 0); }, pickListOf({"=1678"}, {}, {"d254"})},
        {[&] { document.toggleDeclined("254"); }, pickListOf({"=1678"}, {}, {"=254"})},
        {[&] { document.remove("1678"); }, pickListOf({}, {}, {"=254"})},
        {[&] { document.undo(); }, pickListOf({"=1678"}, {}, {"=254"})},
        {[&] { document.undo(); }, pickListOf({"=1678"}, {}, {"d254"})},
        {[&] { document.undo(); }, pickListOf({"=1678", "d254"})},
        {[&] { document.redo(); }, pickListOf({"=1678"}, {}, {"d254"})},
        {[&] { document.undo(); }, pickListOf({"=1678", "d254"})},
        {[&] { document.undo(); }, pickListOf({"=1678", "x254"})},
        {[&] { document.undo(); }, pickListOf({"=1678", "=254"})},
        {[&] { document.undo(); }, pickListOf({"=254"})},
        {[&] { document.undo(); }, pickListOf({})},
        // Nothing left to undo.
        {[&] { document.undo(); }, pickListOf({})},
        {[&] { document.redo(); }, pickListOf({"=254"})},
        // A change after an undo drops what redo would have given.
        {[&] { document.place({"33"}, PickList::secondPick, 0); }, pickListOf({"=254"}, {"=33"})},
        {[&] { document.redo(); }, pickListOf({"=254"}, {"=33"})},
    };
    for (qsizetype i = 0; i < steps.size(); ++i) {
        steps.at(i).change();
        QVERIFY2(folder.read(fileName) == steps.at(i).file, qPrintable(QStringLiteral("step %1").arg(i + 1)));
    }
    // Of the 20 steps, the undo with nothing left and the last redo change nothing and must not
    // signal, which leaves 18.
    QCOMPARE(changes, 18);
    QCOMPARE(folder.files(), QStringList{fileName});
}

void TestPickListDocument::nothingChangedNothingWritten()
{
    TestFolder folder;
    PickListDocument document(folder.folder());
    document.load();

    // Off the pick list: nothing to mark or take off.
    document.togglePicked(QStringLiteral("254"));
    document.remove(QStringLiteral("254"));
    QCOMPARE(folder.read(fileName), TestFolder::noFile);

    document.place({QStringLiteral("254")}, PickList::firstPick, 0);
    // Position 1 is the end of a list of one, counted as the list stands before the move, so 254
    // stays where it is. Such a call must not add an undo step, or a later undo would seem to do
    // nothing.
    document.place({QStringLiteral("254")}, PickList::firstPick, 1);
    QCOMPARE(document.undoStack().count(), 1);
}

void TestPickListDocument::undoGivesBackKeptLines()
{
    TestFolder folder;
    // The comment, the note, the blank line and "x?" must be kept in place through each change.
    // Removing b takes just "xb" out, and the undos must put it back between "=a" and "b's note",
    // still marked as picked.
    const QByteArray file = crlfLines({"; kept first", "[First pick]", "=a", "xb", "b's note", "", "=c",
                                       "[Second pick]", "x?", "[Do not pick]", "=d"});
    folder.write(fileName, file);
    PickListDocument document(folder.folder());
    document.load();

    document.remove(QStringLiteral("b"));
    QCOMPARE(folder.read(fileName),
             crlfLines({"; kept first", "[First pick]", "=a", "b's note", "", "=c", "[Second pick]", "x?",
                        "[Do not pick]", "=d"}));
    document.place({QStringLiteral("c")}, PickList::doNotPick, 0);
    document.undo();
    document.undo();

    QCOMPARE(folder.read(fileName), file);
}

void TestPickListDocument::renameFollowsIntoUndo()
{
    TestFolder folder;
    PickListDocument document(folder.folder());
    document.load();
    document.place({QStringLiteral("a"), QStringLiteral("b")}, PickList::firstPick, 0);
    document.togglePicked(QStringLiteral("a"));

    // The rename is no undo step of its own: the undo after it takes back the picked mark, under
    // the new name. The stored steps have to follow the rename too, or undo and redo would bring
    // the old name "a" back.
    document.followRename(QStringLiteral("a"), QStringLiteral("alpha"));
    QCOMPARE(folder.read(fileName), pickListOf({"xalpha", "=b"}));
    document.undo();
    QCOMPARE(folder.read(fileName), pickListOf({"=alpha", "=b"}));
    document.undo();
    QCOMPARE(folder.read(fileName), pickListOf({}));
    document.redo();
    QCOMPARE(folder.read(fileName), pickListOf({"=alpha", "=b"}));
}

// Every reason the file cannot be read is one for the records' test; here a
// file that could be replaced if the document wrote it.
void TestPickListDocument::unreadableLeftAsItIs()
{
    TestFolder folder;
    const QString path = folder.filePath(fileName);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(65 * 1024 * 1024));
    }
    const QDateTime written = QFileInfo(path).lastModified();
    PickListDocument document(folder.folder());

    const QString message = QStringLiteral("picklist.txt could not be read (picklist.txt is too large to show (65 "
                                           "MiB; at most 1 MiB)); the pick list is read-only and the file is left "
                                           "as it is");
    QCOMPARE(failureOf([&] { document.load(); }), message);
    QVERIFY(document.isReadOnly());
    QCOMPARE(document.readOnlyReason(), message);
    QCOMPARE(failureOf([&] { document.place({QStringLiteral("254")}, PickList::firstPick, 0); }), message);
    // Neither call may fail or write while the list is read-only. A failure thrown here would end
    // the test, and the size and time checked below would give a write away.
    document.followRename(QStringLiteral("254"), QStringLiteral("255"));
    document.saveUnsaved();

    QCOMPARE(QFileInfo(path).size(), 65 * 1024 * 1024);
    QCOMPARE(QFileInfo(path).lastModified(), written);
    QCOMPARE(folder.files(), QStringList{fileName});
}

void TestPickListDocument::failedWriteKeepsTheChange()
{
    TestFolder folder;
    const QString victim = folder.parentPath() + QStringLiteral("/victim.rob");
    {
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pickListOf({"=1"}));
    }
    QVERIFY(QFile::link(victim, folder.filePath(fileName)));
    PickListDocument document(folder.folder());
    // Read through the link, which is never written through.
    document.load();
    QCOMPARE(document.picks().entries(PickList::firstPick).size(), 1);

    // The failure comes after the change is made in memory: the entry and its undo step stay, and
    // isUnsaved() tells that a write is still due. saveUnsaved() can then write it once the link
    // is out of the way.
    QCOMPARE(failureOf([&] { document.place({QStringLiteral("254")}, PickList::firstPick, 1); }),
             QStringLiteral("picklist.txt is a link; the program writes only its own files"));
    QCOMPARE(document.picks().entries(PickList::firstPick).size(), 2);
    QVERIFY(document.isUnsaved());
    QCOMPARE(document.undoStack().count(), 1);

    // QFile::remove takes away the link itself and not the file it points to, so the victim can
    // still be compared at the end.
    QVERIFY(QFile::remove(folder.filePath(fileName)));
    document.saveUnsaved();
    QVERIFY(!document.isUnsaved());
    QCOMPARE(folder.read(fileName), pickListOf({"=1", "=254"}));
    QFile file(victim);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), pickListOf({"=1"}));
}

QTEST_GUILESS_MAIN(TestPickListDocument)
#include "tst_picklist_document.moc"

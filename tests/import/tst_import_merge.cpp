// The writing of a merge: each team as the plan kept it, or planned again
// when the plan keeps no more files, gives the same files; a file another
// program changed after the planning is merged as it then stands.

#include "import/FolderMerge.h"
#include "import/TextMerge.h"
#include "platform/Failure.h"
#include "tests/support/TestFolder.h"

#include <QTest>

namespace {

const QByteArray layout = layoutOf({"checkbox:Climbs", "checkbox:Defends", "memo", "edit:Driver"});

// Lines a combined file carries for no team, after the teams': more than the reader holds of a file, so that
// the teams' lines read again come from the disk.
const QByteArray filler = QByteArray("* not carried\r\n").repeated(8 * 1024);

QByteArray record(const QList<QByteArray> &lines) { return crlfLines(lines + QList<QByteArray>{"<**********>"}); }

// alpha merged: the other's mark and notes, and from another folder its driver in the notes.
QByteArray alphaMerged(bool folderMerge, const QList<QByteArray> &notes)
{
    QList<QByteArray> lines = QList<QByteArray>{"#rup", "!rdown"} + notes;
    if (folderMerge)
        lines.append("-Driver (other scout): Alex");
    lines.append("$Sam");
    return record(lines);
}

struct Merged
{
    MergeOutcome outcome;
    QStringList files;
    QByteArray alpha;
    QByteArray delta;
};

// Merges alpha (changed), bravo (unchanged) and delta (new) from a combined
// file or another folder; between the planning and the writing, meanwhile
// runs.
Merged merge(bool folderMerge, qint64 keptFileBytes, const std::function<void(const TestFolder &)> &meanwhile = {})
{
    TestFolder here;
    here.write(QStringLiteral("edit.dat"), layout);
    here.write(QStringLiteral("alpha.rob"), record({"#rup", "-old", "$Sam"}));
    here.write(QStringLiteral("bravo.rob"), record({"!rdown", "-b", "$Kim"}));
    TestFolder other;
    other.write(QStringLiteral("edit.dat"), layout);
    other.write(QStringLiteral("alpha.rob"), record({"!rdown", "-old", "-there", "$Alex"}));
    other.write(QStringLiteral("bravo.rob"), record({"#rdown", "-b "}));
    other.write(QStringLiteral("delta.rob"), record({"#rup", "-new team"}));
    here.write(QStringLiteral("input.txt"),
               crlfLines(
                   {"$alpha", "!rdown", "-old", "-there", "$bravo", "#rdown", "-b ", "$delta", "#rup", "-new team"})
                   + filler);
    const MergeContext context{{"alpha", "bravo"}, {}, keptFileBytes};
    MergePlan plan;
    if (folderMerge) {
        plan = planFolderMerge(here.folder(), other.folder(), otherFolderTeams(other.folder()), context);
    } else {
        const auto input = std::make_shared<CombinedText>(here.filePath(QStringLiteral("input.txt")));
        input->index();
        plan = planTextMerge(here.folder(), input, context);
    }
    if (meanwhile)
        meanwhile(here);
    Merged merged;
    writeMerge(here.store(), plan, merged.outcome);
    merged.files = here.files();
    merged.alpha = here.read(QStringLiteral("alpha.rob"));
    merged.delta = here.read(QStringLiteral("delta.rob"));
    return merged;
}

} // namespace

class TestImportMerge : public QObject
{
    Q_OBJECT

private slots:
    void keptOrPlannedAgain_data();
    void keptOrPlannedAgain();
    void changedAfterPlanning_data();
    void changedAfterPlanning();
    void inputChangedInPlace_data();
    void inputChangedInPlace();
};

void TestImportMerge::keptOrPlannedAgain_data()
{
    QTest::addColumn<bool>("folderMerge");
    QTest::newRow("Merge Text") << false;
    QTest::newRow("Merge Folder") << true;
}

void TestImportMerge::keptOrPlannedAgain()
{
    QFETCH(bool, folderMerge);
    const Merged kept = merge(folderMerge, MergeContext().keptFileBytes);
    const Merged again = merge(folderMerge, 0);

    for (const Merged &merged : {kept, again}) {
        QCOMPARE(merged.outcome.added, 1);
        QCOMPARE(merged.outcome.changed, 1);
        QCOMPARE(merged.outcome.unchanged, 1);
        QCOMPARE(merged.alpha, alphaMerged(folderMerge, {"-old", "-there"}));
    }
    QCOMPARE(again.files, kept.files);
    QCOMPARE(again.delta, kept.delta);
}

void TestImportMerge::changedAfterPlanning_data()
{
    QTest::addColumn<bool>("folderMerge");
    QTest::addColumn<qint64>("keptFileBytes");
    QTest::newRow("Merge Text, kept") << false << MergeContext().keptFileBytes;
    QTest::newRow("Merge Text, planned again") << false << qint64(0);
    QTest::newRow("Merge Folder, kept") << true << MergeContext().keptFileBytes;
    QTest::newRow("Merge Folder, planned again") << true << qint64(0);
}

// Another program writes alpha and makes delta after the preview: what it wrote stays.
void TestImportMerge::changedAfterPlanning()
{
    QFETCH(bool, folderMerge);
    QFETCH(qint64, keptFileBytes);
    const Merged merged = merge(folderMerge, keptFileBytes, [](const TestFolder &here) {
        here.write(QStringLiteral("alpha.rob"), record({"#rup", "-old", "-meanwhile", "$Sam"}));
        here.write(QStringLiteral("delta.rob"), record({"-made meanwhile"}));
    });

    QCOMPARE(merged.outcome.added, 0);
    QCOMPARE(merged.outcome.changed, 2);
    QCOMPARE(merged.alpha, alphaMerged(folderMerge, {"-old", "-meanwhile", "-there"}));
    QCOMPARE(merged.delta, record({"#rup", "-made meanwhile", "-new team", "$Driver"}));
}

void TestImportMerge::inputChangedInPlace_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("of another length") << crlfLines({"$alpha", "#rup", "-other lines, of another length"});
    // A mark become a tick, as another export of the same records may write it.
    QTest::newRow("of the same length") << crlfLines({"$alpha", "#rdown", "-old", "-there", "$bravo", "#rdown", "-b ",
                                                      "$delta", "#rup", "-new team"})
            + filler;
}

// A combined file rewritten in place after the preview is not read for what it no longer holds.
void TestImportMerge::inputChangedInPlace()
{
    QFETCH(QByteArray, input);
    QString failure;
    try {
        merge(false, 0, [&](const TestFolder &here) { here.write(QStringLiteral("input.txt"), input); });
    } catch (const Failure &error) {
        failure = error.message();
    }
    QCOMPARE(failure, QStringLiteral("input.txt was changed since it was read"));
}

QTEST_GUILESS_MAIN(TestImportMerge)
#include "tst_import_merge.moc"

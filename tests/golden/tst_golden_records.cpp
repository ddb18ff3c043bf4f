#include "platform/Failure.h"
#include "records/TeamFile.h"
#include "records/TeamRecord.h"
#include "tests/golden/GoldenCases.h"

#include <QTest>

class TestGoldenRecords : public QObject
{
    Q_OBJECT

private slots:
    void savesWhatThePanelSaved();
};

// A team's record read from its file and written again gives the very bytes
// the panel saved before the record existed.
void TestGoldenRecords::savesWhatThePanelSaved()
{
    const QList<GoldenCase> cases = goldenCases();
    QVERIFY(!cases.isEmpty());
    GoldenFolders folders;
    GoldenMismatches mismatches;
    for (const GoldenCase &golden : cases) {
        const TestFolder &folder = folders.folderFor(golden);
        try {
            TeamRecordReader reader(folder.folder());
            const TeamFileLines file = reader.read(QStringLiteral("team")).lines(reader.layout());
            // A picture the panel could not show refused the save; the record never decodes pictures.
            if (golden.refused && reader.layout().hasImage())
                continue;
            TeamFile::write(folder.filePath(QStringLiteral("out.rob")), file.lines);
            mismatches.check(golden, TeamFile::savedMessage(QStringLiteral("out.rob"), file.unheld),
                             folder.read(QStringLiteral("out.rob")));
        } catch (const Failure &failure) {
            mismatches.check(golden, failure.message());
        }
    }
    const QString report = mismatches.report(cases.size());
    QVERIFY2(report.isEmpty(), qPrintable(report));
}

QTEST_GUILESS_MAIN(TestGoldenRecords)
#include "tst_golden_records.moc"

/*
 * Reads each case's team into a record, writes the record's lines to a second file and gives
 * compareWithGolden the message and bytes, or the failure that refused the team.
 */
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
    const QString report =
        compareWithGolden([](const GoldenCase &, const TestFolder &folder) -> std::optional<GoldenResult> {
            // A Failure becomes a result too, so teams that must be refused are compared like the
            // others.
            try {
                TeamRecordReader reader(folder.folder());
                const TeamFileLines file = reader.read(QStringLiteral("team")).lines(reader.layout());
                // Written under another name than the team's, then read back, so the bytes
                // compared are those on disk.
                folder.write(QStringLiteral("out.rob"), TeamFile::bytesOf(file.lines));
                return GoldenResult{false, TeamFile::savedMessage(QStringLiteral("out.rob"), file.unheld),
                                    folder.read(QStringLiteral("out.rob"))};
            } catch (const Failure &failure) {
                return GoldenResult{true, failure.message(), {}};
            }
        });
    QVERIFY2(report.isEmpty(), qPrintable(report));
}

QTEST_GUILESS_MAIN(TestGoldenRecords)
#include "tst_golden_records.moc"

// Export Workbook of 10,000 teams, each with a photo of its own, against the
// CSV export of the same teams and the encoding of the same thumbnails.

#include "bench/Fixtures.h"
#include "bench/Harness.h"
#include "export/CsvExport.h"
#include "export/WorkbookExport.h"
#include "pictures/JpegDecoder.h"
#include "tests/support/TestFolder.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

constexpr int teamCount = 10'000;

QString teamName(int n) { return QStringLiteral("team%1").arg(n, 5, 10, QLatin1Char('0')); }
QString photoName(int n) { return QStringLiteral("photo%1.jpg").arg(n, 5, 10, QLatin1Char('0')); }

} // namespace

int main(int argc, char *argv[])
{
    useOffscreenPlatform();
    QGuiApplication app(argc, argv);
    progress(QStringLiteral("workbook: %L1 teams with a photo each").arg(teamCount));
    TestFolder folder;
    folder.write(QStringLiteral("edit.dat"), layoutFile());
    QStringList rows;
    for (int n = 0; n < teamCount; ++n) {
        rows.append(teamName(n));
        // A phone photo sent over a messenger: small, and each one its own.
        writeJpeg(folder.filePath(photoName(n)), QSize(320, 240), JpegKind::Noisy);
        folder.write(ProgramFolder::teamFileName(teamName(n)),
                     crlfLines({"#rup", "!limbo", memoLine(n), memoLine(n + 1), "$" + QByteArray::number(n),
                                "@" + photoName(n).toLatin1(), "<**********>"}));
    }

    const Sample subject = [&] {
        ExportOutcome outcome;
        const double seconds = timeOf(
            [&] { exportWorkbook(folder.folder(), rows, folder.filePath(QStringLiteral("teams.xlsx")), outcome); });
        require(outcome.exported == teamCount && outcome.withoutPhoto.isEmpty(), QStringLiteral("wrong workbook"));
        return seconds;
    };
    // What the workbook adds to the CSV that cannot be done quicker: a thumbnail of each photo, encoded.
    const Sample reference = [&] {
        return timeOf([&] {
            ExportOutcome outcome;
            exportCsv(folder.folder(), rows, folder.filePath(QStringLiteral("teams.csv")), outcome);
            for (int n = 0; n < teamCount; ++n) {
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                decodeJpegFitted(folder.filePath(photoName(n)), QSize(80, 60)).save(&buffer, "PNG");
            }
        });
    };
    Row row;
    row.name = QStringLiteral("Export Workbook, %L1 teams with a 320x240 photo each").arg(teamCount);
    row.referenceName = QStringLiteral("Export CSV of the same teams, then each photo's thumbnail encoded as PNG");
    row.timing = compare(subject, reference);
    row.maxRatio = 3;
    row.memory = QStringLiteral("workbook %1")
                     .arg(formatMiB(double(QFileInfo(folder.filePath(QStringLiteral("teams.xlsx"))).size())));
    printRow(row);
    return 0;
}

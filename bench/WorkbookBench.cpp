// Export Workbook against Export CSV of the same teams and one decode and
// encode of each distinct picture's thumbnail: 10,000 teams with a photo each,
// and 10,000 sharing 50 photos. And the peak memory of 40,000 teams with a
// photo each, in a fresh process.

#include "bench/Fixtures.h"
#include "bench/Harness.h"
#include "bench/PeakMemory.h"
#include "export/CsvExport.h"
#include "export/WorkbookExport.h"
#include "pictures/Thumbnail.h"
#include "tests/support/TestFolder.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {

// The lines of each team's file, its end marker included.
constexpr int recordLines = 7;
constexpr QSize photoSize(320, 240);

QString teamName(int n) { return QStringLiteral("team%1").arg(n, 5, 10, QLatin1Char('0')); }
QString photoName(int n) { return QStringLiteral("photo%1.jpg").arg(n, 5, 10, QLatin1Char('0')); }

// Teams team00000 ... in a program folder, team n showing photo n % photos:
// phone photos sent over a messenger, small, each with grain of its own.
struct Teams
{
    Teams(int count, int photos)
        : photos(photos)
    {
        folder.write(QStringLiteral("edit.dat"), layoutFile());
        for (int n = 0; n < photos; ++n)
            writeJpeg(folder.filePath(photoName(n)), photoSize, JpegKind::Noisy, {}, unsigned(n));
        for (int n = 0; n < count; ++n) {
            rows.append(teamName(n));
            folder.write(ProgramFolder::teamFileName(teamName(n)),
                         crlfLines({"#rup", "!limbo", memoLine(n), memoLine(n + 1), "$" + QByteArray::number(n),
                                    "@" + photoName(n % photos).toLatin1(), "<**********>"}));
        }
    }

    TestFolder folder;
    QStringList rows;
    int photos;
};

void exportTeams(const Teams &teams)
{
    ExportOutcome outcome;
    exportWorkbook(teams.folder.folder(), teams.rows, teams.folder.filePath(QStringLiteral("teams.xlsx")), outcome);
    require(outcome.exported == teams.rows.size() && outcome.withoutPhoto.isEmpty(), QStringLiteral("wrong workbook"));
}

void timeRow(int count, int photos)
{
    progress(QStringLiteral("workbook: %L1 teams, %L2 photos").arg(count).arg(photos));
    const Teams teams(count, photos);
    const Sample subject = [&] { return timeOf([&] { exportTeams(teams); }); };
    // What the workbook adds to the CSV that no workbook can skip: a thumbnail of each picture, decoded and encoded.
    const Sample reference = [&] {
        return timeOf([&] {
            ExportOutcome outcome;
            exportCsv(teams.folder.folder(), teams.rows, teams.folder.filePath(QStringLiteral("teams.csv")), outcome);
            for (int n = 0; n < photos; ++n) {
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                thumbnail(teams.folder.filePath(photoName(n)), workbookThumbnailSize)
                    .save(&buffer, "JPG", workbookThumbnailQuality);
            }
        });
    };
    Row row;
    row.name = photos == count
        ? QStringLiteral("Export Workbook, %L1 teams x %2-line records, a 320x240 photo each")
              .arg(count)
              .arg(recordLines)
        : QStringLiteral("Export Workbook, %L1 teams x %2-line records sharing %L3 320x240 photos")
              .arg(count)
              .arg(recordLines)
              .arg(photos);
    row.referenceName = QStringLiteral("Export CSV of the same teams, then each distinct photo's thumbnail "
                                       "decoded and encoded as a JPEG");
    row.timing = compare(subject, reference);
    row.maxRatio = 1.5;
    row.memory = QStringLiteral("workbook %1")
                     .arg(formatMiB(double(QFileInfo(teams.folder.filePath(QStringLiteral("teams.xlsx"))).size())));
    printRow(row);
}

// In a fresh process, so that nothing an earlier case freed hides what this one takes.
void memoryRow(int count)
{
    progress(QStringLiteral("workbook: peak memory of %L1 teams with a photo each").arg(count));
    const Teams teams(count, count);
    const QList<double> numbers =
        runSelfForNumbers({QStringLiteral("--memory"), teams.folder.path(), QString::number(count)});
    require(numbers.size() == 3, QStringLiteral("the measuring process failed"));
    const double peak = numbers.at(2);
    constexpr double bound = 400.0 * 1024 * 1024;
    printFigure(QStringLiteral("Export Workbook, %L1 teams x %2-line records, a 320x240 photo each: peak memory")
                    .arg(count)
                    .arg(recordLines),
                formatMiB(peak), QStringLiteral("<= %1").arg(formatMiB(bound)), peak <= bound,
                QStringLiteral("%1 s; +%2 during the export; workbook %3")
                    .arg(numbers.at(0), 0, 'f', 1)
                    .arg(formatMiB(numbers.at(1)))
                    .arg(formatMiB(double(QFileInfo(teams.folder.filePath(QStringLiteral("teams.xlsx"))).size()))));
}

} // namespace

int main(int argc, char *argv[])
{
    useOffscreenPlatform();
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args.at(0) == u"--memory") {
        // The teams the parent wrote: the seconds, the memory the export added, the process's peak.
        const ProgramFolder folder(args.at(1));
        QStringList rows;
        for (int n = 0; n < args.at(2).toInt(); ++n)
            rows.append(teamName(n));
        double seconds = 0;
        const double added = peakAddedBytes([&] {
            seconds = timeOf([&] {
                ExportOutcome outcome;
                exportWorkbook(folder, rows, folder.filePath(QStringLiteral("teams.xlsx")), outcome);
                require(outcome.exported == rows.size() && outcome.withoutPhoto.isEmpty(),
                        QStringLiteral("wrong workbook"));
            });
        });
        std::printf("%.3f %.0f %.0f\n", seconds, added, processPeakBytes());
        return 0;
    }
    if (args.isEmpty() || args.contains(QStringLiteral("distinct")))
        timeRow(10'000, 10'000);
    if (args.isEmpty() || args.contains(QStringLiteral("shared")))
        timeRow(10'000, 50);
    if (args.isEmpty() || args.contains(QStringLiteral("memory")))
        memoryRow(40'000);
    return 0;
}

// Export PDF of a pick list of 5,000 teams, each with a photo of its own: its
// time against making the same thumbnails, the work no sheet can skip, and
// its peak memory, each run in a fresh process.

#include "bench/Fixtures.h"
#include "bench/Harness.h"
#include "bench/PeakMemory.h"
#include "picklist/PickSheet.h"
#include "pictures/Thumbnail.h"
#include "tests/support/TestFolder.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {

constexpr int teamCount = 5'000;
// The lines of each team's file.
constexpr int recordLines = 6;
// As the sheet draws a picture.
constexpr QSize pictureSize(160, 120);

QString teamName(int n) { return QStringLiteral("team%1").arg(n, 4, 10, QLatin1Char('0')); }
QString photoName(int n) { return QStringLiteral("photo%1.jpg").arg(n, 4, 10, QLatin1Char('0')); }

// Writes the sheet of the folder's pick list in this process: the seconds,
// the memory it added and the process's peak.
void writeSheet(const QString &path)
{
    const ProgramFolder folder(path);
    PickList picks;
    PickList::read(folder.filePath(ProgramFolder::pickListName), picks);
    QSet<QString> listed;
    for (int list = 0; list < PickList::listCount; ++list) {
        for (const PickEntry &entry : picks.entries(list))
            listed.insert(entry.team);
    }
    double seconds = 0;
    const double added = peakAddedBytes([&] {
        seconds = timeOf([&] {
            require(writePickSheetPdf(pickSheetOf(folder, picks, listed), folder.filePath(QStringLiteral("sheet.pdf"))),
                    QStringLiteral("the sheet was not written"));
        });
    });
    std::printf("%.6f %.0f %.0f\n", seconds, added, processPeakBytes());
}

} // namespace

int main(int argc, char *argv[])
{
    useOffscreenPlatform();
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args.at(0) == u"--sheet") {
        writeSheet(args.at(1));
        return 0;
    }

    progress(QStringLiteral("pick sheet: %L1 teams with a photo each").arg(teamCount));
    TestFolder folder;
    folder.write(QStringLiteral("edit.dat"), layoutFile());
    QList<QByteArray> picks[PickList::listCount];
    for (int n = 0; n < teamCount; ++n) {
        writeJpeg(folder.filePath(photoName(n)), QSize(320, 240), JpegKind::Noisy, {}, unsigned(n));
        folder.write(ProgramFolder::teamFileName(teamName(n)),
                     crlfLines({"#rup", "!limbo", memoLine(n), "$" + QByteArray::number(n),
                                "@" + photoName(n).toLatin1(), "<**********>"}));
        // Most teams on the do-not-pick list, as at the end of a day.
        picks[n < 24 ? 0 : n < 48 ? 1 : 2].append((n % 7 == 0 ? "x" : "=") + teamName(n).toLatin1());
    }
    folder.write(ProgramFolder::pickListName, pickListOf(picks[0], picks[1], picks[2]));

    QList<double> last;
    const Sample subject = [&] {
        last = runSelfForNumbers({QStringLiteral("--sheet"), folder.path()});
        require(last.size() == 3, QStringLiteral("the measuring process failed"));
        return last.at(0);
    };
    const Sample reference = [&] {
        return timeOf([&] {
            for (int n = 0; n < teamCount; ++n)
                thumbnail(folder.filePath(photoName(n)), pictureSize);
        });
    };
    Row row;
    row.name = QStringLiteral("Export PDF, a pick list of %L1 teams x %2-line records, a 320x240 photo each")
                   .arg(teamCount)
                   .arg(recordLines);
    row.referenceName = QStringLiteral("each photo's 160x120 thumbnail made");
    row.timing = compare(subject, reference);
    constexpr double bound = 400.0 * 1024 * 1024;
    row.memory = QStringLiteral("peak %1 (+%2 while it writes); PDF %3")
                     .arg(formatMiB(last.at(2)), formatMiB(last.at(1)),
                          formatMiB(double(QFileInfo(folder.filePath(QStringLiteral("sheet.pdf"))).size())));
    row.otherTarget = QStringLiteral("peak <= %1").arg(formatMiB(bound));
    row.otherHolds = last.at(2) <= bound;
    printRow(row);
    return 0;
}

// Alliances of thirty panels on the shipped layout: all showing the default
// picture, or a photo of their own per team. And what an alliance's pictures
// take, on the shipped layout and on one whose picture is as large as a layout
// may make it, against the budget a drop is refused beyond.

#include "bench/Fixtures.h"
#include "bench/Harness.h"
#include "bench/PeakMemory.h"
#include "platform/Failure.h"
#include "team/ImageControl.h"
#include "team/TeamPanel.h"
#include "teamwindow/TeamWindow.h"
#include "tests/support/FileOpens.h"
#include "tests/support/Panels.h"
#include "tests/support/TestFolder.h"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int allianceSize = 30;
// What a drop may take, its repaint on screen included.
constexpr double maxDropSeconds = 0.1;

QString teamName(int n) { return QStringLiteral("team%1").arg(n + 1, 2, 10, QLatin1Char('0')); }
QString photoName(int n) { return QStringLiteral("photo%1.jpg").arg(n + 1, 2, 10, QLatin1Char('0')); }

int widgetCount(const QWidget &window) { return int(window.findChildren<QWidget *>().size()); }

// Delivers events until the panel a drop added has been painted, and until the
// window system has taken that paint: the moment the user sees the drop.
void showDrop(TeamWindow &window)
{
    showUntilPainted(window, *panelsOf(window).constLast());
    QGuiApplication::sync();
}

enum class Pictures { Shared, OnePerTeam };

enum class Panels {
    Shipped,
    // 4096 x 4096, all picture: the largest a layout may make a panel and its image.
    LargestPicture,
};

// A program folder with the layout, a 12 MP "bksub.jpg" and the team files,
// each team showing the default picture or a photo of its own.
class Alliance
{
public:
    explicit Alliance(Pictures pictures, Panels panels = Panels::Shipped)
        : m_pictures(pictures)
    {
        if (panels == Panels::Shipped)
            m_folder.addShipped(QStringLiteral("edit.dat"));
        else
            m_folder.write(QStringLiteral("edit.dat"),
                           crlfLines({"4096 4096", "image", "0", "0", "4096", "4096", "picture"}));
        writeJpeg(m_folder.filePath(QStringLiteral("bksub.jpg")), QSize(4000, 3000), JpegKind::Noisy);
        for (int n = 0; n < allianceSize; ++n) {
            QByteArray picture = "@";
            if (pictures == Pictures::OnePerTeam) {
                writeJpeg(m_folder.filePath(photoName(n)), QSize(4000, 3000), JpegKind::Noisy);
                picture += photoName(n).toLatin1();
            }
            m_folder.write(ProgramFolder::teamFileName(teamName(n)),
                           crlfLines({"#rup", "!limbo", memoLine(n), picture, "<**********>"}));
        }
    }

    // The most decodes a drop may make: none when every panel shows the default
    // picture; with a photo per team, that photo, and the default picture the
    // new panel starts with when the photos have pushed it out of the cache.
    int decodesPerDrop() const { return m_pictures == Pictures::OnePerTeam ? 2 : 0; }

    // "bksub.jpg" and the photos.
    QStringList pictureFiles() const
    {
        QStringList files{m_folder.filePath(QStringLiteral("bksub.jpg"))};
        for (int n = 0; m_pictures == Pictures::OnePerTeam && n < allianceSize; ++n)
            files.append(m_folder.filePath(photoName(n)));
        return files;
    }

    // A team window showing the first teams, all but the first dropped on it,
    // and on screen.
    std::unique_ptr<TeamWindow> open(int teams)
    {
        std::unique_ptr<TeamWindow> window(TeamWindow::create(m_folder.store(), teamName(0)));
        showDrop(*window);
        for (int n = 1; n < teams; ++n) {
            drop(*window, n);
            showDrop(*window);
        }
        return window;
    }

    void drop(TeamWindow &window, int n) { window.addTeam(teamName(n)); }

    // A team window of one panel, and as many more dropped on it as the
    // window takes; the drop refused ends it.
    std::unique_ptr<TeamWindow> openAsManyAsTaken(QString &refusal)
    {
        std::unique_ptr<TeamWindow> window(TeamWindow::create(m_folder.store(), teamName(0)));
        try {
            for (int n = 1; n < allianceSize; ++n)
                drop(*window, n);
        } catch (const Failure &failure) {
            refusal = failure.message();
        }
        return window;
    }

private:
    TestFolder m_folder;
    Pictures m_pictures;
};

// Counts the decodes of the picture files from now on: a decode opens its file once.
class PictureDecodes
{
public:
    explicit PictureDecodes(const QStringList &files)
    {
        for (const QString &file : files)
            m_opens.push_back(std::make_unique<FileOpenCounter>(file));
    }

    int count()
    {
        int decodes = 0;
        for (const std::unique_ptr<FileOpenCounter> &opens : m_opens)
            decodes += opens->opens();
        return decodes;
    }

private:
    std::vector<std::unique_ptr<FileOpenCounter>> m_opens;
};

// Dropping team n onto a window that shows the n - 1 before it, until the
// repaint is on screen; checks that only the new panel was built and no
// other panel's picture decoded.
Sample dropSample(Alliance &alliance, int n)
{
    return [&alliance, n] {
        const std::unique_ptr<TeamWindow> window = alliance.open(n - 1);
        const int widgetsBefore = widgetCount(*window);
        PictureDecodes decodes(alliance.pictureFiles());
        const double seconds = timeOf([&] {
            alliance.drop(*window, n - 1);
            showDrop(*window);
        });
        require(panelsOf(*window).size() == n, QStringLiteral("the drop added no panel"));
        const int built = widgetCount(*window) - widgetsBefore;
        require(built == 1 + int(panelsOf(*window).at(n - 1)->findChildren<QWidget *>().size()),
                QStringLiteral("the drop built more than the new panel"));
        require(decodes.count() <= alliance.decodesPerDrop(),
                QStringLiteral("the drop decoded other panels' pictures"));
        return seconds;
    };
}

void benchDecodes(Alliance &alliance)
{
    // The process's first windows: the panels' shared cache holds no picture yet.
    PictureDecodes counted(alliance.pictureFiles());
    const std::unique_ptr<TeamWindow> window = alliance.open(allianceSize);
    const int decodes = counted.count();
    for (const TeamPanel *panel : panelsOf(*window)) {
        const auto *image = panel->findChild<ImageControl *>();
        require(image && image->hasPicture(), QStringLiteral("a panel shows no picture"));
    }
    printFigure(QStringLiteral("alliance of %1 panels showing bksub.jpg (4000x3000): decodes").arg(allianceSize),
                QString::number(decodes), QStringLiteral("1 decode"), decodes == 1);
}

// The budget holds for the 30th drop; the 2nd, on a window of one panel, is
// shown beside it for what the other 28 panels add.
Row dropRow(Alliance &alliance, const QString &what, const QString &figures)
{
    Row row;
    row.name = QStringLiteral("drop the %1th team on an alliance%2, then the repaint").arg(allianceSize).arg(what);
    row.referenceName = QStringLiteral("drop the 2nd team, then the repaint");
    row.timing = compare(dropSample(alliance, allianceSize), dropSample(alliance, 2));
    row.memory = figures;
    row.otherTarget = QStringLiteral("<= %1").arg(formatSeconds(maxDropSeconds));
    row.otherHolds = row.timing.subject <= maxDropSeconds;
    return row;
}

// In a fresh process: how far the window of that alliance raises the resident memory.
int measurePeak(Panels panels)
{
    Alliance alliance(Pictures::Shared, panels);
    QString refusal;
    std::unique_ptr<TeamWindow> window;
    std::printf("%.0f\n", peakAddedBytes([&] {
                    window = alliance.openAsManyAsTaken(refusal);
                    showDrop(*window);
                }));
    return 0;
}

void benchPictureMemory(Panels panels, const QString &what)
{
    Alliance alliance(Pictures::Shared, panels);
    QString refusal;
    const std::unique_ptr<TeamWindow> window = alliance.openAsManyAsTaken(refusal);
    const qsizetype taken = panelsOf(*window).size();
    const double peak = runSelfForNumber({QStringLiteral("--peak"), QString::number(int(panels))});
    const QString figures = QStringLiteral("%1: %2 panels x %3%4; the process +%5")
                                .arg(formatMiB(double(window->pictureBytes())))
                                .arg(taken)
                                .arg(formatMiB(double(window->pictureBytes()) / double(taken)))
                                .arg(refusal.isEmpty() ? QString() : QStringLiteral(", the next drop refused"))
                                .arg(formatMiB(peak));
    printFigure(QStringLiteral("alliance %1 at a device pixel ratio of %2: pictures held")
                    .arg(what)
                    .arg(window->devicePixelRatioF()),
                figures, QStringLiteral("<= %1").arg(formatMiB(double(TeamWindow::pictureBudget))),
                window->pictureBytes() <= TeamWindow::pictureBudget);
}

} // namespace

int main(int argc, char *argv[])
{
    useOffscreenPlatform();
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args[1] == u"--peak")
        return measurePeak(Panels(args[2].toInt()));

    progress(QStringLiteral("alliance: the memory of the pictures"));
    benchPictureMemory(Panels::Shipped, QStringLiteral("of 30 panels on the shipped layout"));
    // On a scaled screen such a picture is beyond what Qt lets one picture take, and no window opens.
    if (qApp->devicePixelRatio() == 1)
        benchPictureMemory(Panels::LargestPicture, QStringLiteral("on a layout of one 4096x4096 picture"));

    progress(QStringLiteral("alliance: writing the program folder"));
    Alliance shared(Pictures::Shared);

    progress(QStringLiteral("alliance: decodes"));
    benchDecodes(shared);

    progress(QStringLiteral("alliance: drops"));
    printRow(dropRow(shared, QString(), QStringLiteral("1 panel built, 0 decodes per drop")));

    progress(QStringLiteral("alliance with a photo per team: writing the program folder"));
    Alliance ownPhotos(Pictures::OnePerTeam);
    progress(QStringLiteral("alliance with a photo per team: drops"));
    printRow(dropRow(ownPhotos, QStringLiteral(" with a photo per team (4000x3000)"),
                     QStringLiteral("1 panel built, its photo and bksub.jpg decoded")));
    return 0;
}

// Opening a team window on team files and layouts far larger than a scout's
// few kilobytes: one long line in each place a line is shown, many short
// lines, many layout records. Each case opens the window in a fresh process,
// so its peak memory is the program's own, and then saves the team.
//   bench_shownfile           every case with its files at the bound, and files one byte over it
//   bench_shownfile --sizes   every case at sizes from 64 KiB to 64 MiB, refused beyond the bound

#include "app/Application.h"
#include "bench/Harness.h"
#include "bench/PeakMemory.h"
#include "platform/Failure.h"
#include "platform/FileServices.h"
#include "records/TeamStore.h"
#include "teamwindow/TeamWindow.h"
#include "tests/support/Program.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFolder.h"

#include <QAction>
#include <QApplication>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// What opening a team file or a layout the program agrees to show may take.
constexpr double maxPeakBytes = 400.0 * 1024 * 1024;
constexpr double maxOpenSeconds = 2;
constexpr qint64 kibibyte = 1024;
constexpr qint64 mebibyte = 1024 * kibibyte;
// Runs per size: the time is their median, the peak their largest.
constexpr int runs = 3;
// A size whose first run takes longer than this is run once, and no larger size of the case is tried.
constexpr double hopelessSeconds = 20;

const QByteArray shippedHeader = "330 420";
const QByteArray word = "word ";
const QByteArray shortNote = "-a longer line of notes";

// Lines of about bytes bytes in all, each the line given.
QList<QByteArray> linesOf(const QByteArray &line, qint64 bytes)
{
    return QList<QByteArray>(std::max<qint64>(1, bytes / (line.size() + 2)), line);
}

// The shipped layout's records, one control of each kind.
QList<QByteArray> shippedControls()
{
    QList<QByteArray> lines;
    QFile shipped(QStringLiteral(DUDOZIVE_DATA_DIR "/edit.dat"));
    require(shipped.open(QIODevice::ReadOnly), QStringLiteral("cannot read the shipped edit.dat"));
    for (const QByteArray &line : shipped.readAll().split('\n').mid(1)) {
        if (!line.isEmpty())
            lines.append(line.chopped(line.endsWith('\r') ? 1 : 0));
    }
    return lines;
}

struct Files
{
    QByteArray layout;
    QByteArray team;
};

// A case: the files it writes for a size in bytes.
struct Case
{
    QString name;
    std::function<Files(qint64 bytes)> files;
};

QByteArray shippedLayout() { return crlfLines(QList<QByteArray>{shippedHeader} + shippedControls()); }

QByteArray team(const QList<QByteArray> &lines) { return crlfLines(lines + QList<QByteArray>{"<**********>"}); }

QByteArray ordinaryTeam() { return team({"#rup", "!limbo", "$6810", "-fast on the ramp", "@"}); }

// A layout of 256 check boxes (or edits) whose texts share bytes.
QByteArray manyControls(const char *kind, qint64 bytes)
{
    constexpr int controls = 256;
    const QByteArray text(std::max<qint64>(1, bytes / controls), 'w');
    QList<QByteArray> lines{shippedHeader};
    for (int n = 0; n < controls; ++n)
        lines += {kind, "8", QByteArray::number(18 + n % 20 * 19), "158", "17", text};
    return crlfLines(lines);
}

QList<Case> cases()
{
    const auto teamCase = [](const QString &name, const std::function<QList<QByteArray>(qint64)> &lines) {
        return Case{name, [lines](qint64 bytes) { return Files{shippedLayout(), team(lines(bytes))}; }};
    };
    const auto layoutCase = [](const QString &name, const std::function<QByteArray(qint64)> &layout) {
        return Case{name, [layout](qint64 bytes) { return Files{layout(bytes), ordinaryTeam()}; }};
    };
    const auto controlsWith = [](const QList<QByteArray> &records) {
        return crlfLines(QList<QByteArray>{shippedHeader} + shippedControls() + records);
    };
    return {
        teamCase(QStringLiteral("team file, one notes line of words"),
                 [](qint64 bytes) { return QList<QByteArray>{"-" + word.repeated(bytes / word.size())}; }),
        teamCase(QStringLiteral("team file, one notes line of one word"),
                 [](qint64 bytes) { return QList<QByteArray>{"-" + QByteArray(bytes, 'w')}; }),
        // The memo wraps a line of up to 20,000 characters at its words, which takes time growing with the
        // square of a word's length; only the lines in view are laid out.
        teamCase(QStringLiteral("team file, notes lines of one word of 19,999 bytes"),
                 [](qint64 bytes) { return linesOf("-" + QByteArray(19998, 'w'), bytes); }),
        teamCase(QStringLiteral("team file, notes lines of 23 bytes"),
                 [](qint64 bytes) { return linesOf(shortNote, bytes); }),
        teamCase(QStringLiteral("team file, one edit line"),
                 [](qint64 bytes) { return QList<QByteArray>{"$" + QByteArray(bytes, 'w')}; }),
        teamCase(QStringLiteral("team file, edit lines of 23 bytes"),
                 [](qint64 bytes) { return linesOf("$a longer edit of texts", bytes); }),
        teamCase(QStringLiteral("team file, one check box line"),
                 [](qint64 bytes) { return QList<QByteArray>{"#rup" + QByteArray(bytes, 'w')}; }),
        teamCase(QStringLiteral("team file, one picture line"),
                 [](qint64 bytes) { return QList<QByteArray>{"@" + QByteArray(bytes, 'w')}; }),
        teamCase(QStringLiteral("team file, lines of no kind of 23 bytes"),
                 [](qint64 bytes) { return linesOf("*a line of no kind at a", bytes); }),
        Case{QStringLiteral("team file, kept notes lines of 23 bytes (a layout without a memo)"),
             [](qint64 bytes) {
                 return Files{layoutOf({QStringLiteral("checkbox:Fast"), QStringLiteral("edit:Team")}),
                              team(linesOf(shortNote, bytes))};
             }},
        Case{QStringLiteral("team file, one kept notes line (a layout without a memo)"),
             [](qint64 bytes) {
                 return Files{layoutOf({QStringLiteral("checkbox:Fast"), QStringLiteral("edit:Team")}),
                              team({"-" + QByteArray(bytes, 'w')})};
             }},
        layoutCase(QStringLiteral("layout, one check box caption"),
                   [controlsWith](qint64 bytes) {
                       return controlsWith({"checkbox", "180", "250", "140", "17", QByteArray(bytes, 'w')});
                   }),
        layoutCase(QStringLiteral("layout, one edit's starting text"),
                   [controlsWith](qint64 bytes) {
                       return controlsWith({"edit", "180", "250", "140", "21", QByteArray(bytes, 'w')});
                   }),
        layoutCase(QStringLiteral("layout, 256 check boxes sharing the bytes in their captions"),
                   [](qint64 bytes) { return manyControls("checkbox", bytes); }),
        layoutCase(QStringLiteral("layout, 256 edits sharing the bytes in their starting texts"),
                   [](qint64 bytes) { return manyControls("edit", bytes); }),
        layoutCase(QStringLiteral("layout, records of unknown kind of 23 bytes"),
                   [controlsWith](qint64 bytes) { return controlsWith(linesOf("a record of no kind, at", bytes)); }),
        layoutCase(QStringLiteral("layout, one record of unknown kind"),
                   [controlsWith](qint64 bytes) { return controlsWith({QByteArray(bytes, 'w')}); }),
        layoutCase(QStringLiteral("layout, one long first line"),
                   [](qint64 bytes) {
                       return crlfLines(QList<QByteArray>{shippedHeader + QByteArray(" 1").repeated(bytes / 2)}
                                        + shippedControls());
                   }),
        // The costliest places of both files at once.
        Case{QStringLiteral("both files, one edit's starting text and one edit line"),
             [controlsWith](qint64 bytes) {
                 return Files{controlsWith({"edit", "180", "250", "140", "21", QByteArray(bytes, 'w')}),
                              team({"$" + QByteArray(bytes, 'w')})};
             }},
        Case{QStringLiteral("both files, one edit's starting text and one notes line of one word"),
             [controlsWith](qint64 bytes) {
                 return Files{controlsWith({"edit", "180", "250", "140", "21", QByteArray(bytes, 'w')}),
                              team({"-" + QByteArray(bytes, 'w')})};
             }},
    };
}

struct Opening
{
    double openSeconds = 0;
    // Negative when the window was refused.
    double saveSeconds = 0;
    // Of the whole process, from its start.
    double peakBytes = 0;
    bool refused = false;
};

// In a fresh process, which holds nothing of the files' making: opens the
// team window on the program folder until it is painted and on the window
// system's screen, then saves the team.
int openOnce(const QString &folderPath)
{
    ScriptedDialogs dialogs;
    TeamStore store{ProgramFolder(folderPath)};
    TeamWindow *window = nullptr;
    bool refused = false;
    const double openSeconds = timeOf([&] {
        try {
            window = TeamWindow::create(store, QStringLiteral("alpha"));
            showUntilPainted(*window, *window);
            QGuiApplication::sync();
        } catch (const Failure &failure) {
            refused = true;
            require(failure.message().contains(QStringLiteral("too large to show")),
                    QStringLiteral("the window failed: ") + failure.message());
        }
    });
    double saveSeconds = -1;
    if (window) {
        saveSeconds = timeOf([&] { actionOf(*window, QStringLiteral("save"))->trigger(); });
        // A layout of more edits than the format holds names them in the message.
        require(dialogs.messages().size() == 1
                    && dialogs.messages().constFirst().startsWith(QStringLiteral("alpha.rob successfully saved")),
                QStringLiteral("the save failed: ") + dialogs.messages().join(u' '));
    }
    std::printf("%.6f %.6f %.0f %d\n", openSeconds, saveSeconds, processPeakBytes(), int(refused));
    delete window;
    return 0;
}

Opening openInFreshProcess(const TestFolder &folder)
{
    const QList<double> numbers = runSelfForNumbers({QStringLiteral("--open"), folder.path()});
    require(numbers.size() == 4, QStringLiteral("the measurement printed no opening"));
    return {numbers.at(0), numbers.at(1), numbers.at(2), numbers.at(3) != 0};
}

// Opens the files runs times (once when hopeless): the median times and the largest peak.
Opening measure(const Files &files)
{
    TestFolder folder;
    folder.write(QStringLiteral("edit.dat"), files.layout);
    folder.addShipped(QStringLiteral("bksub.jpg"));
    std::vector<Opening> openings;
    do {
        // Each run opens the file as it was written, not as the save before left it.
        folder.write(QStringLiteral("alpha.rob"), files.team);
        openings.push_back(openInFreshProcess(folder));
    } while (openings.front().openSeconds < hopelessSeconds && int(openings.size()) < runs);
    const auto median = [&openings](double Opening::*figure) {
        std::vector<double> values;
        for (const Opening &opening : openings)
            values.push_back(opening.*figure);
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    Opening result{median(&Opening::openSeconds), median(&Opening::saveSeconds), 0, openings.front().refused};
    for (const Opening &opening : openings)
        result.peakBytes = std::max(result.peakBytes, opening.peakBytes);
    return result;
}

QString sizeName(qint64 bytes)
{
    if (bytes % mebibyte == 0)
        return QStringLiteral("%1 MiB").arg(bytes / mebibyte);
    if (bytes % kibibyte == 0)
        return QStringLiteral("%1 KiB").arg(bytes / kibibyte);
    return QStringLiteral("%1 bytes").arg(bytes);
}

// One line of the table; false when the files took too long to try larger ones.
bool printOpening(const QString &name, const Files &files, bool refusal)
{
    progress(name);
    const Opening opening = measure(files);
    require(opening.refused == refusal, name + (refusal ? QStringLiteral(": shown") : QStringLiteral(": refused")));
    const QString figures = QStringLiteral("peak %1 (process); %2")
                                .arg(formatMiB(opening.peakBytes),
                                     opening.refused ? QStringLiteral("refused")
                                                     : QStringLiteral("save ") + formatSeconds(opening.saveSeconds));
    const bool holds = opening.peakBytes <= maxPeakBytes && opening.openSeconds <= maxOpenSeconds;
    printFigure(name, formatSeconds(opening.openSeconds),
                QStringLiteral("<= %1 and <= %2").arg(formatSeconds(maxOpenSeconds), formatMiB(maxPeakBytes)), holds,
                figures);
    return opening.openSeconds < hopelessSeconds;
}

// The case's files as large as the bound lets both be.
Files filesAtTheBound(const Case &shown)
{
    constexpr qint64 bound = FileServices::largestShownFile;
    // A file's size grows in steps of its lines' or words' sizes, so it may take more than one try.
    qint64 bytes = bound;
    for (;;) {
        const Files files = shown.files(bytes);
        const qint64 over = std::max(files.layout.size(), files.team.size()) - bound;
        if (over <= 0)
            return files;
        bytes -= over;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    useOffscreenPlatform();
    QApplication app(argc, argv);
    setUpApplication();
    const QStringList args = QCoreApplication::arguments();
    if (args.value(1) == QLatin1String("--open"))
        return openOnce(args.value(2));

    const QList<Case> all = cases();
    if (args.value(1) == QLatin1String("--sizes")) {
        for (const Case &shown : all) {
            for (qint64 bytes = 64 * kibibyte; bytes <= 64 * mebibyte; bytes *= 4) {
                const Files files = shown.files(bytes);
                const bool refused = std::max(files.layout.size(), files.team.size()) > FileServices::largestShownFile;
                if (!printOpening(shown.name + QStringLiteral(", ") + sizeName(bytes), files, refused))
                    break;
            }
        }
        return 0;
    }
    const QString atTheBound = QStringLiteral(", at the bound (%1)").arg(sizeName(FileServices::largestShownFile));
    for (const Case &shown : all)
        printOpening(shown.name + atTheBound, filesAtTheBound(shown), false);
    // Refused on the file's size alone, before anything of it is read.
    Files over = filesAtTheBound(all.constFirst());
    over.team = over.team.leftJustified(FileServices::largestShownFile + 1, 'w');
    printOpening(QStringLiteral("team file one byte over the bound"), over, true);
    over = filesAtTheBound(all.constLast());
    over.layout = over.layout.leftJustified(FileServices::largestShownFile + 1, 'w');
    printOpening(QStringLiteral("layout one byte over the bound"), over, true);
    return 0;
}

// Merge Text and Merge Folder of 10,000 and 100,000 teams into as many
// records that each change, from the menu until the report, each in a fresh
// process for its peak memory, against Load Text of the same teams into an
// empty folder in the same run; and the preview of 10,000 teams (everything up
// to the preview window) against plain stdio reading the same files.

#include "app/MainWindow.h"
#include "bench/Fixtures.h"
#include "bench/Harness.h"
#include "bench/PeakMemory.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFolder.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

constexpr int previewTeams = 10'000;
constexpr int notesPerTeam = 10;
// What a merge of 100,000 teams may take at its peak, the whole process.
constexpr double maxPeakBytes = 200.0 * 1024 * 1024;

QByteArray teamName(int n) { return "team" + QByteArray::number(n); }

QString countText(int count) { return QLocale(QLocale::English, QLocale::UnitedStates).toString(count); }

// A record as the program saves it on the shipped layout: a tick, the edits, notes; 17 lines.
QByteArray teamFile(int n, const QByteArray &driver, int firstNote)
{
    QList<QByteArray> lines{"#rup", "@", "$" + QByteArray::number(n), "%Drive train", "^" + driver, "&Best score"};
    for (int k = 0; k < notesPerTeam; ++k)
        lines.append(memoLine(n * 100 + firstNote + k));
    lines.append("<**********>");
    return crlfLines(lines);
}

struct Fixture
{
    int teams = 0;
    std::vector<QByteArray> here;
    // Another scout's records: half the notes the same, a mark, another driver.
    std::vector<QByteArray> there;
    QByteArray list;
    // The marks and notes of the other records, as Export Text writes them.
    QByteArray combined;
};

Fixture fixture(int teams)
{
    Fixture all;
    all.teams = teams;
    for (int n = 0; n < teams; ++n) {
        all.here.push_back(teamFile(n, "Sam", 0));
        all.there.push_back("!rdown\r\n" + teamFile(n, "Alex", notesPerTeam / 2));
        all.list += teamName(n) + "\r\n";
        all.combined += "$" + teamName(n) + "\r\n!rdown\r\n";
        for (int k = 0; k < notesPerTeam; ++k)
            all.combined += memoLine(n * 100 + notesPerTeam / 2 + k) + "\r\n";
    }
    return all;
}

QString teamPath(const TestFolder &folder, int n)
{
    return folder.folder().teamFilePath(QString::fromLatin1(teamName(n)));
}

void writeFolder(const TestFolder &folder, const std::vector<QByteArray> &files, const QByteArray &list)
{
    folder.write(QStringLiteral("edit.dat"), layoutFile());
    folder.write(QStringLiteral("teams.lst"), list);
    for (size_t n = 0; n < files.size(); ++n)
        folder.write(ProgramFolder::teamFileName(QString::fromLatin1(teamName(int(n)))), files[n]);
}

// The scripted dialogs, noting when the preview comes.
class TimedPreview : public ScriptedDialogs
{
public:
    bool confirmMerge(const MergePreview &preview) override
    {
        shownAt = std::chrono::steady_clock::now();
        return ScriptedDialogs::confirmMerge(preview);
    }

    std::chrono::steady_clock::time_point shownAt;
};

// The command's closing message, when nothing was left out.
QString reportOf(const QString &command, int teams, const QString &answer)
{
    if (command == QLatin1String("loadText"))
        return loadedMessage(teams, answer);
    return QStringLiteral("%1 teams merged from %2: 0 new, %1 changed, 0 unchanged").arg(countText(teams), answer);
}

// In a fresh process: the command on the folder's main window, from the menu
// until its report, or until its preview when merge is false. Prints its
// seconds and the process's peak memory.
int runCommand(const QString &command, int teams, const QString &folderPath, const QString &answer, bool merge)
{
    TimedPreview dialogs;
    auto window = std::make_unique<MainWindow>(ProgramFolder(folderPath));
    window->show();
    QCoreApplication::processEvents();
    if (command == QLatin1String("mergeFolder"))
        dialogs.answerFolder(answer);
    else
        dialogs.answerInput(answer);
    dialogs.answerMerge(merge);
    QAction *action = window->findChild<QAction *>(command);
    const auto start = std::chrono::steady_clock::now();
    action->trigger();
    QCoreApplication::processEvents();
    const auto end = merge ? std::chrono::steady_clock::now() : dialogs.shownAt;
    if (command != QLatin1String("loadText")) {
        const QString summary = QStringLiteral("0 new, %1 changed, 0 unchanged").arg(countText(teams));
        require(dialogs.previews.size() == 1 && dialogs.previews.constFirst().summary == summary,
                QStringLiteral("wrong preview: ") + dialogs.messages().join(u' '));
    }
    require(dialogs.messages() == (merge ? QStringList{reportOf(command, teams, answer)} : QStringList()),
            QStringLiteral("wrong %1: %2").arg(command, dialogs.messages().join(u' ')));
    std::printf("%.6f %.0f\n", std::chrono::duration<double>(end - start).count(), processPeakBytes());
    return 0;
}

struct Run
{
    double seconds = 0;
    double peak = 0;
};

Run runChild(const QString &command, int teams, const QString &folder, const QString &answer, bool merge = true)
{
    // What the fixture wrote is on the disk before, as a scout's records are, not synced by the command.
    ::sync();
    const QList<double> numbers =
        runSelfForNumbers({QStringLiteral("--run"), command, QString::number(teams), folder, answer,
                           merge ? QStringLiteral("merge") : QStringLiteral("cancel")});
    require(numbers.size() == 2, QStringLiteral("the child printed no time and peak"));
    return {numbers.at(0), numbers.at(1)};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Merge Text or Merge Folder of all's teams into their records here, each in a
// fresh process on a fresh copy of the records, against Load Text of the same
// combined file into an empty folder.
void mergeAgainstLoadText(const Fixture &all, bool folderMerge, int samples)
{
    const QString kind = folderMerge ? QStringLiteral("Merge Folder") : QStringLiteral("Merge Text");
    const QString command = folderMerge ? QStringLiteral("mergeFolder") : QStringLiteral("mergeText");
    progress(QStringLiteral("merge: %1 of %2 teams against Load Text").arg(kind).arg(all.teams));
    TestFolder other;
    writeFolder(other, all.there, all.list);
    TestFolder input;
    input.write(QStringLiteral("merge.txt"), all.combined);
    const QString inputPath = input.filePath(QStringLiteral("merge.txt"));
    const QString answer = folderMerge ? other.path() : inputPath;
    std::vector<double> mergePeaks;
    std::vector<double> loadPeaks;
    const Sample subject = [&] {
        TestFolder here;
        writeFolder(here, all.here, all.list);
        const Run run = runChild(command, all.teams, here.path(), answer);
        require(readWithStdio(teamPath(here, all.teams - 1)).contains("!rdown"), QStringLiteral("nothing merged"));
        mergePeaks.push_back(run.peak);
        return run.seconds;
    };
    const Sample reference = [&] {
        TestFolder empty;
        empty.write(QStringLiteral("edit.dat"), layoutFile());
        const Run run = runChild(QStringLiteral("loadText"), all.teams, empty.path(), inputPath);
        loadPeaks.push_back(run.peak);
        return run.seconds;
    };
    Row row;
    row.name = QStringLiteral("%1, %L2 teams into %L2 records of 17 lines (0.7 KiB), each changed, from the menu")
                   .arg(kind)
                   .arg(all.teams);
    row.referenceName = QStringLiteral("Load Text of the same teams (11 lines each) into an empty folder");
    row.timing = compare(subject, reference, samples);
    row.maxRatio = 2;
    const double peak = median(mergePeaks);
    row.memory = QStringLiteral("peak %1 (process); Load Text %2").arg(formatMiB(peak), formatMiB(median(loadPeaks)));
    if (all.teams >= 100'000) {
        row.otherTarget = QStringLiteral("peak <= %1").arg(formatMiB(maxPeakBytes));
        row.otherHolds = peak <= maxPeakBytes;
    }
    printRow(row);
}

// Up to the preview, against plain stdio reading what the merge reads: the
// combined file or the other folder's records, then every record here.
void previewAgainstReads(const Fixture &all, bool folderMerge)
{
    const QString kind = folderMerge ? QStringLiteral("Merge Folder") : QStringLiteral("Merge Text");
    const QString command = folderMerge ? QStringLiteral("mergeFolder") : QStringLiteral("mergeText");
    progress(QStringLiteral("merge: %1 of %2 teams up to the preview").arg(kind).arg(all.teams));
    TestFolder other;
    writeFolder(other, all.there, all.list);
    TestFolder here;
    writeFolder(here, all.here, all.list);
    here.write(QStringLiteral("merge.txt"), all.combined);
    const QString answer = folderMerge ? other.path() : QStringLiteral("merge.txt");
    const Sample subject = [&] { return runChild(command, all.teams, here.path(), answer, false).seconds; };
    const Sample reference = [&] {
        return timeOf([&] {
            if (folderMerge) {
                for (int n = 0; n < all.teams; ++n)
                    readWithStdio(teamPath(other, n));
            } else {
                readWithStdio(here.filePath(QStringLiteral("merge.txt")));
            }
            for (int n = 0; n < all.teams; ++n)
                readWithStdio(teamPath(here, n));
        });
    };
    Row row;
    row.name = QStringLiteral("%1, %L2 teams: up to the preview (Cancel)").arg(kind).arg(all.teams);
    row.referenceName = QStringLiteral("fread of the same files");
    row.timing = compare(subject, reference);
    row.maxRatio = 3;
    printRow(row);
}

} // namespace

int main(int argc, char *argv[])
{
    useOffscreenPlatform();
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--run"))
        return runCommand(args.value(1), args.value(2).toInt(), args.value(3), args.value(4),
                          args.value(5) == QLatin1String("merge"));
    // Arguments choose the cases: "preview", "text", "folder", a number of teams; none, all of them.
    const auto chosen = [&](const QStringList &kind, const QString &one) {
        return std::none_of(kind.cbegin(), kind.cend(), [&](const QString &arg) { return args.contains(arg); })
            || args.contains(one);
    };
    const QStringList merges{QStringLiteral("text"), QStringLiteral("folder")};
    const QStringList counts{QStringLiteral("10000"), QStringLiteral("100000")};
    if (args.isEmpty() || args.contains(QStringLiteral("preview"))) {
        const Fixture all = fixture(previewTeams);
        for (const bool folderMerge : {false, true}) {
            if (chosen(merges, merges.at(folderMerge)))
                previewAgainstReads(all, folderMerge);
        }
    }
    // Fewer pairs of the larger runs, which take seconds each.
    for (const auto &[teams, samples] : {std::pair{10'000, 11}, std::pair{100'000, 5}}) {
        if (args.contains(QStringLiteral("preview")) || !chosen(counts, QString::number(teams)))
            continue;
        const Fixture all = fixture(teams);
        for (const bool folderMerge : {false, true}) {
            if (chosen(merges, merges.at(folderMerge)))
                mergeAgainstLoadText(all, folderMerge, samples);
        }
    }
    return 0;
}

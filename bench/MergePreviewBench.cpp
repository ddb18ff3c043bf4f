// The merge's preview window on screen: with 10,000 teams against 10, and
// Merge Text of 10,000 teams from the menu until its preview is painted.

#include "app/MainWindow.h"
#include "bench/Fixtures.h"
#include "bench/Harness.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFolder.h"
#include "widgets/MergePreviewDialog.h"

#include <QAction>
#include <QApplication>
#include <QListView>

#include <chrono>
#include <memory>

namespace {

// What a user waits for the preview at most.
constexpr double maxPreviewSeconds = 1;

// Hands over the count and a function that makes line n from its index, so 10,000 teams cost no
// 10,000 strings here; index 7 gives a line starting "team7:".
MergePreview previewOf(int teams)
{
    return {QStringLiteral("0 new, %1 changed, 0 unchanged").arg(teams), teams, [](qsizetype n) {
                return QStringLiteral(
                           "team%1: ticks Ability 2, marks Ability 14, notes +5, Edit 3: here Sam, there Alex \u2014 "
                           "kept Sam")
                    .arg(n);
            }};
}

// Shows the window until its list is painted and the window system has it.
void showPreview(const MergePreview &preview)
{
    // Built and destroyed inside this call, so a caller's timing covers making the window,
    // painting it and tearing it down.
    MergePreviewDialog dialog(preview);
    showUntilPainted(dialog, *dialog.list()->viewport());
    QGuiApplication::sync();
}

// The scripted dialogs, but the preview shown for real, its moment on screen noted.
class ShownPreview : public ScriptedDialogs
{
public:
    // The clock is read between the real window and the scripted answer, so the time spent
    // answering stays out. Each call overwrites shownAt.
    bool confirmMerge(const MergePreview &preview) override
    {
        showPreview(preview);
        shownAt = std::chrono::steady_clock::now();
        return ScriptedDialogs::confirmMerge(preview);
    }

    std::chrono::steady_clock::time_point shownAt;
};

// Merge Text of teams teams into as many records, from the menu until the preview is painted.
double untilPreview(int teams, ShownPreview &dialogs)
{
    // A fresh folder for each sample; writing it comes before the clock starts and is not counted.
    TestFolder folder;
    folder.write(QStringLiteral("edit.dat"), layoutFile());
    QByteArray list;
    QByteArray combined;
    for (int n = 0; n < teams; ++n) {
        const QByteArray name = "team" + QByteArray::number(n);
        // Each record shares one note with the merged text and lacks the other: team 5 holds notes
        // 5 and 6 and is sent 6 and 7, plus a mark.
        folder.write(QString::fromLatin1(name) + QLatin1String(".rob"),
                     crlfLines({"#rup", "@", memoLine(n), memoLine(n + 1), "<**********>"}));
        list += name + "\r\n";
        combined += "$" + name + "\r\n!rdown\r\n" + memoLine(n + 1) + "\r\n" + memoLine(n + 2) + "\r\n";
    }
    folder.write(QStringLiteral("teams.lst"), list);
    folder.write(QStringLiteral("merge.txt"), combined);
    auto window = std::make_unique<MainWindow>(folder.folder());
    // The main window is painted first, so its own first paint does not fall into the measured
    // time.
    showUntilPainted(*window, *window);
    // Both answers must be set before the trigger, which runs the command through its dialogs
    // before it returns.
    dialogs.answerInput(QStringLiteral("merge.txt"));
    dialogs.answerMerge(false);
    const auto start = std::chrono::steady_clock::now();
    window->findChild<QAction *>(QStringLiteral("mergeText"))->trigger();
    // Without a preview in this run, shownAt would still hold the moment of an earlier sample, and
    // the result would be meaningless.
    require(dialogs.previews.size() == 1 && dialogs.previews.constFirst().lines.size() == teams,
            QStringLiteral("no preview: ") + dialogs.messages().join(u' '));
    // The same dialogs serve every sample, and the check above accepts exactly one preview.
    dialogs.clear();
    return std::chrono::duration<double>(dialogs.shownAt - start).count();
}

} // namespace

int main(int argc, char *argv[])
{
    useOffscreenPlatform();
    QApplication app(argc, argv);
    ShownPreview dialogs;
    progress(QStringLiteral("merge preview: the window"));
    // Made once, outside the timed calls.
    const MergePreview many = previewOf(10'000);
    const MergePreview few = previewOf(10);
    Row window;
    window.name = QStringLiteral("Merge Preview window of 10,000 teams, shown until painted");
    window.referenceName = QStringLiteral("the same of 10 teams");
    window.timing =
        compare([&] { return timeOf([&] { showPreview(many); }); }, [&] { return timeOf([&] { showPreview(few); }); });
    window.otherTarget = QStringLiteral("<= %1").arg(formatSeconds(maxPreviewSeconds));
    // Judged by the seconds of the large case alone; the ratio to 10 teams has no limit set.
    window.otherHolds = window.timing.subject <= maxPreviewSeconds;
    printRow(window);

    progress(QStringLiteral("merge preview: Merge Text until the preview shows"));
    Row command;
    command.name = QStringLiteral("Merge Text of 10,000 teams into 10,000 records, from the menu until the preview is "
                                  "painted");
    command.referenceName = QStringLiteral("the same of 10 teams");
    // untilPreview returns its own seconds; wrapping it in timeOf would count writing the 10,000
    // records too.
    command.timing = compare([&] { return untilPreview(10'000, dialogs); }, [&] { return untilPreview(10, dialogs); });
    command.otherTarget = QStringLiteral("<= %1").arg(formatSeconds(maxPreviewSeconds));
    command.otherHolds = command.timing.subject <= maxPreviewSeconds;
    printRow(command);
    return 0;
}

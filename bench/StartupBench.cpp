// Start-up to the first shown main window with a long team list.

#include "app/MainWindow.h"
#include "bench/Fixtures.h"
#include "bench/Harness.h"
#include "tests/support/Program.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAbstractItemView>
#include <QApplication>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

namespace {

enum class Order {
    // As the program writes the list when it ends.
    Sorted,
    // As a list put together by hand or by another program may hold it.
    Shuffled,
};

// Team numbers as names.
QByteArray teamList(int teams, Order order)
{
    std::vector<int> numbers(static_cast<size_t>(teams));
    std::iota(numbers.begin(), numbers.end(), 1);
    std::shuffle(numbers.begin(), numbers.end(), std::mt19937(6810));
    QList<QByteArray> lines;
    for (const int number : numbers)
        lines.append(QByteArray::number(number));
    if (order == Order::Sorted)
        std::sort(lines.begin(), lines.end());
    return crlfLines(lines);
}

// A program folder holding only the team list.
struct ListFolder : TestFolder
{
    explicit ListFolder(const QByteArray &list) { write(QStringLiteral("teams.lst"), list); }
};

// Inside a running program: construction loads the list from a fresh program
// folder each time, since it renames "teams.lst" to "teams.bak"; the window is
// then shown and painted.
Sample startSample(const ScriptedDialogs &dialogs, int teams, Order order)
{
    const QByteArray list = teamList(teams, order);
    return [&dialogs, list, teams] {
        const ListFolder folder(list);
        std::unique_ptr<MainWindow> form;
        const double seconds = timeOf([&] {
            form = std::make_unique<MainWindow>(folder.folder());
            showUntilPainted(*form, *teamViewOf(*form)->viewport());
        });
        require(dialogs.messages().isEmpty(), QStringLiteral("start-up failed: ") + dialogs.messages().join(u' '));
        require(teamViewOf(*form)->model()->rowCount() == teams,
                QStringLiteral("start-up listed the wrong number of teams"));
        return seconds;
    };
}

// The program starting: from before the launcher's exec, through loading its
// libraries and creating its application and windows, to the main window's
// first paint.
Sample processSample(int teams, Order order)
{
    const QString launcher = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_startup_launcher");
    const QByteArray list = teamList(teams, order);
    return [launcher, list, teams] {
        const ListFolder folder(list);
        const auto start = std::chrono::steady_clock::now().time_since_epoch();
        const double shown = runForNumber(launcher, {folder.path(), QString::number(teams)});
        return (shown - double(std::chrono::duration_cast<std::chrono::nanoseconds>(start).count())) * 1e-9;
    };
}

QString startName(int teams, Order order)
{
    if (teams == 0)
        return QStringLiteral("start-up, empty team list");
    return QStringLiteral("start-up, %L1 teams, %2").arg(teams).arg(order == Order::Sorted ? u"sorted" : u"unsorted");
}

// The target holds for the program starting; the same start inside a running
// program, without loading and set-up, is shown beside it.
void benchStart(const ScriptedDialogs &dialogs, int teams, int referenceTeams, Order order, double maxRatio)
{
    progress(QStringLiteral("start-up: %1 teams").arg(teams));
    Row fresh;
    fresh.name = startName(teams, order) + QStringLiteral(", program start");
    fresh.referenceName = startName(referenceTeams, order) + QStringLiteral(", program start");
    fresh.timing = compare(processSample(teams, order), processSample(referenceTeams, order));
    fresh.maxRatio = maxRatio;
    printRow(fresh);

    Row inside;
    inside.name = startName(teams, order) + QStringLiteral(", window only, in a running program");
    inside.referenceName = startName(referenceTeams, order) + QStringLiteral(", window only");
    inside.timing = compare(startSample(dialogs, teams, order), startSample(dialogs, referenceTeams, order));
    printRow(inside);
}

} // namespace

int main(int argc, char *argv[])
{
    useOffscreenPlatform();
    QApplication app(argc, argv);
    ScriptedDialogs dialogs;
    for (const Order order : {Order::Sorted, Order::Shuffled}) {
        benchStart(dialogs, 10'000, 0, order, 1.5);
        benchStart(dialogs, 100'000, 10'000, order, 12);
    }
    return 0;
}

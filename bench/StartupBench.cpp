// Start-up to the first shown main window with a long team list.

#include "Dialogs.h"
#include "Fixtures.h"
#include "Harness.h"
#include "TeamListModel.h"
#include "Unit1.h"

#include <QApplication>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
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

bool exposed(const QWidget &window) { return window.windowHandle() && window.windowHandle()->isExposed(); }

void showAndWaitForExposure(QWidget &window)
{
    window.show();
    while (!exposed(window))
        QCoreApplication::processEvents();
}

// A program folder holding only the team list.
struct ProgramFolder : TempFolder
{
    explicit ProgramFolder(const QByteArray &list) { writeFile(filePath(QStringLiteral("teams.lst")), list); }
};

// Construction loads the list from a fresh program folder each time, since
// it renames "teams.lst" to "teams.bak"; the window is then shown and exposed.
Sample startSample(const ScriptedDialogs &dialogs, int teams, Order order)
{
    const QByteArray list = teamList(teams, order);
    return [&dialogs, list, teams] {
        const ProgramFolder folder(list);
        std::unique_ptr<TForm1> form;
        const double seconds = timeOf([&] {
            form = std::make_unique<TForm1>(folder.path());
            showAndWaitForExposure(*form);
        });
        require(dialogs.messages().isEmpty(), QStringLiteral("start-up failed: ") + dialogs.messages().join(u' '));
        require(form->TeamRows->rowCount() == teams, QStringLiteral("start-up listed the wrong number of teams"));
        return seconds;
    };
}

// The whole start of a program, in a fresh process: from main() through the
// application object to the exposed main window.
int startProcess(const QString &folder, std::chrono::steady_clock::time_point entry, int argc, char *argv[])
{
    QApplication app(argc, argv);
    ScriptedDialogs dialogs;
    TForm1 form(folder);
    showAndWaitForExposure(form);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - entry).count();
    require(dialogs.messages().isEmpty(), QStringLiteral("start-up failed: ") + dialogs.messages().join(u' '));
    std::printf("%.9f\n", seconds);
    return 0;
}

Sample processSample(int teams, Order order)
{
    const QByteArray list = teamList(teams, order);
    return [list] {
        const ProgramFolder folder(list);
        return runSelfForNumber({QStringLiteral("--start"), folder.path()});
    };
}

QString startName(int teams, Order order)
{
    if (teams == 0)
        return QStringLiteral("start-up, empty team list");
    return QStringLiteral("start-up, %L1 teams, %2").arg(teams).arg(order == Order::Sorted ? u"sorted" : u"unsorted");
}

void benchStart(const ScriptedDialogs &dialogs, int teams, int referenceTeams, Order order, double maxRatio)
{
    progress(QStringLiteral("start-up: %1 teams").arg(teams));
    Row row;
    row.name = startName(teams, order);
    row.referenceName = startName(referenceTeams, order);
    row.timing = compare(startSample(dialogs, teams, order), startSample(dialogs, referenceTeams, order));
    row.maxRatio = maxRatio;
    printRow(row);

    Row fresh = row;
    fresh.name += QStringLiteral(", fresh process");
    fresh.referenceName += QStringLiteral(", fresh process");
    fresh.timing = compare(processSample(teams, order), processSample(referenceTeams, order));
    fresh.maxRatio = 0;
    printRow(fresh);
}

} // namespace

int main(int argc, char *argv[])
{
    const auto entry = std::chrono::steady_clock::now();
    useOffscreenPlatform();
    if (argc == 3 && std::strcmp(argv[1], "--start") == 0)
        return startProcess(QString::fromLocal8Bit(argv[2]), entry, argc, argv);
    QApplication app(argc, argv);
    ScriptedDialogs dialogs;
    for (const Order order : {Order::Sorted, Order::Shuffled}) {
        benchStart(dialogs, 10'000, 0, order, 1.5);
        benchStart(dialogs, 100'000, 10'000, order, 12);
    }
    return 0;
}

// Start-up to the first shown main window with a long team list.

#include "Dialogs.h"
#include "Fixtures.h"
#include "Harness.h"
#include "TeamListModel.h"
#include "Unit1.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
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

// Construction loads the list from a fresh program folder each time, since
// it renames "teams.lst" to "teams.bak"; the window is then shown and exposed.
Sample startSample(const ScriptedDialogs &dialogs, int teams, Order order)
{
    const QByteArray list = teamList(teams, order);
    return [&dialogs, list, teams] {
        QTemporaryDir folder;
        require(folder.isValid(), QStringLiteral("cannot create a temporary folder"));
        writeFile(folder.filePath(QStringLiteral("teams.lst")), list);
        std::unique_ptr<TForm1> form;
        const double seconds = timeOf([&] {
            form = std::make_unique<TForm1>(folder.path());
            form->show();
            while (!exposed(*form))
                QCoreApplication::processEvents();
        });
        require(dialogs.messages().isEmpty(), QStringLiteral("start-up failed: ") + dialogs.messages().join(u' '));
        require(form->TeamRows->rowCount() == teams, QStringLiteral("start-up listed the wrong number of teams"));
        return seconds;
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

// Start-up to the first shown main window with a long team list.

#include "app/MainWindow.h"
#include "bench/Fixtures.h"
#include "bench/Harness.h"
#include "records/ListChangeRecord.h"
#include "records/NaturalOrder.h"
#include "records/TeamList.h"
#include "tests/support/Program.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAbstractItemView>
#include <QApplication>

#include <algorithm>
#include <chrono>
#include <functional>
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
    // Counting up is the program's own order for numbers.
    std::vector<int> numbers(static_cast<size_t>(teams));
    std::iota(numbers.begin(), numbers.end(), 1);
    if (order == Order::Shuffled)
        std::shuffle(numbers.begin(), numbers.end(), std::mt19937(6810));
    QList<QByteArray> lines;
    for (const int number : numbers)
        lines.append(QByteArray::number(number));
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

QString launcherPath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/bench_startup_launcher"); }

// The program started on the folder, ending as a kill would, without Exit: the seconds from before the
// launcher's exec, through loading its libraries and creating its application and windows, to the main
// window's first paint.
double launchOn(const TestFolder &folder, int teams)
{
    const auto start = std::chrono::steady_clock::now().time_since_epoch();
    const double shown = runForNumber(launcherPath(), {folder.path(), QString::number(teams)});
    return (shown - double(std::chrono::duration_cast<std::chrono::nanoseconds>(start).count())) * 1e-9;
}

Sample processSample(int teams, Order order)
{
    const QByteArray list = teamList(teams, order);
    return [list, teams] {
        const ListFolder folder(list);
        return launchOn(folder, teams);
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

// A list that was changed as often as the change record takes before the
// program was killed: "teams.bak" and the record of its changes, and the list
// they make.
struct KilledList
{
    explicit KilledList(int teams)
    {
        QStringList base;
        for (int number = 1; number <= teams; ++number)
            base.append(QString::number(number));
        QList<QByteArray> lines;
        for (const QString &row : base)
            lines.append(row.toLatin1());
        backup = crlfLines(lines);
        // New teams, renames and deletions spread over the list, as many rows as the record holds.
        QList<QByteArray> record;
        QStringList rows = base;
        for (int n = 0; record.size() < TeamList::maxRecordedChanges; ++n) {
            const QString row = base.at(qsizetype(n) * 997 % base.size());
            switch (n % 3) {
            case 0:
                record.append("+new " + row.toLatin1());
                rows.append(QStringLiteral("new ") + row);
                break;
            case 1:
                record.append("~" + row.toLatin1());
                record.append("+" + row.toLatin1() + " renamed");
                rows.removeOne(row);
                rows.append(row + QStringLiteral(" renamed"));
                break;
            default:
                record.append("-" + row.toLatin1());
                rows.removeOne(row);
            }
        }
        changes = ListChangeRecord::header(ListIdentity::of(base)) + crlfLines(record);
        std::sort(rows.begin(), rows.end(), naturalLess);
        lines.clear();
        for (const QString &row : rows)
            lines.append(row.toLatin1());
        list = crlfLines(lines);
        count = int(rows.size());
    }

    QByteArray backup;
    QByteArray changes;
    // The list the changes make, as Exit writes it.
    QByteArray list;
    int count = 0;
};

Sample launchSample(const std::function<void(const TestFolder &)> &put, int teams)
{
    return [put, teams] {
        const TestFolder folder;
        put(folder);
        return launchOn(folder, teams);
    };
}

void benchKilledStart(int teams)
{
    progress(QStringLiteral("start-up: %1 teams after a kill").arg(teams));
    const KilledList killed(teams);
    Row row;
    row.name = QStringLiteral("start-up, %L1 teams after a kill, %L2 recorded rows to replay, program start")
                   .arg(teams)
                   .arg(TeamList::maxRecordedChanges);
    row.referenceName = QStringLiteral("start-up, the same list after Exit, program start");
    row.timing =
        compare(launchSample(
                    [&killed](const TestFolder &folder) {
                        folder.write(QStringLiteral("teams.bak"), killed.backup);
                        folder.write(QStringLiteral("teams.chg"), killed.changes);
                    },
                    killed.count),
                launchSample([&killed](
                                 const TestFolder &folder) { folder.write(QStringLiteral("teams.lst"), killed.list); },
                             killed.count));
    row.maxRatio = 1.2;
    printRow(row);
}

// A list in another order than the program's (an older copy's, a hand-made one) found after a kill: the
// first start writes it back sorted, so each later start after a kill costs what one after Exit does.
void benchOutOfOrderKilledStart(int teams)
{
    progress(QStringLiteral("start-up: %1 teams after a kill, list in another order").arg(teams));
    const QByteArray shuffled = teamList(teams, Order::Shuffled);
    const QByteArray sorted = teamList(teams, Order::Sorted);
    const Sample afterExit =
        launchSample([&sorted](const TestFolder &folder) { folder.write(QStringLiteral("teams.lst"), sorted); }, teams);
    const auto killed = [&shuffled](const TestFolder &folder) { folder.write(QStringLiteral("teams.bak"), shuffled); };
    const QString name = QStringLiteral("start-up, %L1 teams after a kill, in another order, no record, ").arg(teams);
    const QString reference = QStringLiteral("start-up, the same list after Exit, program start");

    Row first;
    first.name = name + QStringLiteral("first start, program start");
    first.referenceName = reference;
    first.timing = compare(launchSample(killed, teams), afterExit);
    printRow(first);

    Row later;
    later.name = name + QStringLiteral("later start, program start");
    later.referenceName = reference;
    later.timing = compare(launchSample(
                               [&](const TestFolder &folder) {
                                   killed(folder);
                                   launchOn(folder, teams);
                               },
                               teams),
                           afterExit);
    later.maxRatio = 1.2;
    printRow(later);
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
    benchKilledStart(1'000'000);
    benchOutOfOrderKilledStart(1'000'000);
    return 0;
}

// A change of a long team list as the user sees it: the row, the shown list's
// repaint and the change record forced to disk, in a list of a million teams
// against the same in a list of ten, and in one of a hundred, which already
// fills the window; and the change that writes the whole list, as one in
// maxRecordedChanges rows does.

#include "app/MainWindow.h"
#include "bench/Fixtures.h"
#include "bench/Harness.h"
#include "commands/TeamListModel.h"
#include "records/NaturalOrder.h"
#include "records/TeamList.h"
#include "tests/support/Program.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int bigList = 1'000'000;
constexpr int smallList = 10;
constexpr int fullWindowList = 100;
// Well under the tenth of a second from which a user notices a command lagging.
constexpr double maxChangeSeconds = 0.015;

QStringList teamNames(int count)
{
    QStringList rows;
    for (int number = 1; number <= count; ++number)
        rows.append(QStringLiteral("team %1").arg(number));
    // Sorted, as the program writes the list.
    std::sort(rows.begin(), rows.end(), naturalLess);
    return rows;
}

QByteArray listBytes(const QStringList &rows)
{
    QList<QByteArray> lines;
    for (const QString &row : rows)
        lines.append(row.toLatin1());
    return crlfLines(lines);
}

// The main window shown on a folder whose list holds count teams.
struct ShownList
{
    explicit ShownList(int count)
    {
        folder.write(QStringLiteral("teams.lst"), listBytes(teamNames(count)));
        window = std::make_unique<MainWindow>(folder.folder());
        view = teamViewOf(*window);
        showUntilPainted(*window, *view->viewport());
        model = qobject_cast<TeamListModel *>(view->model());
        require(model && model->rowCount() == count, QStringLiteral("the list was not loaded"));
    }

    // Until the list has repainted and the window system has taken the paint: what the user sees.
    double timed(const std::function<void()> &change)
    {
        return timeOf([&] {
            change();
            showUntilPainted(*window, *view->viewport());
            QGuiApplication::sync();
        });
    }

    // Puts the row in the middle of the window and selects it, as the user has a row before a command.
    void select(int row) const
    {
        const QModelIndex index = model->index(row);
        view->scrollTo(index, QAbstractItemView::PositionAtCenter);
        view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        // Painted now, not with the change timed next.
        QCoreApplication::processEvents();
    }

    TestFolder folder;
    std::unique_ptr<MainWindow> window;
    QAbstractItemView *view = nullptr;
    TeamListModel *model = nullptr;
};

// New Team's row, Rename and Delete of a row in the middle of the list, where a list held as
// one array moves half its rows, shown in the middle of the window, which repaints the rows
// from the change down.
enum class Change { NewTeam, Rename, Delete };

Sample changeSample(ShownList &list, Change change)
{
    // Just after the middle row: "team 5 new" is row 5 of 10, "team 500000 new" row 500,000 of a million.
    const QString middle = QStringLiteral("team %1").arg(list.model->rowCount() / 2);
    const int row = int(list.model->rows().indexOf(middle)) + 1;
    const QString name = middle + QStringLiteral(" new");
    const QString renamed = name + QStringLiteral(", renamed");
    return [&list, change, row, name, renamed] {
        list.select(row);
        const auto add = [&] { require(list.model->addRow(name) == row, QStringLiteral("the row went elsewhere")); };
        const auto remove = [&] { list.model->removeRowAt(row); };
        switch (change) {
        case Change::NewTeam: {
            const double seconds = list.timed(add);
            list.timed(remove);
            return seconds;
        }
        case Change::Rename: {
            list.timed(add);
            list.select(row);
            const double seconds = list.timed([&] { list.model->renameRowAt(row, renamed, [] { return true; }); });
            require(list.model->row(row) == renamed, QStringLiteral("the renamed row went elsewhere"));
            list.timed(remove);
            return seconds;
        }
        case Change::Delete:
            list.timed(add);
            list.select(row);
            return list.timed(remove);
        }
        return 0.0;
    };
}

// The lists the change is timed in.
struct ShownLists
{
    ShownList big{bigList};
    ShownList small{smallList};
    // Longer than the window is tall, so it shows a scroll bar and a window full of rows.
    ShownList full{fullWindowList};
};

void changeRows(ShownLists &lists, Change change, const QString &command)
{
    progress(QStringLiteral("team list: %1").arg(command));
    const QString name =
        QStringLiteral("%1 in a list of %L2 teams (the row, the shown list, the record)").arg(command).arg(bigList);
    Row row;
    row.name = name;
    row.referenceName = QStringLiteral("the same in a list of %L1 teams").arg(smallList);
    row.timing = compare(changeSample(lists.big, change), changeSample(lists.small, change));
    row.maxRatio = 1.5;
    row.otherTarget = QStringLiteral("under %1").arg(formatSeconds(maxChangeSeconds));
    row.otherHolds = row.timing.subject < maxChangeSeconds;
    printRow(row);
    Row context;
    context.name = name;
    context.referenceName = QStringLiteral("the same in a list of %L1 teams, a window full").arg(fullWindowList);
    context.timing = compare(changeSample(lists.big, change), changeSample(lists.full, change));
    printRow(context);
}

// The same bytes written, synced and renamed over the old file, as a safe save does.
Sample rawWriteSample(const QString &folder, const QByteArray &bytes)
{
    const QByteArray target = QFile::encodeName(folder + QStringLiteral("/raw.bak"));
    const QByteArray written = target + ".new";
    return [target, written, bytes] {
        return timeOf([&] {
            const int file = open(written.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            require(file >= 0 && write(file, bytes.constData(), size_t(bytes.size())) == bytes.size(),
                    QStringLiteral("cannot write"));
            require(fdatasync(file) == 0, QStringLiteral("cannot sync"));
            require(close(file) == 0, QStringLiteral("cannot close"));
            require(std::rename(written.constData(), target.constData()) == 0, QStringLiteral("cannot rename"));
        });
    };
}

// A change of more rows than the record may take writes "teams.bak" whole.
void foldRow()
{
    progress(QStringLiteral("team list: the list written whole"));
    const TestFolder folder;
    const QStringList rows = teamNames(bigList);
    const QByteArray bytes = listBytes(rows);
    folder.write(QStringLiteral("teams.lst"), bytes);
    TeamList list(folder.folder());
    list.load();
    QStringList pastTheBound;
    for (qsizetype n = 0; n <= TeamList::maxRecordedChanges; ++n)
        pastTheBound.append(QStringLiteral("team %1").arg(n + 1));
    const Sample fold = [&] { return timeOf([&] { list.record({}, pastTheBound); }); };
    Row row;
    row.name = QStringLiteral("a change that writes the list of %L1 teams whole (one in %L2 rows recorded)")
                   .arg(bigList)
                   .arg(TeamList::maxRecordedChanges);
    row.referenceName = QStringLiteral("write, fdatasync, rename of the same bytes");
    row.timing = compare(fold, rawWriteSample(folder.path(), bytes));
    row.maxRatio = 3;
    row.memory = QStringLiteral("list %1").arg(formatMiB(double(bytes.size())));
    printRow(row);
    require(folder.read(QStringLiteral("teams.bak")) == bytes, QStringLiteral("the list file is not the list"));
    require(!folder.exists(QStringLiteral("teams.chg")), QStringLiteral("the record was not removed"));
}

} // namespace

int main(int argc, char *argv[])
{
    useOffscreenPlatform();
    QApplication app(argc, argv);
    ScriptedDialogs dialogs;
    {
        ShownLists lists;
        changeRows(lists, Change::NewTeam, QStringLiteral("New Team"));
        changeRows(lists, Change::Rename, QStringLiteral("Rename"));
        changeRows(lists, Change::Delete, QStringLiteral("Delete"));
        require(dialogs.messages().isEmpty(), QStringLiteral("a change failed: ") + dialogs.messages().join(u' '));
    }
    foldRow();
    return 0;
}

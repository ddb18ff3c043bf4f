// A change of a long team list: the row itself and the backup of the whole
// list written after it.

#include "app/TeamListModel.h"
#include "bench/Fixtures.h"
#include "bench/Harness.h"
#include "tests/support/TestFolder.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int teamCount = 100000;
// Well under the tenth of a second from which a user notices a command lagging.
constexpr double maxChangeSeconds = 0.05;

QByteArray teamList()
{
    QList<QByteArray> lines;
    for (int number = 1; number <= teamCount; ++number)
        lines.append("team " + QByteArray::number(number));
    // Sorted, as the program writes it, so the backup can be compared with it.
    std::sort(lines.begin(), lines.end());
    return crlfLines(lines);
}

// New Team then Delete of the same row: two changes, each written whole.
Sample changeSample(TeamListModel &model)
{
    return [&model] {
        return timeOf([&] {
                   const int index = model.addRow(QStringLiteral("new team"));
                   model.removeRowAt(index);
               })
            / 2;
    };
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const TestFolder folder;
    const QByteArray list = teamList();
    folder.write(QStringLiteral("teams.lst"), list);
    TeamListModel model{folder.folder()};
    model.load();
    require(model.rowCount() == teamCount, QStringLiteral("the list was not loaded"));

    progress(QStringLiteral("team list: a change of %L1 teams").arg(teamCount));
    Row change;
    change.name = QStringLiteral("a change of a %L1-team list, backup written (New Team, Delete)").arg(teamCount);
    change.referenceName = QStringLiteral("write, fdatasync, rename of the same bytes");
    change.timing = compare(changeSample(model), rawWriteSample(folder.path(), list));
    change.maxRatio = 3;
    change.otherTarget = QStringLiteral("under %1").arg(formatSeconds(maxChangeSeconds));
    change.otherHolds = change.timing.subject < maxChangeSeconds;
    change.memory = QStringLiteral("list %1").arg(formatMiB(double(list.size())));
    printRow(change);
    require(folder.read(QStringLiteral("teams.bak")) == list, QStringLiteral("the backup is not the list"));
    return 0;
}

// Merge Text and Merge Folder of 10,000 teams into 10,000 records that each
// change, and the preview of each (everything up to the preview window),
// against plain stdio doing the same reads and writes of the same files.

#include "app/MainWindow.h"
#include "bench/Fixtures.h"
#include "bench/Harness.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFolder.h"

#include <QAction>
#include <QApplication>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

constexpr int teamCount = 10'000;
constexpr int notesPerTeam = 10;

QByteArray teamName(int n) { return "team" + QByteArray::number(n); }

// A record as the program saves it on the shipped layout: a tick, the edits, notes.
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
    std::vector<QByteArray> here;
    // Another scout's records: half the notes the same, a mark, another driver.
    std::vector<QByteArray> there;
    QByteArray list;
    QByteArray combined;
};

Fixture fixture()
{
    Fixture all;
    for (int n = 0; n < teamCount; ++n) {
        all.here.push_back(teamFile(n, "Sam", 0));
        all.there.push_back("!rdown\r\n" + teamFile(n, "Alex", notesPerTeam / 2));
        all.list += teamName(n) + "\r\n";
        all.combined += "$" + teamName(n) + "\r\n!rdown\r\n";
        for (int k = 0; k < notesPerTeam; ++k)
            all.combined += memoLine(n * 100 + notesPerTeam / 2 + k) + "\r\n";
    }
    return all;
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

QString teamPath(const TestFolder &folder, int n)
{
    return folder.folder().teamFilePath(QString::fromLatin1(teamName(n)));
}

void writeFolder(const TestFolder &folder, const std::vector<QByteArray> &files, const QByteArray &list)
{
    folder.write(QStringLiteral("edit.dat"), layoutFile());
    folder.write(QStringLiteral("teams.lst"), list);
    for (int n = 0; n < teamCount; ++n)
        folder.write(ProgramFolder::teamFileName(QString::fromLatin1(teamName(n))), files[size_t(n)]);
}

// Written beside the file, synced and renamed over it, as a save that is whole or absent does.
void replaceWithStdio(const QString &path, const QByteArray &bytes)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray written = target + ".new";
    FILE *out = std::fopen(written.constData(), "wb");
    require(out && std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out) == size_t(bytes.size())
                && std::fflush(out) == 0 && ::fdatasync(fileno(out)) == 0,
            QStringLiteral("cannot write"));
    std::fclose(out);
    require(std::rename(written.constData(), target.constData()) == 0, QStringLiteral("cannot rename"));
}

// The merge command on a fresh copy of the records, timed from the menu until
// its report, or until its preview when that is cancelled.
double commandTime(const Fixture &all, TimedPreview &dialogs, const QString &command, const QString &answer, bool merge)
{
    TestFolder folder;
    writeFolder(folder, all.here, all.list);
    folder.write(QStringLiteral("merge.txt"), all.combined);
    auto window = std::make_unique<MainWindow>(folder.folder());
    window->show();
    QCoreApplication::processEvents();
    if (command == QLatin1String("mergeText"))
        dialogs.answerInput(answer);
    else
        dialogs.answerFolder(answer);
    dialogs.answerMerge(merge);
    QAction *action = window->findChild<QAction *>(command);
    const auto start = std::chrono::steady_clock::now();
    action->trigger();
    QCoreApplication::processEvents();
    const auto end = merge ? std::chrono::steady_clock::now() : dialogs.shownAt;
    const double seconds = std::chrono::duration<double>(end - start).count();
    const QString summary = QStringLiteral("0 new, 10,000 changed, 0 unchanged");
    require(dialogs.previews.size() == 1 && dialogs.previews.constFirst().summary == summary,
            QStringLiteral("wrong preview: ") + dialogs.messages().join(u' '));
    require(dialogs.messages()
                == (merge ? QStringList{QStringLiteral("10,000 teams merged from %1: %2").arg(answer, summary)}
                          : QStringList()),
            QStringLiteral("wrong merge: ") + dialogs.messages().join(u' '));
    require(!merge || readWithStdio(teamPath(folder, 0)).contains("!rdown"), QStringLiteral("nothing merged"));
    dialogs.clear();
    return seconds;
}

void mergeRows(const Fixture &all, TimedPreview &dialogs, bool folderMerge)
{
    const QString kind = folderMerge ? QStringLiteral("Merge Folder") : QStringLiteral("Merge Text");
    progress(QStringLiteral("merge: %1 of %2 teams").arg(kind).arg(teamCount));
    TestFolder other;
    writeFolder(other, all.there, all.list);
    const QString command = folderMerge ? QStringLiteral("mergeFolder") : QStringLiteral("mergeText");
    const QString answer = folderMerge ? other.path() : QStringLiteral("merge.txt");
    TestFolder plain;
    writeFolder(plain, all.here, all.list);
    plain.write(QStringLiteral("merge.txt"), all.combined);
    // What the merge reads: the combined file or the other folder's records, then every record here.
    const auto readAll = [&] {
        if (folderMerge) {
            for (int n = 0; n < teamCount; ++n)
                readWithStdio(teamPath(other, n));
        } else {
            readWithStdio(plain.filePath(QStringLiteral("merge.txt")));
        }
        for (int n = 0; n < teamCount; ++n)
            readWithStdio(teamPath(plain, n));
    };
    for (const bool merge : {false, true}) {
        const Sample subject = [&] { return commandTime(all, dialogs, command, answer, merge); };
        const Sample reference = [&] {
            return timeOf([&] {
                readAll();
                if (!merge)
                    return;
                // Each record written back a note longer, as merged.
                for (int n = 0; n < teamCount; ++n)
                    replaceWithStdio(teamPath(plain, n), all.here[size_t(n)] + memoLine(n) + "\r\n");
            });
        };
        Row row;
        row.name = merge ? QStringLiteral("%1, %L2 teams into %L2 records, each changed").arg(kind).arg(teamCount)
                         : QStringLiteral("%1, %L2 teams: up to the preview (Cancel)").arg(kind).arg(teamCount);
        row.referenceName = merge ? QStringLiteral("fread of the same files, fwrite, fdatasync, rename of each record")
                                  : QStringLiteral("fread of the same files");
        row.timing = compare(subject, reference);
        row.maxRatio = 3;
        printRow(row);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    useOffscreenPlatform();
    QApplication app(argc, argv);
    TimedPreview dialogs;
    const Fixture all = fixture();
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.contains(QStringLiteral("text")))
        mergeRows(all, dialogs, false);
    if (args.isEmpty() || args.contains(QStringLiteral("folder")))
        mergeRows(all, dialogs, true);
    return 0;
}

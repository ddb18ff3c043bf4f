// Saving and reading a team file whose memo holds 5,000 lines, against raw
// writes and reads of the same bytes.

#include "bench/Fixtures.h"
#include "bench/Harness.h"
#include "records/TeamFile.h"
#include "team/TeamPanel.h"
#include "tests/support/Panels.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFolder.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int memoLineCount = 5'000;
const QString teamName = QStringLiteral("memo");
// A function, not a global: this file's globals may be made before ProgramFolder's constants.
QString teamFileName() { return ProgramFolder::teamFileName(teamName); }

QByteArray teamFile()
{
    QList<QByteArray> lines{"#rup", "!limbo", "@"};
    for (int n = 0; n < memoLineCount; ++n)
        lines.append(memoLine(n));
    lines.append("<**********>");
    return crlfLines(lines);
}

// A record with its panel built from the layout and the team file.
int memoLinesShown(const TeamPanel &panel)
{
    const QPlainTextEdit *memo = memoOf(panel);
    return memo ? memo->document()->blockCount() : 0;
}

Sample buildSample(const TestFolder &folder, const QString &team, int expectedMemoLines)
{
    return [&folder, team, expectedMemoLines] {
        TeamPanel panel(folder.store(), team);
        const double seconds = timeOf([&] { panel.build(); });
        require(memoLinesShown(panel) == expectedMemoLines, QStringLiteral("the memo shows the wrong lines"));
        return seconds;
    };
}

Sample saveSample(const TestFolder &folder, TeamPanel &panel, ScriptedDialogs &dialogs, const QByteArray &expected)
{
    return [&folder, &panel, &dialogs, expected] {
        const double seconds = timeOf([&] { panel.save(); });
        require(dialogs.messages() == QStringList{teamFileName() + QStringLiteral(" successfully saved")},
                QStringLiteral("the save failed: ") + dialogs.messages().join(u' '));
        dialogs.clear();
        require(folder.read(teamFileName()) == expected, QStringLiteral("the save wrote other bytes"));
        return seconds;
    };
}

enum class Keep {
    // As a panel keeps them: the memo lines joined into the memo's text.
    AsPanel,
    // Each entry with a string of its own.
    EveryEntry,
};

// The team file read as a panel reads it, without the panel: line by line
// into plain values.
Sample readSample(const QString &path, Keep keep)
{
    return [path, keep] {
        QList<TeamFile::Entry> entries;
        QString memo;
        int memoLines = 0;
        const double seconds = timeOf([&] {
            TeamFile::read(path, [&](const TeamFile::Entry &entry) {
                if (keep == Keep::EveryEntry || entry.kind != TeamFile::Entry::Kind::MemoLine) {
                    entries.append(entry);
                } else {
                    if (!memo.isEmpty())
                        memo += u'\n';
                    memo += entry.text;
                }
                memoLines += entry.kind == TeamFile::Entry::Kind::MemoLine;
            });
        });
        require(memoLines == memoLineCount, QStringLiteral("the reader found the wrong memo lines"));
        return seconds;
    };
}

// The widget's own share of a panel's read: the memo filled with the same lines.
Sample memoFillSample(const QString &text)
{
    return [text] {
        QPlainTextEdit memo;
        const double seconds = timeOf([&] { memo.setPlainText(text); });
        require(memo.document()->blockCount() == memoLineCount, QStringLiteral("the memo shows the wrong lines"));
        return seconds;
    };
}

// The same bytes read line by line with no more than stdio's getline.
Sample rawLinesSample(const QString &path, qsizetype size)
{
    const QByteArray name = QFile::encodeName(path);
    return [name, size] {
        qsizetype bytes = 0;
        const double seconds = timeOf([&] {
            FILE *file = std::fopen(name.constData(), "rb");
            require(file != nullptr, QStringLiteral("cannot read"));
            char *line = nullptr;
            size_t capacity = 0;
            ssize_t length = 0;
            while ((length = getline(&line, &capacity, file)) > 0)
                bytes += length;
            std::free(line);
            std::fclose(file);
        });
        require(bytes == size, QStringLiteral("read the wrong size"));
        return seconds;
    };
}

enum class Durability {
    // Written and closed.
    None,
    // As a safe save: written to a temporary file, synced to the disk, then
    // renamed over the old one.
    Atomic,
};

Sample rawWriteSample(const TestFolder &folder, const QByteArray &bytes, Durability durability)
{
    const QByteArray target = QFile::encodeName(folder.filePath(QStringLiteral("raw.rob")));
    const QByteArray written = durability == Durability::Atomic ? target + ".new" : target;
    return [bytes, durability, target, written] {
        const bool atomic = durability == Durability::Atomic;
        return timeOf([&] {
            const int file = open(written.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            require(file >= 0 && write(file, bytes.constData(), size_t(bytes.size())) == bytes.size(),
                    QStringLiteral("cannot write"));
            if (atomic)
                require(fdatasync(file) == 0, QStringLiteral("cannot sync"));
            require(close(file) == 0, QStringLiteral("cannot close"));
            if (atomic)
                require(std::rename(written.constData(), target.constData()) == 0, QStringLiteral("cannot rename"));
        });
    };
}

} // namespace

int main(int argc, char *argv[])
{
    useOffscreenPlatform();
    QApplication app(argc, argv);
    ScriptedDialogs dialogs;
    const TestFolder folder;
    folder.write(QStringLiteral("edit.dat"), layoutFile());
    folder.write(teamFileName(), teamFile());
    const QString teamFilePath = folder.filePath(teamFileName());

    // What a save writes is the reference's bytes for both ways.
    TeamPanel saved(folder.store(), teamName);
    saved.build();
    saved.save();
    dialogs.clear();
    const QByteArray bytes = folder.read(teamFileName());
    const QString size = QStringLiteral("file %1").arg(formatMiB(double(bytes.size())));
    const QString name = QStringLiteral("team file with a %L1-line memo").arg(memoLineCount);

    progress(QStringLiteral("team file: save"));
    // Save is atomic and durable (QSaveFile: a temporary file, fdatasync, rename), and so is its reference.
    Row save;
    save.name = QStringLiteral("save ") + name + QStringLiteral(" (save)");
    save.referenceName = QStringLiteral("write, fdatasync, rename of the same bytes");
    save.timing = compare(saveSample(folder, saved, dialogs, bytes), rawWriteSample(folder, bytes, Durability::Atomic));
    save.maxRatio = 3;
    save.memory = size;
    printRow(save);

    Row plainWrite = save;
    plainWrite.referenceName = QStringLiteral("write of the same bytes, not synced");
    plainWrite.timing =
        compare(saveSample(folder, saved, dialogs, bytes), rawWriteSample(folder, bytes, Durability::None));
    plainWrite.maxRatio = 0;
    printRow(plainWrite);

    progress(QStringLiteral("team file: read"));
    Row read;
    read.name = QStringLiteral("read ") + name + QStringLiteral(" into plain values (TeamFile::read)");
    read.referenceName = QStringLiteral("getline loop over the same bytes");
    read.timing = compare(readSample(teamFilePath, Keep::AsPanel), rawLinesSample(teamFilePath, bytes.size()));
    read.maxRatio = 3;
    read.memory = size;
    printRow(read);

    Row entries = read;
    entries.name += QStringLiteral(", every line kept as its own string");
    entries.timing = compare(readSample(teamFilePath, Keep::EveryEntry), rawLinesSample(teamFilePath, bytes.size()));
    entries.maxRatio = 0;
    printRow(entries);

    Row panel;
    panel.name = QStringLiteral("read ") + name + QStringLiteral(" into its panel (build)");
    panel.referenceName = read.referenceName;
    panel.timing = compare(buildSample(folder, teamName, memoLineCount), rawLinesSample(teamFilePath, bytes.size()));
    panel.memory = size;
    printRow(panel);

    QStringList memo;
    TeamFile::read(teamFilePath, [&memo](const TeamFile::Entry &entry) {
        if (entry.kind == TeamFile::Entry::Kind::MemoLine)
            memo.append(entry.text);
    });
    Row fill;
    fill.name = QStringLiteral("the panel's memo alone filled with the %L1 lines (setPlainText)").arg(memoLineCount);
    fill.referenceName = read.referenceName;
    fill.timing = compare(memoFillSample(memo.join(u'\n')), rawLinesSample(teamFilePath, bytes.size()));
    printRow(fill);

    // An empty memo still holds one block.
    Row layout;
    layout.name = QStringLiteral("build the same panel without a team file (build)");
    layout.referenceName = read.referenceName;
    layout.timing = compare(buildSample(folder, QStringLiteral("none"), 1), rawLinesSample(teamFilePath, bytes.size()));
    printRow(layout);
    return 0;
}

// Saving and reading a team file whose memo holds 5,000 lines, against raw
// writes and reads of the same bytes.

#include "Dialogs.h"
#include "Fixtures.h"
#include "Harness.h"
#include "TeamFile.h"
#include "TeamUnit.h"
#include "TextFile.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QPlainTextEdit>

#include <cstdio>
#include <memory>

#include <unistd.h>
#include <vector>

namespace {

constexpr int memoLineCount = 5'000;
const QString teamFileName = QStringLiteral("memo.rob");

QByteArray teamFile()
{
    QList<QByteArray> lines {"#rup", "!limbo", "@"};
    for (int n = 0; n < memoLineCount; ++n)
        lines.append(memoLine(n));
    lines.append("<**********>");
    return crlfLines(lines);
}

// A record with its panel built from the layout and the team file.
struct Panel
{
    explicit Panel(const QString &fileName)
        : team(std::make_unique<tTeam>(fileName))
    {
    }

    void build() { team->BuildPanel(&box); }

    QGroupBox box;
    std::unique_ptr<tTeam> team;
};

int memoLinesShown(const Panel &panel)
{
    const auto *memo = panel.box.findChild<QPlainTextEdit *>();
    return memo ? memo->document()->blockCount() : 0;
}

Sample buildSample(const QString &fileName, int expectedMemoLines)
{
    return [fileName, expectedMemoLines] {
        Panel panel(fileName);
        const double seconds = timeOf([&] { panel.build(); });
        require(memoLinesShown(panel) == expectedMemoLines, QStringLiteral("the memo shows the wrong lines"));
        return seconds;
    };
}

Sample saveSample(Panel &panel, ScriptedDialogs &dialogs, const QByteArray &expected)
{
    return [&panel, &dialogs, expected] {
        const double seconds = timeOf([&] { panel.team->Save(); });
        require(dialogs.messages() == QStringList {teamFileName + QStringLiteral(" successfully saved")},
                QStringLiteral("the save failed: ") + dialogs.messages().join(u' '));
        dialogs.clear();
        require(readFile(teamFileName) == expected, QStringLiteral("the save wrote other bytes"));
        return seconds;
    };
}

// The file layer without widgets: the text file reader and the entry parser.
Sample parseSample(const QString &fileName)
{
    return [fileName] {
        QStringList memo;
        const double seconds = timeOf([&] {
            TextFileReader file(fileName);
            QString line;
            while (file.readLine(line)) {
                TeamFile::Entry entry = TeamFile::parseLine(line);
                if (entry.kind == TeamFile::Entry::Kind::MemoLine)
                    memo.append(std::move(entry.text));
            }
        });
        require(memo.size() == memoLineCount, QStringLiteral("the parser found the wrong memo lines"));
        return seconds;
    };
}

Sample rawReadSample(const QString &fileName, qsizetype size)
{
    const QByteArray name = QFile::encodeName(fileName);
    return [name, size] {
        std::vector<char> bytes(size_t(size) + 1);
        size_t got = 0;
        const double seconds = timeOf([&] {
            FILE *file = std::fopen(name.constData(), "rb");
            require(file != nullptr, QStringLiteral("cannot read"));
            got = std::fread(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        });
        require(got == size_t(size), QStringLiteral("read the wrong size"));
        return seconds;
    };
}

enum class Sync { None, Data };

// With Sync::Data the bytes reach the disk before the file is closed, as a safe save needs.
Sample rawWriteSample(const QByteArray &bytes, Sync sync)
{
    return [bytes, sync] {
        return timeOf([&] {
            FILE *file = std::fopen("raw.rob", "wb");
            require(file && std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file) == size_t(bytes.size())
                        && std::fflush(file) == 0,
                    QStringLiteral("cannot write"));
            if (sync == Sync::Data)
                require(fdatasync(fileno(file)) == 0, QStringLiteral("cannot sync"));
            std::fclose(file);
        });
    };
}

} // namespace

int main(int argc, char *argv[])
{
    useOffscreenPlatform();
    QApplication app(argc, argv);
    ScriptedDialogs dialogs;
    const TempFolder folder;
    QDir::setCurrent(folder.path());
    writeFile(QStringLiteral("edit.dat"), layoutFile());
    writeFile(teamFileName, teamFile());

    // What a save writes is the reference's bytes for both ways.
    Panel saved(teamFileName);
    saved.build();
    saved.team->Save();
    dialogs.clear();
    const QByteArray bytes = readFile(teamFileName);
    const QString size = QStringLiteral("file %1").arg(formatMiB(double(bytes.size())));
    const QString name = QStringLiteral("team file with a %L1-line memo").arg(memoLineCount);

    progress(QStringLiteral("team file: save"));
    Row save;
    save.name = QStringLiteral("save ") + name + QStringLiteral(" (Save)");
    save.referenceName = QStringLiteral("fopen/fwrite of the same bytes");
    save.timing = compare(saveSample(saved, dialogs, bytes), rawWriteSample(bytes, Sync::None));
    save.maxRatio = 3;
    save.memory = size;
    printRow(save);

    // Save writes through QSaveFile, which syncs the data before it renames the file into place.
    Row durable = save;
    durable.referenceName = QStringLiteral("fopen/fwrite/fdatasync of the same bytes");
    durable.timing = compare(saveSample(saved, dialogs, bytes), rawWriteSample(bytes, Sync::Data));
    durable.maxRatio = 0;
    printRow(durable);

    progress(QStringLiteral("team file: read"));
    Row read;
    read.name = QStringLiteral("read ") + name + QStringLiteral(" (BuildPanel)");
    read.referenceName = QStringLiteral("fopen/fread of the same bytes");
    read.timing = compare(buildSample(teamFileName, memoLineCount), rawReadSample(teamFileName, bytes.size()));
    read.maxRatio = 3;
    read.memory = size;
    printRow(read);

    Row layer;
    layer.name = QStringLiteral("read ") + name + QStringLiteral(", file layer only (TextFileReader, parseLine)");
    layer.referenceName = read.referenceName;
    layer.timing = compare(parseSample(teamFileName), rawReadSample(teamFileName, bytes.size()));
    layer.memory = size;
    printRow(layer);

    // An empty memo still holds one block.
    Row layout;
    layout.name = QStringLiteral("build the same panel without a team file (BuildPanel)");
    layout.referenceName = read.referenceName;
    layout.timing = compare(buildSample(QStringLiteral("none.rob"), 1), rawReadSample(teamFileName, bytes.size()));
    printRow(layout);
    return 0;
}

// Load Text of a combined file of 10,000 teams, 30 lines each, against a
// plain program writing the same files, and on folders without unnamed
// temporary files (FAT, NFS, FAT through FUSE, made so by the file-system
// shim) against a folder with them.

#include "app/MainWindow.h"
#include "bench/Fixtures.h"
#include "bench/Harness.h"
#include "import/TextImport.h"
#include "tests/support/FileSystemShim.h"
#include "tests/support/Program.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFolder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int teamCount = 10'000;

struct OutputFile
{
    QString team;
    QByteArray bytes;
};

// outputs follows the order of the teams in input, so its front and back are the first and last
// team there.
struct Combined
{
    QByteArray input;
    // What the import is to write.
    std::vector<OutputFile> outputs;
};

// Each team has 30 lines: its "$" line, 23 lines its file receives and 6 the import drops.
Combined combinedText()
{
    Combined combined;
    QList<QByteArray> lines;
    for (int team = 0; team < teamCount; ++team) {
        const QByteArray name = "team" + QByteArray::number(team);
        QList<QByteArray> copied{"#rup", "!limbo", "#bigball"};
        // The numbers run on across teams: team 0 has 0 to 19, team 1 has 20 to 39. No two memo
        // lines are alike, so a file holding another team's lines would differ.
        for (int n = 0; n < 20; ++n)
            copied.append(memoLine(team * 20 + n));
        lines.append('$' + name);
        lines.append(copied);
        // These six are left out of outputs, so an import that copied any of them would fail the
        // content check. With the "$" line and the 23 copied ones they make 30.
        lines.append({"%Drive train", "^Driver", "&Best score", "@robot.jpg", "", "<**********>"});
        combined.outputs.push_back({QString::fromLatin1(name), crlfLines(copied)});
    }
    combined.input = crlfLines(lines);
    return combined;
}

// Counts all team files but compares the content of just the first and last, which keeps the check
// short. The samples call it after their timing has ended.
void checkWritten(const TestFolder &folder, const Combined &combined)
{
    QStringList written = QDir(folder.path()).entryList(QDir::Files);
    // The list's backup, which the main window rewrites after the import, is not the import's.
    written.removeIf([&](const QString &name) { return folder.folder().isProgramsOwnName(name); });
    require(written.size() == qsizetype(combined.outputs.size()), QStringLiteral("wrong number of team files"));
    for (const OutputFile &file : {combined.outputs.front(), combined.outputs.back()})
        require(folder.read(ProgramFolder::teamFileName(file.team)) == file.bytes,
                QStringLiteral("wrong team file content"));
}

// The team files are written into a fresh program folder each time, on a
// file system that refuses what refusals says.
Sample importSample(const Combined &combined, const QString &inputPath, unsigned refusals = 0)
{
    // combined is held by reference and must outlive the sample; in main it lives to the end. The
    // folder and outcome are new on each run, so no run finds files or rows of an earlier one.
    return [&combined, inputPath, refusals] {
        const TestFolder out;
        ImportOutcome outcome;
        // Set only around the timed import, after the folder has been made. It must be back at 0
        // before the check and before compare runs the other sample, which may be one that expects
        // no refusals.
        FileSystemShim::refuse(refusals);
        const double seconds = timeOf([&] { importCombinedText(out.store(), inputPath, outcome); });
        FileSystemShim::refuse(0);
        require(outcome.rows.size() == teamCount, QStringLiteral("wrong number of rows"));
        checkWritten(out, combined);
        return seconds;
    };
}

// The menu command on a shown main window, its list's layout included.
Sample loadTextSample(const Combined &combined, const QString &inputName, ScriptedDialogs &dialogs)
{
    return [&combined, inputName, &dialogs] {
        const TestFolder programFolder;
        // Declared after programFolder, so the window is destroyed before the folder it works on.
        auto form = std::make_unique<MainWindow>(programFolder.folder());
        form->show();
        QCoreApplication::processEvents();
        // The answer has to be in place before the trigger, since the command asks for its input
        // while it runs.
        dialogs.answerInput(inputName);
        const double seconds = timeOf([&] {
            form->findChild<QAction *>(QStringLiteral("loadText"))->trigger();
            // Inside the timing, so work the command leaves queued, such as the list's layout,
            // counts too. The call before the timing keeps the window's first showing out.
            QCoreApplication::processEvents();
        });
        require(dialogs.messages() == QStringList{loadedMessage(teamCount, inputName)},
                QStringLiteral("Load Text failed: ") + dialogs.messages().join(u' '));
        // dialogs is shared by all runs; a message left here would make the next run's comparison
        // with a single message fail.
        dialogs.clear();
        require(teamViewOf(*form)->model()->rowCount() == teamCount, QStringLiteral("wrong number of rows"));
        checkWritten(programFolder, combined);
        return seconds;
    };
}

// A plain program: reads the input whole, then writes each file with stdio.
Sample plainSample(const Combined &combined, const QString &inputName)
{
    return [&combined, inputName] {
        const TestFolder out;
        const QByteArray input = QFile::encodeName(inputName);
        std::vector<QByteArray> outputPaths;
        // Paths are built before the clock starts, so the reference is charged for file access and
        // not for encoding names.
        for (const OutputFile &file : combined.outputs)
            outputPaths.push_back(QFile::encodeName(out.folder().teamFilePath(file.team)));
        const double seconds = timeOf([&] {
            std::vector<char> bytes(size_t(combined.input.size()));
            FILE *in = std::fopen(input.constData(), "rb");
            require(in && std::fread(bytes.data(), 1, bytes.size(), in) == bytes.size(), QStringLiteral("cannot read"));
            std::fclose(in);
            // The bytes written come from outputs, not from the input just read. The reference
            // thus does no parsing, and its time is that of reading one file and writing 10,000.
            for (size_t n = 0; n < combined.outputs.size(); ++n) {
                const OutputFile &file = combined.outputs[n];
                FILE *out = std::fopen(outputPaths[n].constData(), "wb");
                require(out
                            && std::fwrite(file.bytes.constData(), 1, size_t(file.bytes.size()), out)
                                == size_t(file.bytes.size()),
                        QStringLiteral("cannot write"));
                // Part of the timing, because closing writes out what stdio still holds in its
                // buffer.
                std::fclose(out);
            }
        });
        checkWritten(out, combined);
        return seconds;
    };
}

} // namespace

int main(int argc, char *argv[])
{
    useOffscreenPlatform();
    QApplication app(argc, argv);
    ScriptedDialogs dialogs;
    progress(QStringLiteral("load text: writing the combined file"));
    const Combined combined = combinedText();
    const TestFolder inputFolder;
    inputFolder.write(QStringLiteral("combined.txt"), combined.input);
    const QString inputName = inputFolder.filePath(QStringLiteral("combined.txt"));

    const QString name = QStringLiteral("Load Text, %L1 teams x 30 lines").arg(teamCount);
    const QString plain = QStringLiteral("fopen/fwrite of the same files");
    // Fills the rows' memory column with the size of the input, not with a peak.
    const QString sizes = QStringLiteral("input %1").arg(formatMiB(double(combined.input.size())));

    progress(QStringLiteral("load text: import"));
    Row import;
    import.name = name + QStringLiteral(" (importCombinedText)");
    import.referenceName = plain;
    import.timing = compare(importSample(combined, inputName), plainSample(combined, inputName));
    import.maxRatio = 2;
    import.memory = sizes;
    printRow(import);

    for (const FileSystemShim::FolderKind &kind : FileSystemShim::folderKinds) {
        // A kind that refuses nothing would be compared with itself.
        if (kind.refusals == 0)
            continue;
        progress(QStringLiteral("load text: import on a folder like %1").arg(QLatin1String(kind.name)));
        Row folder;
        folder.name =
            name + QStringLiteral(" (importCombinedText), no unnamed files: %1").arg(QLatin1String(kind.name));
        folder.referenceName = QStringLiteral("the same with unnamed files (O_TMPFILE)");
        // Both sides run the same import and differ only in refusals, so the ratio shows what the
        // refusals cost.
        folder.timing = compare(importSample(combined, inputName, kind.refusals), importSample(combined, inputName));
        folder.maxRatio = 2;
        folder.memory = sizes;
        printRow(folder);
    }

    progress(QStringLiteral("load text: menu command"));
    Row command;
    command.name = name + QStringLiteral(" (loadText, rows into the shown list)");
    command.referenceName = plain;
    // The same reference as in the first row, so the two ratios can be compared: what this one has
    // on top comes from the command, the window and its list.
    command.timing = compare(loadTextSample(combined, inputName, dialogs), plainSample(combined, inputName));
    command.maxRatio = 2;
    command.memory = sizes;
    printRow(command);
    // A row that misses its target still ends in status 0; only a failed require gives 1.
    return 0;
}

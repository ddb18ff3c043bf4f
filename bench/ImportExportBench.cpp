// Load Text of teams in random order at growing list sizes, and Export Text
// and Export CSV of 10,000 teams x 30-line and 100,000 teams x 13-line
// records, each against plain stdio doing the same reads and writes.

#include "app/MainWindow.h"
#include "bench/Fixtures.h"
#include "bench/Harness.h"
#include "commands/TeamListModel.h"
#include "records/NaturalOrder.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFolder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

struct TeamText
{
    QByteArray name;
    // The lines its team file holds, as bytes.
    QByteArray file;
    // Those of them a combined text file carries: the abilities and the notes.
    QByteArray carried;
};

enum class Record {
    // Two abilities and notes.
    Notes,
    // As a scout fills it in: two abilities, the picture, four edits, notes and the end marker.
    Scouted,
};

// Team names in random order, each with a file of recordLines lines.
std::vector<TeamText> teams(int count, int recordLines, Record record = Record::Notes)
{
    std::vector<int> numbers(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        numbers[size_t(i)] = i;
    QRandomGenerator random(42);
    for (int i = count - 1; i > 0; --i)
        std::swap(numbers[size_t(i)], numbers[size_t(random.bounded(i + 1))]);
    std::vector<TeamText> all;
    for (int n : numbers) {
        QList<QByteArray> lines{"#rup", "!limbo"};
        if (record == Record::Scouted)
            lines += {"@bksub.jpg", "$" + QByteArray::number(n), "%Swerve", "^Sam", "&42"};
        const qsizetype notes = recordLines - lines.size() - (record == Record::Scouted ? 1 : 0);
        QList<QByteArray> carried{"#rup", "!limbo"};
        for (int k = 0; k < notes; ++k)
            carried.append(memoLine(n * 30 + k + 2));
        lines += carried.mid(2);
        if (record == Record::Scouted)
            lines.append("<**********>");
        all.push_back({"team" + QByteArray::number(n), crlfLines(lines), crlfLines(carried)});
    }
    return all;
}

// The combined text file of the teams: each "$" line followed by the file's lines, or by the lines carried.
QByteArray combinedText(const std::vector<TeamText> &all, bool carriedOnly = false)
{
    QByteArray text;
    for (const TeamText &team : all)
        text += '$' + team.name + "\r\n" + (carriedOnly ? team.carried : team.file);
    return text;
}

void writeWithStdio(const QString &path, const QByteArray &bytes)
{
    FILE *out = std::fopen(QFile::encodeName(path).constData(), "wb");
    // The test of out comes first, so fwrite never gets a null stream. A short write counts as a
    // failure too.
    require(out && std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out) == size_t(bytes.size()),
            QStringLiteral("cannot write"));
    std::fclose(out);
}

// A shown main window on a fresh folder, its command triggered with the answer given.
double commandTime(const QString &folder, ScriptedDialogs &dialogs, const QString &command, const QString &answer)
{
    // The window is built, shown and given its first events before the clock starts, so start-up
    // is not part of the figure.
    auto window = std::make_unique<MainWindow>(ProgramFolder(folder));
    window->show();
    QCoreApplication::processEvents();
    // The answer has to be in place before the trigger, as the command runs inside it.
    dialogs.answerInput(answer);
    // Looked up by object name, so the strings passed as command must match the names the window
    // gives its actions.
    QAction *action = window->findChild<QAction *>(command);
    const double seconds = timeOf([&] {
        action->trigger();
        // Work the command leaves in the event queue, such as updating the list, is counted as
        // well.
        QCoreApplication::processEvents();
    });
    // The seconds are already taken when the window is destroyed, so closing it is not measured.
    return seconds;
}

void loadTextRow(int count, ScriptedDialogs &dialogs)
{
    progress(QStringLiteral("import/export: Load Text of %1 teams").arg(count));
    const std::vector<TeamText> all = teams(count, 3);
    TestFolder inputFolder;
    inputFolder.write(QStringLiteral("combined.txt"), combinedText(all));
    const QString input = inputFolder.filePath(QStringLiteral("combined.txt"));

    const Sample subject = [&] {
        TestFolder folder;
        const double seconds = commandTime(folder.path(), dialogs, QStringLiteral("loadText"), input);
        require(dialogs.messages() == QStringList{loadedMessage(count, input)},
                QStringLiteral("Load Text failed: ") + dialogs.messages().join(u' '));
        dialogs.clear();
        require(QDir(folder.path()).entryList({QStringLiteral("*.rob")}, QDir::Files).size() == count,
                QStringLiteral("wrong number of files"));
        return seconds;
    };
    const Sample reference = [&] {
        TestFolder folder;
        return timeOf([&] {
            readWithStdio(input);
            for (const TeamText &team : all)
                writeWithStdio(folder.folder().teamFilePath(QString::fromLatin1(team.name)), team.file);
        });
    };
    Row row;
    row.name = QStringLiteral("Load Text, %L1 teams x 4 lines in random order (rows into the shown list)").arg(count);
    row.referenceName = QStringLiteral("fread/fwrite of the same files");
    row.timing = compare(subject, reference);
    row.maxRatio = 2;
    printRow(row);
}

void exportRows(ScriptedDialogs &dialogs, int count, int recordLines, Record record)
{
    progress(QStringLiteral("import/export: exports of %1 teams x %2-line records").arg(count).arg(recordLines));
    std::vector<TeamText> all = teams(count, recordLines, record);
    // In the list's order, which the export follows.
    std::sort(all.begin(), all.end(), [](const TeamText &a, const TeamText &b) {
        return naturalLess(QString::fromLatin1(a.name), QString::fromLatin1(b.name));
    });
    TestFolder folder;
    QByteArray list;
    for (const TeamText &team : all) {
        folder.write(ProgramFolder::teamFileName(QString::fromLatin1(team.name)), team.file);
        list += team.name + "\r\n";
    }
    folder.write(QStringLiteral("teams.lst"), list);
    folder.write(QStringLiteral("edit.dat"), layoutFile());
    // The picture the records name; the exports only look whether it is there.
    folder.write(QStringLiteral("bksub.jpg"), "a picture");
    const QByteArray combined = combinedText(all, true);

    // A plain program reading the files the export reads (every team file, and
    // the layout for the CSV's columns) and writing what it read as one file,
    // synced and renamed into place as the export's atomic write does.
    const auto referenceReading = [&](bool layout) -> Sample {
        return [&, layout] {
            return timeOf([&] {
                QByteArray out;
                if (layout)
                    out += readWithStdio(folder.filePath(QStringLiteral("edit.dat")));
                for (const TeamText &team : all)
                    out += '$' + team.name + "\r\n"
                        + readWithStdio(folder.folder().teamFilePath(QString::fromLatin1(team.name)));
                const QByteArray temporary = QFile::encodeName(folder.filePath(QStringLiteral("plain.tmp")));
                FILE *file = std::fopen(temporary.constData(), "wb");
                require(file && std::fwrite(out.constData(), 1, size_t(out.size()), file) == size_t(out.size())
                            && std::fflush(file) == 0 && ::fdatasync(fileno(file)) == 0,
                        QStringLiteral("cannot write"));
                std::fclose(file);
                require(std::rename(temporary.constData(),
                                    QFile::encodeName(folder.filePath(QStringLiteral("plain.out"))).constData())
                            == 0,
                        QStringLiteral("cannot rename"));
            });
        };
    };
    for (const auto &[command, target] : {std::pair{"exportText", "all.txt"}, std::pair{"exportCsv", "all.csv"}}) {
        const Sample subject = [&, command = QString::fromLatin1(command), target = QString::fromLatin1(target)] {
            QFile::remove(folder.filePath(target));
            // Each run starts from the list file, as the program does.
            folder.write(QStringLiteral("teams.lst"), list);
            const double seconds = commandTime(folder.path(), dialogs, command, target);
            const QString exported = QLocale(QLocale::English, QLocale::UnitedStates).toString(count);
            require(dialogs.messages() == QStringList{exported + QStringLiteral(" teams exported to ") + target},
                    QStringLiteral("export failed: ") + dialogs.messages().join(u' '));
            dialogs.clear();
            if (command == QLatin1String("exportText"))
                require(folder.read(target) == combined, QStringLiteral("wrong export"));
            return seconds;
        };
        Row row;
        row.name =
            (record == Record::Scouted ? QStringLiteral("%1, %2 teams x %3-line records, as a scout fills them in")
                                       : QStringLiteral("%1, %2 teams x %3-line records of notes"))
                .arg(QLatin1String(command), QLocale(QLocale::English).toString(count))
                .arg(recordLines);
        const bool csv = command == QLatin1String("exportCsv");
        row.referenceName = csv ? QStringLiteral("fread of edit.dat and the team files, fwrite, fdatasync, rename")
                                : QStringLiteral("fread of the team files, fwrite, fdatasync, rename of one file");
        row.timing = compare(subject, referenceReading(csv));
        row.maxRatio = 1.6;
        row.memory = QStringLiteral("export %1").arg(formatMiB(double(QFileInfo(folder.filePath(target)).size())));
        printRow(row);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    useOffscreenPlatform();
    QApplication app(argc, argv);
    ScriptedDialogs dialogs;
    const QStringList args = app.arguments().mid(1);
    for (int count : {10'000, 100'000, 300'000}) {
        if (args.isEmpty() || args.contains(QString::number(count)))
            loadTextRow(count, dialogs);
    }
    if (args.isEmpty() || args.contains(QStringLiteral("export"))) {
        exportRows(dialogs, 10'000, 29, Record::Notes);
        exportRows(dialogs, 100'000, 13, Record::Scouted);
    }
    return 0;
}

// The peak memory of Load Text and Merge Text from the menu, each in a fresh
// process, on inputs far larger than a scout's: 1 GiB of one team's lines, a
// line of 1 GiB, and 1,000,000 teams. Both read their input as a stream, so
// none of them may take more than 400 MiB.

#include "app/MainWindow.h"
#include "bench/Fixtures.h"
#include "bench/Harness.h"
#include "bench/PeakMemory.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFolder.h"

#include <QAction>
#include <QApplication>
#include <QFile>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr double maxPeakBytes = 400.0 * 1024 * 1024;
constexpr qint64 gibibyte = qint64(1) << 30;

// The scripted dialogs, the preview's first lines made as a window shows
// them but none kept: a million lines kept for a test's looking would be
// memory the program itself never takes.
class UnkeptPreview : public ScriptedDialogs
{
public:
    bool confirmMerge(const MergePreview &preview) override
    {
        for (qsizetype k = 0; k < qMin<qsizetype>(preview.count, 50); ++k)
            preview.line(k);
        return true;
    }
};

// In a fresh process: the command from the menu on the program folder until
// its report; prints its seconds and the process's peak memory.
int runCommand(const QString &command, const QString &folderPath, const QString &input)
{
    UnkeptPreview dialogs;
    auto window = std::make_unique<MainWindow>(ProgramFolder(folderPath));
    window->show();
    QCoreApplication::processEvents();
    dialogs.answerInput(input);
    QAction *action = window->findChild<QAction *>(command);
    const double seconds = timeOf([&] {
        action->trigger();
        QCoreApplication::processEvents();
    });
    require(dialogs.messages().size() == 1, QStringLiteral("no report: ") + dialogs.unanswered.join(u' '));
    progress(dialogs.messages().constFirst().left(300));
    std::printf("%.6f %.0f\n", seconds, processPeakBytes());
    return 0;
}

// Writes the input with stdio, a piece at a time, so the benchmark holds none of it.
void writeInput(const QString &path, const std::function<void(FILE *out)> &write)
{
    FILE *out = std::fopen(QFile::encodeName(path).constData(), "wb");
    require(out != nullptr, QStringLiteral("cannot write the input"));
    write(out);
    require(std::fclose(out) == 0, QStringLiteral("cannot write the input"));
}

void repeat(FILE *out, const QByteArray &piece, qint64 bytes)
{
    for (qint64 written = 0; written < bytes; written += piece.size())
        std::fwrite(piece.constData(), 1, size_t(piece.size()), out);
}

struct Input
{
    QString name;
    std::function<void(FILE *out)> write;
};

void measure(const Input &input, const TestFolder &inputs)
{
    const QString path = inputs.filePath(QStringLiteral("input.txt"));
    progress(QStringLiteral("import memory: writing %1").arg(input.name));
    writeInput(path, input.write);
    for (const auto &[command, caption] : {std::pair{"loadText", "Load Text"}, std::pair{"mergeText", "Merge Text"}}) {
        progress(QStringLiteral("import memory: %1 of %2").arg(QLatin1String(caption), input.name));
        TestFolder folder;
        folder.write(QStringLiteral("edit.dat"), layoutFile());
        const QList<double> numbers =
            runSelfForNumbers({QStringLiteral("--run"), QLatin1String(command), folder.path(), path});
        require(numbers.size() == 2, QStringLiteral("the child printed no time and peak"));
        printFigure(QStringLiteral("%1 of %2, from the menu").arg(QLatin1String(caption), input.name),
                    formatSeconds(numbers.at(0)), QStringLiteral("peak <= %1").arg(formatMiB(maxPeakBytes)),
                    numbers.at(1) <= maxPeakBytes, QStringLiteral("peak %1 (process)").arg(formatMiB(numbers.at(1))));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    useOffscreenPlatform();
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--run"))
        return runCommand(args.value(1), args.value(2), args.value(3));
    const QList<Input> inputs{
        {QStringLiteral("1 GiB of one team's lines (notes lines of 60 bytes)"),
         [](FILE *out) {
             std::fputs("$alpha\r\n#rup\r\n", out);
             repeat(out, memoLine(0) + "\r\n", gibibyte);
         }},
        {QStringLiteral("a notes line of 1 GiB"),
         [](FILE *out) {
             std::fputs("$alpha\r\n#rup\r\n-", out);
             repeat(out, QByteArray(64 * 1024, 'x'), gibibyte);
             std::fputs("\r\n$bravo\r\n#rup\r\n", out);
         }},
        {QStringLiteral("1,000,000 teams of 3 lines"),
         [](FILE *out) {
             for (int n = 0; n < 1'000'000; ++n)
                 std::fprintf(out, "$team%d\r\n#rup\r\n%s\r\n", n, memoLine(n).constData());
         }},
    };
    const TestFolder folder;
    // Arguments choose the inputs by their number, 1 to 3.
    for (qsizetype k = 0; k < inputs.size(); ++k) {
        if (args.isEmpty() || args.contains(QString::number(k + 1)))
            measure(inputs.at(k), folder);
    }
    return 0;
}

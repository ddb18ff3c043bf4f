/*
 * Times a subject against a reference and prints the results as tab-separated rows of eight cells.
 * compare runs the two samples in pairs and reduces them to medians, which printRow sets against
 * the row's targets. For figures that need a process of their own, the run functions start a
 * program and parse the numbers on its stdout. Checks go through require, which ends the process
 * with status 1, and a parent waiting in runForNumbers takes that status as a failure of its own.
 */
#include "bench/Harness.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int maxSamples = 400;
constexpr double minSeconds = 2;

// Takes a copy, so sorting leaves the caller's order alone. values must not be empty, or middle -
// 1 would wrap around. An even count averages the two middle values: 1, 2, 3, 4 gives 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

class PaintWatch : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Stays true once set, whatever events follow. Returning false lets the watched widget
        // still handle the event.
        painted = painted || event->type() == QEvent::Paint;
        return false;
    }
};

QString formatRatio(double ratio) { return QString::number(ratio, 'f', 2); }

void printCells(const QStringList &cells)
{
    std::printf("%s\n", cells.join(QLatin1Char('\t')).toUtf8().constData());
    // Through a pipe stdout is fully buffered; flushing hands on each row as soon as it is
    // measured.
    std::fflush(stdout);
}

} // namespace

double timeOf(const std::function<void()> &op)
{
    const auto start = std::chrono::steady_clock::now();
    op();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Timing compare(const Sample &subject, const Sample &reference, int samples)
{
    // A first run each keeps lazy loading and first-use set-up out of the figures.
    subject();
    reference();
    std::vector<double> subjectTimes;
    std::vector<double> referenceTimes;
    std::vector<double> ratios;
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // Runs until there are enough pairs and two seconds have passed, but stops at maxSamples. With
    // samples at 11, pairs of 1 s stop after 11, pairs of 10 ms go on to about 200, and pairs of 1
    // ms stop at 400. The clock also counts set-up that the samples leave out of their times.
    while (int(subjectTimes.size()) < maxSamples && (int(subjectTimes.size()) < samples || elapsed() < minSeconds)) {
        // Turns alternate who goes first, so neither always finds the caches warmed by the other.
        if (subjectTimes.size() % 2) {
            referenceTimes.push_back(reference());
            subjectTimes.push_back(subject());
        } else {
            subjectTimes.push_back(subject());
            referenceTimes.push_back(reference());
        }
        ratios.push_back(subjectTimes.back() / referenceTimes.back());
    }
    // The ratio is not the quotient of the two medians: subject times 2, 4, 9 against 1, 4, 3 have
    // medians 4 and 3, but ratios 2, 1, 3 with median 2.
    return {median(subjectTimes), median(referenceTimes), median(ratios)};
}

void printRow(const Row &row)
{
    const double ratio = row.timing.ratio;
    const bool timeHolds = row.maxRatio <= 0 || ratio <= row.maxRatio;
    QString target = row.maxRatio > 0 ? QStringLiteral("<= ") + formatRatio(row.maxRatio) : QStringLiteral("-");
    if (!row.otherTarget.isEmpty())
        target += QStringLiteral("; ") + row.otherTarget;
    QString result = QStringLiteral("-");
    // Without a target there is no verdict, even if otherHolds is false. The unrounded ratio
    // decides, so 2.004 against 2 misses although both print as 2.00.
    if (row.maxRatio > 0 || !row.otherTarget.isEmpty())
        result = timeHolds && row.otherHolds ? QStringLiteral("holds") : QStringLiteral("MISSES");
    printCells({row.name, formatSeconds(row.timing.subject), row.referenceName, formatSeconds(row.timing.reference),
                formatRatio(ratio), target, row.memory.isEmpty() ? QStringLiteral("-") : row.memory, result});
}

void printFigure(const QString &name, const QString &value, const QString &target, bool holds, const QString &figures)
{
    printCells({name, value, QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"), target,
                figures.isEmpty() ? QStringLiteral("-") : figures,
                holds ? QStringLiteral("holds") : QStringLiteral("MISSES")});
}

QString formatSeconds(double seconds)
{
    const auto scaled = [](double value, const char *unit) {
        // Keeps about three digits: 0.0123 s prints as "12.3 ms". Unit and decimals are chosen
        // before rounding, so 0.9999 s prints as "1000 ms".
        const int decimals = value < 10 ? 2 : value < 100 ? 1 : 0;
        return QString::number(value, 'f', decimals) + QLatin1Char(' ') + QLatin1String(unit);
    };
    if (seconds >= 1)
        return scaled(seconds, "s");
    if (seconds >= 1e-3)
        return scaled(seconds * 1e3, "ms");
    return scaled(seconds * 1e6, "us");
}

QString formatMiB(double bytes) { return QString::number(bytes / (1024 * 1024), 'f', 2) + QStringLiteral(" MiB"); }

QList<double> runForNumbers(const QString &program, const QStringList &args)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, args);
    // Waits without a time limit. waitForFinished also returns false when the program could not be
    // started, so that case ends here too.
    require(child.waitForFinished(-1) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
            QStringLiteral("the measurement %1 failed").arg(args.join(QLatin1Char(' '))));
    QList<double> numbers;
    // simplified() trims the output and turns line ends into single blanks. Empty output still
    // yields one empty word, which fails the number check.
    for (const QByteArray &word : child.readAllStandardOutput().simplified().split(' ')) {
        bool ok = false;
        numbers.append(word.toDouble(&ok));
        require(ok, QStringLiteral("the measurement %1 printed no number").arg(args.join(QLatin1Char(' '))));
    }
    return numbers;
}

double runForNumber(const QString &program, const QStringList &args)
{
    const QList<double> numbers = runForNumbers(program, args);
    require(numbers.size() == 1, QStringLiteral("the measurement %1 printed no one number").arg(args.join(u' ')));
    return numbers.constFirst();
}

// Needs the application object to exist. The program's main must recognise args and take the
// measurement, or the child would start the whole benchmark again.
QList<double> runSelfForNumbers(const QStringList &args)
{
    return runForNumbers(QCoreApplication::applicationFilePath(), args);
}

double runSelfForNumber(const QStringList &args) { return runForNumber(QCoreApplication::applicationFilePath(), args); }

void showUntilPainted(QWidget &window, QWidget &part)
{
    PaintWatch watch;
    // Installed before show(), so the first paint cannot be missed. The loop below has no time
    // limit: it needs both the paint of part and the exposure of window.
    part.installEventFilter(&watch);
    window.show();
    // Checked between event deliveries, so the paint seen has also finished.
    while (!watch.painted || !window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents();
    part.removeEventFilter(&watch);
}

void require(bool condition, const QString &what)
{
    if (condition)
        return;
    std::fprintf(stderr, "benchmark failed: %s\n", what.toUtf8().constData());
    // exit does not unwind the stack, so destructors of the callers' local objects do not run.
    std::exit(1);
}

void progress(const QString &text) { std::fprintf(stderr, "%s\n", text.toUtf8().constData()); }

void useOffscreenPlatform()
{
    // Call this before constructing QApplication, which picks its platform then. A value already
    // set wins, and child processes inherit the variable.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform warns of every window call it lacks (raise, size hints).
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    });
}

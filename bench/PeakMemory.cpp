/*
 * Measures this process's resident memory through Linux's /proc/self, either as the peak an
 * operation adds or as the peak so far, with both read by one parser of the status file.
 */
#include "bench/PeakMemory.h"

#include "bench/Harness.h"

#include <QFile>

namespace {

// A "Name:   1234 kB" line of /proc/self/status, in bytes.
double statusBytes(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    require(status.open(QIODevice::ReadOnly), QStringLiteral("cannot read /proc/self/status"));
    const QByteArray prefix = QByteArray(name) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        // For "VmRSS:   1234 kB" the first word after trimming is 1234, giving 1263616 bytes.
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toDouble() * 1024;
    }
    require(false, QStringLiteral("no %1 in /proc/self/status").arg(QLatin1String(name)));
    return 0;
}

} // namespace

double peakAddedBytes(const std::function<void()> &op)
{
    const double before = statusBytes("VmRSS");
    // "5" resets the peak to the present size.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // QFile buffers writes, so the flush makes the reset reach the kernel before op runs.
    require(clear.open(QIODevice::WriteOnly) && clear.write("5") == 1 && clear.flush(),
            QStringLiteral("cannot reset the peak in /proc/self/clear_refs"));
    op();
    return statusBytes("VmHWM") - before;
}

double processPeakBytes() { return statusBytes("VmHWM"); }

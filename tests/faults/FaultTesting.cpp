/*
 * Gives the fault tests a program folder inside a temporary parent, a main window working on it,
 * and ways to bring about faults. Program writes the files, starts the form and opens teams; its
 * snapshots of the parent show whether anything outside the folder changed. The remaining helpers
 * read the process's peak memory and, for as long as an object lives, limit file size or give up
 * root's rights.
 */
#include "FaultTesting.h"

#include "TeamListModel.h"
#include "Unit1.h"
#include "Unit3.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QTest>

#include <csignal>
#include <unistd.h>

namespace {

const QByteArray absent = "<no file>";

} // namespace

// m_path is built from m_parent, which works because m_parent is declared first; swapping the two
// members would break it.
Program::Program()
    : m_path(m_parent.filePath(QStringLiteral("program")))
{
    if (!m_parent.isValid() || !QDir().mkdir(m_path))
        qFatal("cannot create the program's folder");
    // Files of the same names as the program's, where a name that reaches out would land.
    for (const char *name : {"victim.rob", "teams.lst", "edit.dat"})
        QFile::copy(QStringLiteral(DUDOZIVE_DATA_DIR "/edit.dat"), m_parent.filePath(QString::fromLatin1(name)));
}

// Windows go before the members, so the folder still exists while they close. teamWindows()
// returns a list by value, so deleting windows does not disturb the loop.
Program::~Program()
{
    m_form.reset();
    for (TTeamForm *window : teamWindows())
        delete window;
}

QString Program::filePath(const QString &name) const { return QDir(m_path).filePath(name); }

void Program::write(const QString &name, const QByteArray &bytes) const
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
}

QByteArray Program::read(const QString &name) const
{
    QFile file(filePath(name));
    // A folder or named pipe counts as absent. The check comes before open, which could wait on a
    // pipe for ever.
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        return absent;
    return file.readAll();
}

// Must come before form, select, open and exit, which use m_form unchecked; after exit it is null
// again.
TForm1 &Program::start()
{
    m_form = std::make_unique<TForm1>(m_path);
    m_form->show();
    return *m_form;
}

void Program::exit()
{
    m_form->Exit1->trigger();
    m_form.reset();
}

void Program::select(const QString &row)
{
    const int index = int(m_form->TeamRows->rows().indexOf(row));
    m_form->Teams->selectionModel()->select(m_form->TeamRows->index(index), QItemSelectionModel::ClearAndSelect);
}

TTeamForm *Program::open(const QString &row)
{
    select(row);
    // The new window is found by comparing with those open before, so one that was already open is
    // not returned.
    const QList<TTeamForm *> before = teamWindows();
    m_form->Open1->trigger();
    for (TTeamForm *window : teamWindows()) {
        if (!before.contains(window))
            return window;
    }
    return nullptr;
}

QStringList Program::outsideSnapshot() const
{
    QStringList entries;
    QDirIterator it(m_parent.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString path = info.absoluteFilePath();
        // The slash matters: without it a sibling such as program2 would be skipped as well.
        if (path == m_path || path.startsWith(m_path + QLatin1Char('/')))
            continue;
        QFile file(path);
        QByteArray hash;
        // Other kinds of entry, and files that cannot be read, are listed with an empty hash.
        if (info.isFile() && file.open(QIODevice::ReadOnly))
            hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
        entries.append(QStringLiteral("%1 %2 %3").arg(path, QString::fromLatin1(hash),
                                                      info.lastModified().toString(Qt::ISODateWithMs)));
    }
    entries.sort();
    return entries;
}

QStringList Program::files() const
{
    return QDir(m_path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QList<TTeamForm *> teamWindows() { return TForm1::teamWindows(); }

void resetPeakMemory()
{
    // Writing 5 sets the peak back to the memory resident now, not to zero.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        qFatal("cannot reset the peak memory");
}

qint64 peakMemoryMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        qFatal("cannot read the process status");
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The kernel reports kB: a line with 204800 kB gives 200.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
    }
    qFatal("no peak memory in the process status");
}

bool sanitized()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

// The signal is ignored before the limit is set, because by default it ends the process. Only the
// soft limit is lowered, so the destructor may raise it again.
FileSizeLimit::FileSizeLimit(rlim_t bytes)
    : m_previousHandler(std::signal(SIGXFSZ, SIG_IGN))
{
    getrlimit(RLIMIT_FSIZE, &m_previous);
    rlimit limit = m_previous;
    limit.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        qFatal("cannot limit the file size");
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
}

// Changes the effective user alone; the real user stays root, which lets the destructor switch
// back. Started by anyone but root, it does nothing.
Unprivileged::Unprivileged()
    : m_previous(geteuid())
{
    if (m_previous == 0 && seteuid(65534) != 0)
        qFatal("cannot drop privileges");
}

Unprivileged::~Unprivileged()
{
    if (m_previous == 0 && seteuid(0) != 0)
        qFatal("cannot take back privileges");
}

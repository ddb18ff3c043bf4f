#include "app/ProgramLock.h"

#include "widgets/Dialogs.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QSysInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A lock is a few dozen bytes; reading no more keeps a huge file put in its place harmless.
constexpr qsizetype lockReadLimit = 4096;
// Only copies starting and ending all the time replace the lock so often
// between looking at it and holding it.
constexpr int attemptLimit = 100;

QString systemMessage(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

ProgramLock::ProgramLock(const ProgramFolder &folder)
    : m_path(QFile::encodeName(folder.filePath(ProgramFolder::lockName)))
    , m_folderPath(QFile::encodeName(folder.path()))
    // QLockFile's lines: process id, program, host name, machine id.
    , m_contents(QByteArray::number(QCoreApplication::applicationPid()) + '\n' + folder.executableName().toUtf8() + '\n'
                 + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n')
{
}

ProgramLock::~ProgramLock() { close(); }

bool ProgramLock::acquire()
{
    State state = take();
    while (state == State::FromAnotherComputer) {
        if (dialogs().ask(anotherComputerQuestion(m_owner->host, m_owner->pid), false, Answer::No) != Answer::Yes)
            return false;
        const std::optional<State> removed = removeHeldFile();
        state = removed ? *removed : take();
    }
    switch (state) {
    case State::Held:
    case State::NotNeeded:
        return true;
    case State::HeldByRunningCopy:
        dialogs().showMessage(alreadyRunningMessage);
        return false;
    case State::FromAnotherComputer:
    case State::Refused:
        break;
    }
    dialogs().showMessage(m_refusal);
    return false;
}

QString ProgramLock::cannotWriteMessage(const QString &reason)
{
    return QStringLiteral("Dudozive cannot lock this folder: dudozive.lock could not be written (%1).").arg(reason);
}

QString ProgramLock::anotherComputerQuestion(const QString &host, qint64 pid)
{
    return QStringLiteral("dudozive.lock says Dudozive is running on %1 (process %2). If it is no longer running "
                          "there, take this folder over?")
        .arg(ProgramFolder::printable(host), QString::number(pid));
}

std::optional<ProgramLock::Owner> ProgramLock::ownerOf(const QByteArray &contents)
{
    // Whole once the host name's line has ended: one cut short (a power cut
    // as it was written) or anything else names no owner.
    const QList<QByteArray> lines = contents.split('\n');
    if (lines.size() < 4)
        return std::nullopt;
    bool isNumber = false;
    const qint64 pid = lines.at(0).toLongLong(&isNumber);
    if (!isNumber || pid <= 0)
        return std::nullopt;
    // The machine id only where its line is whole; the earliest locks have none.
    return Owner{pid, QString::fromUtf8(lines.at(2)), lines.size() > 4 ? lines.at(3) : QByteArray()};
}

bool ProgramLock::isOnThisComputer(const Owner &owner)
{
    // Computers installed alike may share a host name ("debian"); their
    // machine ids, where both are known, tell them apart.
    const QByteArray machineId = QSysInfo::machineUniqueId();
    const bool sameHost = owner.host.isEmpty() || owner.host == QSysInfo::machineHostName();
    const bool sameMachine = owner.machineId.isEmpty() || machineId.isEmpty() || owner.machineId == machineId;
    return sameHost && sameMachine;
}

ProgramLock::State ProgramLock::take()
{
    for (int attempt = 0; attempt < attemptLimit; ++attempt) {
        // Looked at before it is opened: opening a pipe or a device could wait for ever.
        struct stat seen = {};
        std::optional<State> state;
        if (::lstat(m_path.constData(), &seen) != 0)
            state = errno == ENOENT ? create() : cannotWrite(errno);
        else if (S_ISDIR(seen.st_mode))
            state = refuse(isAFolderMessage);
        else if (!S_ISREG(seen.st_mode))
            state = refuse(notARegularFileMessage);
        else
            state = openExisting();
        if (state)
            return *state;
        // Another copy made or removed a lock since it was looked at: look again.
    }
    return State::HeldByRunningCopy;
}

std::optional<ProgramLock::State> ProgramLock::create()
{
    m_fd = ::open(m_path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (m_fd < 0)
        return errno == EEXIST ? std::nullopt : std::optional(cannotWrite(errno));
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        // Until its lines are written another copy may find it naming no owner
        // and take it over; this copy then finds it held, or gone.
        if (error != EWOULDBLOCK && heldFileIsAtName())
            ::unlink(m_path.constData());
        close();
        return error == EWOULDBLOCK ? std::nullopt : std::optional(cannotWrite(error));
    }
    if (!heldFileIsAtName()) {
        close();
        return std::nullopt;
    }
    // From here on close() removes it, so a failed write leaves no lock behind.
    m_held = true;
    if (!writeAll(m_fd, m_contents)) {
        const int error = errno;
        close();
        return cannotWrite(error);
    }
    return State::Held;
}

std::optional<ProgramLock::State> ProgramLock::openExisting()
{
    // Neither waiting nor following a link: a pipe, a device or a link put in
    // its place since it was looked at must not hold up the start.
    m_fd = ::open(m_path.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        const int error = errno;
        // Replaced or removed since it was looked at.
        if (error == ENOENT || error == ELOOP || error == EISDIR || error == ENXIO)
            return std::nullopt;
        return cannotWrite(error);
    }
    struct stat held = {};
    if (::fstat(m_fd, &held) != 0 || !S_ISREG(held.st_mode)) {
        close();
        return std::nullopt;
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close();
        return error == EWOULDBLOCK ? State::HeldByRunningCopy : cannotWrite(error);
    }
    if (!heldFileIsAtName()) {
        close();
        return std::nullopt;
    }
    QByteArray contents(lockReadLimit, '\0');
    const ssize_t read = ::pread(m_fd, contents.data(), size_t(contents.size()), 0);
    if (read < 0) {
        const int error = errno;
        close();
        return cannotWrite(error);
    }
    contents.truncate(read);
    m_owner = ownerOf(contents);
    if (m_owner && !isOnThisComputer(*m_owner))
        return State::FromAnotherComputer;
    // A copy on this computer still running would hold it, and flock() would
    // have failed: the copy that wrote it has ended.
    return removeHeldFile();
}

std::optional<ProgramLock::State> ProgramLock::removeHeldFile()
{
    // Removed while still held, so no other copy takes it for stale meanwhile;
    // one removed by hand since is gone all the same.
    if (::unlink(m_path.constData()) != 0 && errno != ENOENT) {
        const int error = errno;
        close();
        return cannotWrite(error);
    }
    close();
    return std::nullopt;
}

ProgramLock::State ProgramLock::cannotWrite(int error) { return refuse(cannotWriteMessage(systemMessage(error))); }

ProgramLock::State ProgramLock::refuse(const QString &message)
{
    // No copy can change anything in a folder nothing can be written in (a
    // write-protected stick), so it needs no lock, whatever is in its place.
    if (::faccessat(AT_FDCWD, m_folderPath.constData(), W_OK, AT_EACCESS) != 0)
        return State::NotNeeded;
    m_refusal = message;
    return State::Refused;
}

bool ProgramLock::heldFileIsAtName() const
{
    struct stat held = {};
    struct stat atName = {};
    return ::fstat(m_fd, &held) == 0 && ::lstat(m_path.constData(), &atName) == 0 && held.st_dev == atName.st_dev
        && held.st_ino == atName.st_ino;
}

void ProgramLock::close()
{
    if (m_fd < 0)
        return;
    // Removed before it is let go, and only while it is still this copy's
    // lock: one another copy has put in its place since stays.
    if (m_held && heldFileIsAtName())
        ::unlink(m_path.constData());
    ::close(m_fd);
    m_fd = -1;
    m_held = false;
}

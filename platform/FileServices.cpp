#include "platform/FileServices.h"

#include "platform/Failure.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace FileServices {

namespace {

constexpr qint64 chunkSize = 64 * 1024;

// A file system keeps no name with a NUL in it, and Qt warns of one.
bool namesNoFile(const QString &name) { return name.contains(QChar(0)); }

Failure linkRefusal(const QString &fileName)
{
    return Failure(QStringLiteral("%1 is a link; the program writes only its own files").arg(fileName));
}

Failure alreadyExists() { return Failure(QStringLiteral("File already exists")); }

// Renames a file, never replacing what is at to, not even a link swapped in a
// moment before: false with errno set (EEXIST for a name that is taken) when
// it could not. Qt's rename would instead copy the file through such a link.
bool renameWithoutReplacing(int fromFolder, const char *from, int toFolder, const char *to)
{
    if (::renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // NFS cannot rename without replacing, but gives a file a second name
    // only where there is none.
    if (::linkat(fromFolder, from, toFolder, to, 0) == 0) {
        ::unlinkat(fromFolder, from, 0);
        return true;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    // FAT through FUSE can do neither: the name is looked at just before the
    // rename, which at worst replaces a file made in between, and never
    // writes through a link.
    struct stat status;
    if (::fstatat(toFolder, to, &status, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return errno == ENOENT && ::renameat(fromFolder, from, toFolder, to) == 0;
}

// How the system names a file open as fd, for giving an unnamed file a name.
QByteArray pathOfDescriptor(int fd) { return "/proc/self/fd/" + QByteArray::number(fd); }

// The mode of the file name holds in folder now, none where there is none;
// fails for anything a write placed so may not replace, and for a file the
// user may not write, which a save of the file itself would be refused.
std::optional<unsigned> replacedMode(int folder, const QByteArray &name, const QString &fileName, Placing placing)
{
    struct stat status;
    if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw Failure::fromErrno(errno, fileName);
    }
    if (S_ISLNK(status.st_mode))
        throw linkRefusal(fileName);
    if (S_ISDIR(status.st_mode))
        throw Failure::accessDenied();
    if (placing == Placing::New)
        throw alreadyExists();
    // A named pipe or a device is no file of the program's.
    if (!S_ISREG(status.st_mode))
        throw Failure::accessDenied();
    if (::faccessat(folder, name.constData(), W_OK, 0) != 0 && errno == EACCES)
        throw Failure::accessDenied();
    return status.st_mode;
}

// Writes every byte to the file open as fd; fails naming fileName.
void writeAll(int fd, QByteArrayView bytes, const QString &fileName)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw Failure::fromErrno(errno, fileName);
        }
        data += written;
        left -= written;
    }
}

// Removes every entry of the folder open as fd but the folders in it, links
// as links: nothing outside it.
void removeEntries(int fd)
{
    DIR *entries = ::fdopendir(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (!entries)
        return;
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(entries)) {
        if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
            names.append(entry->d_name);
    }
    ::closedir(entries);
    // Removed after the listing, which is not bound to show entries removed while it runs.
    for (const QByteArray &name : names)
        ::unlinkat(fd, name.constData(), 0);
}

} // namespace

bool fileExists(const QString &name) { return isLink(name) || readableFileExists(name); }

bool readableFileExists(const QString &name)
{
    if (namesNoFile(name))
        return false;
    // One look at the file: an export asks this of every listed team.
    struct stat status;
    return ::stat(QFile::encodeName(name).constData(), &status) == 0 && !S_ISDIR(status.st_mode);
}

bool readableFileExists(const QString &name, const NameState &state)
{
    switch (state.kind) {
    case NameState::Kind::None:
    case NameState::Kind::Folder:
        return false;
    case NameState::Kind::Link:
        return readableFileExists(name);
    case NameState::Kind::File:
    case NameState::Kind::Other:
        break;
    }
    return true;
}

bool isLink(const QString &name) { return !namesNoFile(name) && QFileInfo(name).isSymbolicLink(); }

NameState stateOf(const QString &name)
{
    struct stat info = {};
    if (namesNoFile(name) || ::lstat(QFile::encodeName(name).constData(), &info) != 0)
        return {};
    using Kind = NameState::Kind;
    const Kind kind = S_ISREG(info.st_mode) ? Kind::File
        : S_ISLNK(info.st_mode)             ? Kind::Link
        : S_ISDIR(info.st_mode)             ? Kind::Folder
                                            : Kind::Other;
    return {kind, qint64(info.st_size)};
}

void refuseLink(const QString &name)
{
    if (isLink(name))
        throw linkRefusal(QFileInfo(name).fileName());
}

QString beyondShownBound(qint64 size)
{
    return QStringLiteral("(%1 MiB; at most %2 MiB)").arg(mebibytesOf(size)).arg(largestShownFile / mebibyte);
}

void refuseTooLarge(const QString &name)
{
    const qint64 size = QFileInfo(name).size();
    if (size > largestShownFile)
        throw Failure(QFileInfo(name).fileName() + QStringLiteral(" is too large to show ") + beyondShownBound(size));
}

namespace {

// The descriptor of a regular file opened for reading, as openForReading() opens it.
int openRegularFile(const QString &name)
{
    if (namesNoFile(name))
        throw Failure::fileNotFound(name);
    // Opened without waiting, and only then looked at: opening a named pipe or
    // a device would wait for a writer that may never come, also one put in
    // the file's place just after a look at it.
    errno = 0;
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A name that leads to no file, however it fails to, is not found.
        const int error = errno;
        const bool noFile = error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG || error == ELOOP;
        // A socket or a device without its driver: nothing a file of the program can be.
        if (error == ENXIO || error == ENODEV)
            throw Failure::accessDenied();
        throw noFile ? Failure::fileNotFound(name) : Failure::fromErrno(error, name);
    }
    struct stat info = {};
    // A folder cannot be read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw Failure::accessDenied();
    }
    return fd;
}

} // namespace

void openForReading(QFile &file, QIODevice::OpenMode extra)
{
    const int fd = openRegularFile(file.fileName());
    if (!file.open(fd, QIODevice::ReadOnly | extra, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw Failure::fromFile(file);
    }
}

ReadOnlyFile::ReadOnlyFile(const QString &name)
    : m_name(name)
    , m_fd(openRegularFile(name))
{
}

ReadOnlyFile::~ReadOnlyFile() { ::close(m_fd); }

qint64 ReadOnlyFile::read(char *into, qint64 size)
{
    for (;;) {
        const ssize_t got = ::read(m_fd, into, size_t(size));
        if (got >= 0)
            return got;
        if (errno != EINTR)
            throw Failure::fromErrno(errno, m_name);
    }
}

qint64 ReadOnlyFile::size() const
{
    struct stat info = {};
    if (::fstat(m_fd, &info) != 0)
        throw Failure::fromErrno(errno, m_name);
    return info.st_size;
}

void ReadOnlyFile::seek(qint64 position)
{
    if (::lseek(m_fd, off_t(position), SEEK_SET) < 0)
        throw Failure::fromErrno(errno, m_name);
}

bool renameFile(const QString &from, const QString &to)
{
    // A link as the source moves only the link.
    return !namesNoFile(from) && !namesNoFile(to)
        && renameWithoutReplacing(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD,
                                  QFile::encodeName(to).constData());
}

bool deleteFile(const QString &name) { return fileExists(name) && QFile::remove(name); }

void renameFileOrFail(const QString &from, const QString &to)
{
    // Renaming a link would move the link, and a link as the target would let
    // the file reach wherever it leads.
    refuseLink(from);
    refuseLink(to);
    if (!QFileInfo::exists(from))
        throw Failure::fileNotFound(from);
    if (QFileInfo::exists(to))
        throw Failure::accessDenied();
    if (!renameWithoutReplacing(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD,
                                QFile::encodeName(to).constData()))
        throw errno == EEXIST ? Failure::accessDenied() : Failure::fromErrno(errno, from);
}

bool sameContents(const QString &a, const QString &b)
{
    QFile first(a);
    QFile second(b);
    if (first.size() != second.size())
        return false;
    openForReading(first);
    openForReading(second);
    while (!first.atEnd()) {
        errno = 0;
        const QByteArray a = first.read(chunkSize);
        const QByteArray b = second.read(chunkSize);
        // A failed read would end neither file: the loop would never end.
        for (const QFile *file : {&first, &second}) {
            if (file->error() != QFileDevice::NoError)
                throw Failure::fromFile(*file);
        }
        if (a.isEmpty() || a != b)
            return false;
    }
    return true;
}

void copyFile(const QString &from, const QString &target)
{
    QFile source(from);
    openForReading(source);
    StagedFile copy(target, Placing::Replace, Sync::ToDisk);
    while (!source.atEnd()) {
        errno = 0;
        const QByteArray chunk = source.read(chunkSize);
        if (source.error() != QFileDevice::NoError)
            throw Failure::fromFile(source);
        copy.write(chunk);
    }
    copy.commit();
}

OwnedDescriptor::~OwnedDescriptor()
{
    if (fd >= 0)
        ::close(fd);
}

void OwnedDescriptor::close(const QString &name)
{
    const int closing = std::exchange(fd, -1);
    // Some file systems (NFS) report a failed write only here.
    if (::close(closing) != 0)
        throw Failure::fromErrno(errno, name);
}

StagedFile::StagedFile(const QString &fileName, Placing placing, Sync sync)
    : m_fileName(QFileInfo(fileName).fileName())
    , m_name(QFile::encodeName(m_fileName))
    , m_placing(placing)
    , m_sync(sync)
{
    if (namesNoFile(fileName) || m_name.isEmpty())
        throw Failure::fileNotFound(fileName);
    m_folder.fd =
        ::open(QFile::encodeName(QFileInfo(fileName).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folder.fd < 0)
        throw Failure::fromErrno(errno, m_fileName);
    const std::optional<unsigned> replaced = replacedMode(m_folder.fd, m_name, m_fileName, m_placing);
    createTemporaryFile();
    // The new file keeps who may read and write the old one.
    if (replaced)
        ::fchmod(m_file.fd, *replaced & 07777);
}

StagedFile::~StagedFile()
{
    if (!m_committed && !m_temporaryName.isEmpty())
        ::unlinkat(m_folder.fd, m_temporaryName.constData(), 0);
}

void StagedFile::createTemporaryFile()
{
    if (m_placing == Placing::New) {
        m_file.fd = ::openat(m_folder.fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (m_file.fd >= 0)
            return;
        // FAT, exFAT and NFS have no unnamed files.
        if (errno != EOPNOTSUPP && errno != EISDIR)
            throw Failure::fromErrno(errno, m_fileName);
    }
    // A fresh name of the program's own pattern, never opening anything that
    // is there. A replacement takes one at once, as it needs one to be renamed
    // onto its file: an unnamed file would first have to be given it.
    for (;;) {
        const QByteArray name = QFile::encodeName(ProgramFolder::newTemporaryName());
        m_file.fd = ::openat(m_folder.fd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_file.fd >= 0) {
            m_temporaryName = name;
            return;
        }
        if (errno != EEXIST)
            throw Failure::fromErrno(errno, m_fileName);
    }
}

void StagedFile::write(QByteArrayView bytes) { writeAll(m_file.fd, bytes, m_fileName); }

bool StagedFile::linkUnnamedAs(const QByteArray &name) const
{
    // A second name fails, rather than replacing a file that is there.
    return ::linkat(AT_FDCWD, pathOfDescriptor(m_file.fd).constData(), m_folder.fd, name.constData(), AT_SYMLINK_FOLLOW)
        == 0;
}

void StagedFile::giveTemporaryName()
{
    for (;;) {
        const QByteArray name = QFile::encodeName(ProgramFolder::newTemporaryName());
        if (linkUnnamedAs(name)) {
            m_temporaryName = name;
            return;
        }
        if (errno != EEXIST)
            throw Failure::fromErrno(errno, m_fileName);
    }
}

void StagedFile::sync()
{
    if (m_sync == Sync::None || m_synced)
        return;
    if (::fsync(m_file.fd) != 0)
        throw Failure::fromErrno(errno, m_fileName);
    m_synced = true;
}

namespace {

// File systems whose syncfs() waits until all their files are on the disk
// (it reports a failed write since Linux 5.8). Elsewhere, as through FUSE,
// it may do less, so each file is synced on its own there.
bool syncsWholeFileSystem(int fd)
{
    struct statfs info = {};
    if (::fstatfs(fd, &info) != 0)
        return false;
    switch (info.f_type) {
    case EXT4_SUPER_MAGIC: // ext2 and ext3 too
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

} // namespace

void StagedFile::syncAll(const QList<StagedFile *> &files)
{
    QList<StagedFile *> unsynced;
    for (StagedFile *file : files) {
        if (file->m_sync == Sync::ToDisk && !file->m_synced)
            unsynced.append(file);
    }
    if (unsynced.isEmpty())
        return;
    // One sync of a file system forces all of its files, where a sync of each costs a turn of the disk.
    const auto deviceOf = [](const StagedFile *file) {
        struct stat info = {};
        return ::fstat(file->m_file.fd, &info) == 0 ? std::optional<dev_t>(info.st_dev) : std::nullopt;
    };
    const std::optional<dev_t> device = deviceOf(unsynced.constFirst());
    const bool oneDevice = device && std::all_of(unsynced.cbegin(), unsynced.cend(), [&](const StagedFile *file) {
                               return deviceOf(file) == device;
                           });
    if (unsynced.size() > 1 && oneDevice && syncsWholeFileSystem(unsynced.constFirst()->m_file.fd)) {
        if (::syncfs(unsynced.constFirst()->m_file.fd) != 0)
            throw Failure::fromErrno(errno, unsynced.constFirst()->m_fileName);
        for (StagedFile *file : std::as_const(unsynced))
            file->m_synced = true;
        return;
    }
    for (StagedFile *file : std::as_const(unsynced))
        file->sync();
}

struct ReplacedFiles::Closer
{
    // Enough to keep a disk that frees blocks one request at a time busy.
    static constexpr int threads = 4;

    ~Closer()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        waiting.notify_all();
        for (std::thread &thread : workers)
            thread.join();
    }

    void run()
    {
        for (;;) {
            int fd = -1;
            {
                std::unique_lock<std::mutex> lock(mutex);
                waiting.wait(lock, [this] { return done || !descriptors.empty(); });
                if (descriptors.empty())
                    return;
                fd = descriptors.front();
                descriptors.pop_front();
            }
            drained.notify_one();
            ::close(fd);
        }
    }

    std::mutex mutex;
    std::condition_variable waiting;
    std::condition_variable drained;
    std::deque<int> descriptors;
    bool done = false;
    std::vector<std::thread> workers;
};

ReplacedFiles::ReplacedFiles() = default;

ReplacedFiles::~ReplacedFiles()
{
    letGo();
    // Those that could not go to a worker.
    for (const int fd : m_held)
        ::close(fd);
}

void ReplacedFiles::hold(int fd) { m_held.push_back(fd); }

void ReplacedFiles::letGo()
{
    if (m_held.empty())
        return;
    if (!m_closer) {
        auto closer = std::make_unique<Closer>();
        try {
            for (int k = 0; k < Closer::threads; ++k)
                closer->workers.emplace_back([worker = closer.get()] { worker->run(); });
        } catch (const std::system_error &) {
        }
        // Where no thread can be started, they are closed here.
        if (closer->workers.empty()) {
            for (const int fd : std::exchange(m_held, {}))
                ::close(fd);
            return;
        }
        m_closer = std::move(closer);
    }
    {
        std::unique_lock<std::mutex> lock(m_closer->mutex);
        m_closer->drained.wait(lock, [&] { return m_closer->descriptors.size() < std::size_t(mostWaiting); });
        m_closer->descriptors.insert(m_closer->descriptors.end(), m_held.cbegin(), m_held.cend());
    }
    m_held.clear();
    m_closer->waiting.notify_all();
}

void StagedFile::commit(ReplacedFiles *replaced)
{
    sync();
    // A link there now is refused by name; one swapped in after this look is
    // replaced by the rename below, never written through.
    replacedMode(m_folder.fd, m_name, m_fileName, m_placing);
    if (m_temporaryName.isEmpty()) {
        if (m_placing == Placing::New) {
            if (!linkUnnamedAs(m_name))
                throw errno == EEXIST ? alreadyExists() : Failure::fromErrno(errno, m_fileName);
            m_file.close(m_fileName);
            m_committed = true;
            return;
        }
        giveTemporaryName();
    }
    m_file.close(m_fileName);
    const char *from = m_temporaryName.constData();
    const char *to = m_name.constData();
    // Held, the file replaced is not freed in the rename.
    OwnedDescriptor old;
    if (replaced && m_placing == Placing::Replace)
        old.fd = ::openat(m_folder.fd, to, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (m_placing == Placing::New ? !renameWithoutReplacing(m_folder.fd, from, m_folder.fd, to)
                                  : ::renameat(m_folder.fd, from, m_folder.fd, to) != 0)
        throw errno == EEXIST ? alreadyExists() : Failure::fromErrno(errno, m_fileName);
    m_committed = true;
    if (old.fd >= 0)
        replaced->hold(std::exchange(old.fd, -1));
}

qint64 openFilesAllowed()
{
    static const qint64 allowed = [] {
        rlimit limit = {};
        if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
            return qint64(256);
        if (limit.rlim_cur < limit.rlim_max) {
            rlimit raised = limit;
            raised.rlim_cur = limit.rlim_max;
            if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
                limit = raised;
        }
        return limit.rlim_cur == RLIM_INFINITY ? std::numeric_limits<qint64>::max() : qint64(limit.rlim_cur);
    }();
    return allowed;
}

WorkFolder::WorkFolder(const QString &target, const ProgramFolder &fallback)
    : m_targetName(QFileInfo(target).fileName())
    , m_target(QFile::encodeName(m_targetName))
{
    if (namesNoFile(target) || m_target.isEmpty())
        throw Failure::fileNotFound(target);
    m_targetFolder.fd =
        ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_targetFolder.fd < 0)
        throw Failure::fromErrno(errno, m_targetName);
    replacedMode(m_targetFolder.fd, m_target, m_targetName, Placing::Replace);
    if (makeIn(m_targetFolder.fd))
        return;
    if (errno != EACCES && errno != EPERM && errno != EROFS)
        throw Failure::fromErrno(errno, m_targetName);
    // Fails at once where the target's folder takes no file either.
    m_copy.emplace(target, Placing::Replace, Sync::ToDisk);
    m_programFolder.fd = ::open(QFile::encodeName(fallback.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_programFolder.fd < 0 || !makeIn(m_programFolder.fd))
        throw Failure::fromErrno(errno, m_targetName);
}

WorkFolder::~WorkFolder()
{
    if (m_folder.fd < 0)
        return;
    removeEntries(m_folder.fd);
    ::unlinkat(parent(), m_name.constData(), AT_REMOVEDIR);
}

bool WorkFolder::makeIn(int parent)
{
    for (;;) {
        const QByteArray name = QFile::encodeName(ProgramFolder::newTemporaryName());
        if (::mkdirat(parent, name.constData(), 0700) == 0) {
            m_name = name;
            m_folder.fd = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (m_folder.fd >= 0)
                return true;
            const int error = errno;
            ::unlinkat(parent, name.constData(), AT_REMOVEDIR);
            errno = error;
            return false;
        }
        if (errno != EEXIST)
            return false;
    }
}

QString WorkFolder::path() const { return QFile::decodeName(pathOfDescriptor(m_folder.fd)); }

void WorkFolder::write(const QString &name, QByteArrayView bytes)
{
    OwnedDescriptor file;
    file.fd = ::openat(m_folder.fd, QFile::encodeName(name).constData(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file.fd < 0)
        throw Failure::fromErrno(errno, name);
    writeAll(file.fd, bytes, name);
    file.close(name);
}

void WorkFolder::commit(const QString &name)
{
    if (m_copy) {
        ReadOnlyFile made(filePath(name));
        QByteArray chunk(chunkSize, Qt::Uninitialized);
        while (const qint64 got = made.read(chunk.data(), chunk.size()))
            m_copy->write(QByteArrayView(chunk).first(got));
        m_copy->commit();
        return;
    }
    const QByteArray file = QFile::encodeName(name);
    OwnedDescriptor made;
    made.fd = ::openat(m_folder.fd, file.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (made.fd < 0)
        throw Failure::fromErrno(errno, m_targetName);
    if (::fsync(made.fd) != 0)
        throw Failure::fromErrno(errno, m_targetName);
    // Looked at again, as a StagedFile's commit() looks: the rename replaces a
    // link swapped in after this look, never writing through it.
    if (const std::optional<unsigned> replaced =
            replacedMode(m_targetFolder.fd, m_target, m_targetName, Placing::Replace))
        ::fchmod(made.fd, *replaced & 07777);
    made.close(m_targetName);
    if (::renameat(m_folder.fd, file.constData(), m_targetFolder.fd, m_target.constData()) != 0)
        throw Failure::fromErrno(errno, m_targetName);
}

void removeLeftTemporaryFiles(const ProgramFolder &folder)
{
    DIR *entries = ::opendir(QFile::encodeName(folder.path()).constData());
    if (!entries)
        return;
    QList<QByteArray> left;
    while (const dirent *entry = ::readdir(entries)) {
        // Looked at as bytes: the folder may hold a hundred thousand team files.
        if (ProgramFolder::isTemporaryName(QByteArrayView(entry->d_name)))
            left.append(entry->d_name);
    }
    // Removed after the listing, which is not bound to show entries removed while it runs.
    const int fd = ::dirfd(entries);
    for (const QByteArray &name : left) {
        if (::unlinkat(fd, name.constData(), 0) == 0 || (errno != EISDIR && errno != EPERM))
            continue;
        // A work folder: opened as the folder it is, never through a link put in its place.
        OwnedDescriptor work;
        work.fd = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (work.fd < 0)
            continue;
        removeEntries(work.fd);
        ::unlinkat(fd, name.constData(), AT_REMOVEDIR);
    }
    ::closedir(entries);
}

} // namespace FileServices

#include "platform/DurableAppend.h"

#include "platform/Failure.h"
#include "platform/FileServices.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DurableAppend {

namespace {

// Closes the descriptor however the call ends.
class Descriptor
{
public:
    // A failure names the file or folder the descriptor is open for.
    Descriptor(int fd, QString name)
        : m_fd(fd)
        , m_name(std::move(name))
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    // Closing reports a failure that an earlier call could not see (on a network file system).
    void close()
    {
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0)
            throw Failure::fromErrno(errno, m_name);
    }

private:
    int m_fd;
    QString m_name;
};

void writeAll(int fd, QByteArrayView bytes, const QString &name)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw Failure::fromErrno(written < 0 ? errno : ENOSPC, name);
        data += written;
        left -= written;
    }
}

} // namespace

bool append(const QString &path, QByteArrayView bytes, qint64 expectedSize)
{
    // The link's own message; O_NOFOLLOW below refuses one put there in between.
    FileServices::refuseLink(path);
    // Non-blocking, so that a named pipe put in the file's place cannot hold the program.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == ELOOP)
            FileServices::refuseLink(path);
        // As the program's other writes say when a file cannot be made.
        throw Failure::cannotCreate(QFileInfo(path).fileName());
    }
    Descriptor file(fd, path);
    struct stat status;
    if (::fstat(fd, &status) != 0)
        throw Failure::fromErrno(errno, path);
    if (!S_ISREG(status.st_mode))
        throw Failure::accessDenied();
    if (status.st_size != expectedSize)
        return false;
    try {
        writeAll(fd, bytes, path);
        if (::fdatasync(fd) != 0)
            throw Failure::fromErrno(errno, path);
    } catch (const Failure &) {
        // A cut-off append would run into the next one.
        if (::ftruncate(fd, off_t(expectedSize)) == 0)
            ::fdatasync(fd);
        throw;
    }
    file.close();
    if (expectedSize == 0)
        syncFolder(QFileInfo(path).absolutePath());
    return true;
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw Failure::fromErrno(errno, folder);
    Descriptor entries(fd, folder);
    if (::fsync(fd) != 0)
        throw Failure::fromErrno(errno, folder);
    entries.close();
}

} // namespace DurableAppend

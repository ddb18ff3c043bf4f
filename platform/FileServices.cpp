#include "platform/FileServices.h"

#include "platform/Failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileServices {

namespace {

constexpr qint64 chunkSize = 64 * 1024;

// A file system keeps no name with a NUL in it, and Qt warns of one.
bool namesNoFile(const QString &name) { return name.contains(QChar(0)); }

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

bool isLink(const QString &name) { return !namesNoFile(name) && QFileInfo(name).isSymbolicLink(); }

void refuseLink(const QString &name)
{
    if (isLink(name))
        throw Failure(
            QStringLiteral("%1 is a link; the program writes only its own files").arg(QFileInfo(name).fileName()));
}

void refuseTooLarge(const QString &name)
{
    const qint64 size = QFileInfo(name).size();
    if (size <= largestShownFile)
        return;
    constexpr qint64 mebibyte = 1024 * 1024;
    throw Failure(QStringLiteral("%1 is too large to show (%2 MiB; at most %3 MiB)")
                      .arg(QFileInfo(name).fileName())
                      .arg((size + mebibyte - 1) / mebibyte)
                      .arg(largestShownFile / mebibyte));
}

void openForReading(QFile &file, QIODevice::OpenMode extra)
{
    if (namesNoFile(file.fileName()))
        throw Failure::fileNotFound();
    // Without waiting: opening a named pipe or a device would wait for a
    // writer that may never come. What was opened is then looked at, so no
    // other file can take its place in between.
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        switch (errno) {
        // A name that leads nowhere, a loop of links among them.
        case ELOOP:
        case ENAMETOOLONG:
            throw Failure::fileNotFound();
        // A socket or a device without its driver: nothing a file of the program can be.
        case ENXIO:
        case ENODEV:
            throw Failure::accessDenied();
        default:
            throw Failure::fromErrno(errno);
        }
    }
    struct stat status;
    // A folder cannot be read.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        throw Failure::accessDenied();
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    errno = 0;
    if (!file.open(fd, QIODevice::ReadOnly | extra, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw Failure::fromFile(file);
    }
}

void openForWriting(QFileDevice &file)
{
    // QSaveFile would follow a link and replace the file it leads to; a plain
    // file would be written through it.
    refuseLink(file.fileName());
    // QSaveFile refuses a folder without an errno, which would read as a bare Qt error code.
    if (QFileInfo(file.fileName()).isDir())
        throw Failure::accessDenied();
    errno = 0;
    // Unbuffered: QSaveFile::commit() misses a failure to write out Qt's own
    // buffer and would put a cut-off file in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw Failure::fromFile(file);
}

bool renameFile(const QString &from, const QString &to)
{
    // A link as the source moves only the link; as the target, Qt's copying
    // fallback could write wherever it leads.
    return !isLink(to) && QFile::rename(from, to);
}

bool deleteFile(const QString &name) { return fileExists(name) && QFile::remove(name); }

void renameFileOrFail(const QString &from, const QString &to)
{
    // Renaming a link would move the link, and a link as the target would let
    // the file reach wherever it leads.
    refuseLink(from);
    refuseLink(to);
    if (!QFileInfo::exists(from))
        throw Failure::fileNotFound();
    if (QFileInfo::exists(to))
        throw Failure::accessDenied();
    QFile file(from);
    errno = 0;
    if (!file.rename(to))
        throw Failure::fromFile(file);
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
        if (first.read(chunkSize) != second.read(chunkSize))
            return false;
    }
    return true;
}

void copyFile(const QString &from, const QString &target)
{
    QFile source(from);
    openForReading(source);
    QSaveFile copy(target);
    openForWriting(copy);
    while (!source.atEnd()) {
        errno = 0;
        const QByteArray chunk = source.read(chunkSize);
        if (source.error() != QFileDevice::NoError)
            throw Failure::fromFile(source);
        errno = 0;
        if (copy.write(chunk) != chunk.size())
            throw Failure::fromFile(copy);
    }
    errno = 0;
    if (!copy.commit())
        throw Failure::fromFile(copy);
}

} // namespace FileServices

#include "FileServices.h"

#include "Failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace FileServices {

bool fileExists(const QString &name)
{
    const QFileInfo info(name);
    return info.exists() && !info.isDir();
}

void checkReadableFile(const QString &name)
{
    const QFileInfo info(name);
    if (!info.exists())
        throw Failure::fileNotFound();
    // A folder cannot be read, and opening a named pipe or a device would wait
    // for a writer that may never come.
    if (!info.isFile())
        throw Failure::accessDenied();
}

bool renameFile(const QString &from, const QString &to)
{
    return QFile::rename(from, to);
}

bool deleteFile(const QString &name)
{
    return fileExists(name) && QFile::remove(name);
}

void setCurrentDir(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.exists())
        throw Failure::fileNotFound();
    errno = 0;
    if (!QDir::setCurrent(folder))
        throw errno != 0 ? Failure::fromErrno(errno) : Failure::accessDenied();
}

QString currentDir() { return QDir::currentPath(); }

bool isBareFileName(const QString &name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1Char(':'));
}

} // namespace FileServices

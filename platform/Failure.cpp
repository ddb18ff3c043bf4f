/*
 * Builds the failures the program throws, each holding the finished text a user reads. Named
 * functions fix the wording, so callers supply just a file name, code or size. System errors come
 * in through fromErrno, which sorts them into a few of those messages; fromFile passes a Qt file's
 * errno to it and falls back on Qt's own error kind. messageAbout adds a file name afterwards,
 * where the thrower had none to give.
 */
#include "platform/Failure.h"

#include "platform/ProgramFolder.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QSize>

#include <cerrno>

namespace {

QString sizeText(QSize size) { return QStringLiteral("%1 x %2 pixels").arg(size.width()).arg(size.height()); }

} // namespace

// The UTF-8 copy is made from the member, as the parameter has been moved from by then; m_message
// must therefore stay declared before m_utf8.
Failure::Failure(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{
}

Failure Failure::fileNotFound(const QString &fileName)
{
    // A name from a file may hold a NUL or a line break, which a message box would not show.
    const QString name = ProgramFolder::printable(QFileInfo(fileName).fileName());
    // The name is empty for an empty path or one ending in a slash, and the message then stands
    // alone.
    return Failure(name.isEmpty() ? QStringLiteral("File not found") : QStringLiteral("%1: File not found").arg(name));
}

QString Failure::messageAbout(const QString &fileName) const
{
    const QString prefix = ProgramFolder::printable(QFileInfo(fileName).fileName()) + QStringLiteral(": ");
    // fileNotFound builds the same prefix, so "a.png: File not found" is not named twice, while
    // "Disk full" becomes "a.png: Disk full".
    return m_message.startsWith(prefix) ? m_message : prefix + m_message;
}

Failure Failure::ioError(int code) { return Failure(QStringLiteral("I/O error %1").arg(code)); }

Failure Failure::cannotOpen(const QString &fileName)
{
    return Failure(QStringLiteral("Cannot open file %1").arg(fileName));
}

Failure Failure::cannotCreate(const QString &fileName)
{
    return Failure(QStringLiteral("Cannot create file %1").arg(fileName));
}

Failure Failure::notAnInteger(const QString &text)
{
    return Failure(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

Failure Failure::invalidNumericInput() { return Failure(QStringLiteral("Invalid numeric input")); }

Failure Failure::rangeCheck() { return Failure(QStringLiteral("Range check error")); }

Failure Failure::unknownPictureExtension(const QString &extension)
{
    return Failure(QStringLiteral("Unknown picture file extension (.%1)").arg(extension));
}

Failure Failure::metafilePicture()
{
    return Failure(QStringLiteral("Metafile pictures (.wmf, .emf) cannot be shown on this platform"));
}

Failure Failure::jpegError(int code) { return Failure(QStringLiteral("JPEG error #%1").arg(code)); }

Failure Failure::pictureTooLarge(QSize size)
{
    return Failure(QStringLiteral("Picture too large (%1)").arg(sizeText(size)));
}

Failure Failure::imageTooLarge(QSize size)
{
    return Failure(QStringLiteral("Image too large (%1)").arg(sizeText(size)));
}

Failure Failure::panelTooLarge(QSize size)
{
    return Failure(QStringLiteral("Panel too large (%1)").arg(sizeText(size)));
}

Failure Failure::controlTooLarge(QSize size)
{
    return Failure(QStringLiteral("Control too large (%1)").arg(sizeText(size)));
}

Failure Failure::accessDenied() { return Failure(QStringLiteral("File access denied")); }

Failure Failure::diskFull() { return Failure(QStringLiteral("Disk full")); }

Failure Failure::fromErrno(int error, const QString &fileName)
{
    // ENOTDIR means a parent in the path is not a folder, so the file cannot exist either.
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return fileNotFound(fileName);
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return accessDenied();
    case ENOSPC:
    // A size limit or a used-up quota stops a write as a full disk does.
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return diskFull();
    default:
        return ioError(error);
    }
}

Failure Failure::fromFile(const QFileDevice &file)
{
    // Qt keeps errno from the failing call; its own error kinds are the fallback.
    if (errno != 0)
        return fromErrno(errno, file.fileName());
    switch (file.error()) {
    case QFileDevice::PermissionsError:
        return accessDenied();
    case QFileDevice::ResourceError:
        return diskFull();
    default:
        // This number is Qt's enum value, not an errno: ReadError gives "I/O error 1".
        return ioError(int(file.error()));
    }
}

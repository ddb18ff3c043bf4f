#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

class QFileDevice;
class QSize;

// A failed operation, carrying the message the user is shown. Every command
// runs inside the command guard, which hands the message to the error handler.
class Failure : public std::exception
{
public:
    explicit Failure(QString message);

    const QString &message() const noexcept { return m_message; }
    // The message with the name of the file it was about before it, "NAME: ",
    // NAME as fileNotFound() shows it, unless it names it there already.
    QString messageAbout(const QString &fileName) const;
    // True for a disk that is full or over its quota, which no other file written there escapes.
    bool isDiskFull() const { return m_message == diskFull().m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

    // "NAME: File not found", NAME the last part of fileName (never the rest of
    // a path), control characters shown as \xNN; the bare message for a name
    // without a last part.
    static Failure fileNotFound(const QString &fileName);
    static Failure ioError(int code);
    static Failure cannotOpen(const QString &fileName);
    static Failure cannotCreate(const QString &fileName);
    static Failure notAnInteger(const QString &text);
    static Failure invalidNumericInput();
    static Failure rangeCheck();
    static Failure unknownPictureExtension(const QString &extension);
    // A Windows metafile, which Qt has no reader for.
    static Failure metafilePicture();
    static Failure jpegError(int code);
    // A picture file too large to decode.
    static Failure pictureTooLarge(QSize size);
    // An image control too large to draw a picture on.
    static Failure imageTooLarge(QSize size);
    // A panel or a control other than an image larger than any screen shows.
    static Failure panelTooLarge(QSize size);
    static Failure controlTooLarge(QSize size);
    static Failure accessDenied();
    static Failure diskFull();

    // The failure of an operating-system call on fileName, from its errno value.
    static Failure fromErrno(int error, const QString &fileName);
    // The failure a file device reports after a failed open, read or write.
    static Failure fromFile(const QFileDevice &file);

private:
    QString m_message;
    QByteArray m_utf8;
};

#pragma once

#include <QIODevice>
#include <QString>

class QFile;
class QFileDevice;

// The operating system's file services, on Qt's portable API.
namespace FileServices {

// True for an existing file; a folder of that name does not count.
bool fileExists(const QString &name);
// Opens a file for reading; fails with the platform's message: "File not found"
// for a missing file, "File access denied" for anything but a regular file
// (opening a named pipe or a device would wait for ever).
void openForReading(QFile &file, QIODevice::OpenMode extra = {});
// Opens a file for writing from its start, unbuffered so that every failed
// write is seen where it happens; a folder of that name is "File access denied".
void openForWriting(QFileDevice &file);
// False when the file could not be renamed; an existing target is never replaced.
bool renameFile(const QString &from, const QString &to);
// False when the file could not be deleted.
bool deleteFile(const QString &name);
// Renames a file, never replacing an existing target; fails with the platform's message.
void renameFileOrFail(const QString &from, const QString &to);
// True when both files hold the same bytes.
bool sameContents(const QString &a, const QString &b);
// Copies a file over target, which is replaced only once the copy is complete.
void copyFile(const QString &from, const QString &target);

} // namespace FileServices

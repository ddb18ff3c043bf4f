#pragma once

#include <QByteArrayView>
#include <QString>

// Appending to a file of the program's own so that what was appended survives
// a kill or a power cut once the call returns.
namespace DurableAppend {

// Appends bytes to the file at path, creating it, and forces them to disk
// (fdatasync; a file it created also has its folder entry synced). The file is
// expected to hold expectedSize bytes: when it holds another number (someone
// else changed it), nothing is written and the result is false. A failed write
// leaves the file as it was. Fails with "Cannot create file NAME" when it
// cannot be opened, "NAME is a link; ...", "File access denied" for anything
// but a regular file, and the system's message.
bool append(const QString &path, QByteArrayView bytes, qint64 expectedSize);

// Forces the entries of a folder (files created, renamed or deleted) to disk.
void syncFolder(const QString &folder);

} // namespace DurableAppend

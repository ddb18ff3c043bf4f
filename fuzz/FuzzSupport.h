#pragma once

#include "platform/ProgramFolder.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// Everything a fuzz target shares: an offscreen application created once, and
// a private program folder inside a watched parent.
namespace Fuzz {

// Creates the application and the folders; call from LLVMFuzzerInitialize.
void start();

// The program folder, its path and the path of a file in it.
ProgramFolder programFolder();
QString folder();
QString filePath(const QString &name);

// The input of a run as bytes, not copied.
QByteArray inputBytes(const uint8_t *data, size_t size);

// Writes bytes to a file in the program folder.
void write(const QString &name, const uint8_t *data, size_t size);
void write(const QString &name, const QByteArray &bytes);

// Removes every file of the program folder except the named ones.
void clearFolderExcept(const QStringList &keep);

// Aborts when anything beside the program folder was created, removed or changed.
void checkNothingEscaped();

} // namespace Fuzz

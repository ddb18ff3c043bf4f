#pragma once

#include <QString>

// File operations that must either succeed or say why they failed.
namespace FileTransfer {

// Renames a file, never replacing an existing target; fails with the platform's message.
void renameFile(const QString &from, const QString &to);
// True when both files hold the same bytes.
bool sameContents(const QString &a, const QString &b);
// Copies a file over target, which is replaced only once the copy is complete.
void copyFile(const QString &from, const QString &target);

} // namespace FileTransfer

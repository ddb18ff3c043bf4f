#pragma once

#include <QString>
#include <QStringList>

// The team list file: one team name per line.
namespace TeamListFile {

// Fails with "Cannot open file <name>" when the file cannot be opened.
QStringList read(const QString &fileName);
// Replaces the file only once it is completely written; fails with
// "Cannot create file <name>" or the platform's write error.
void write(const QString &fileName, const QStringList &rows);

} // namespace TeamListFile

#pragma once

#include "platform/ProgramFolder.h"

#include <QString>
#include <QStringList>

#include <functional>

// What an export did, filled in as it goes.
struct ExportOutcome
{
    qsizetype exported = 0;
    // Listed teams that have no team file.
    QStringList withoutFile;
    // Rows that are no bare file names, so no file of the folder is theirs.
    QStringList notBare;
    // Teams whose text was longer than a cell holds and was cut to fit.
    QStringList cutToFit;
    // Teams whose picture could not be read, so the export shows no photo of them.
    QStringList withoutPhoto;
    // How many rows were gone through, and whether the user stopped there.
    qsizetype done = 0;
    bool cancelled = false;
};

// What an export stopped by the user says: "Export CSV cancelled after 2 of
// 3 teams; teams.csv was not written".
QString exportCancelledMessage(const QString &command, qsizetype done, qsizetype teams, const QString &targetName);

// Called after each row with the number of rows done; false stops the export.
using ExportProgress = std::function<bool(qsizetype rowsDone)>;

// Fails with a message naming the file when path is one of the program's own
// files (the team list, its backup, the layout, the default picture, the lock,
// the executable, a team file, listed or not, a write's temporary file), a
// symbolic link, which the program never writes through, a folder, or
// anything else that is not a regular file (a named pipe, a device).
void checkExportTarget(const ProgramFolder &folder, const QString &path);

// Calls write with the team's name and its file's path for each listed team
// that has a file, once per team, in list order.
void forEachTeamFile(const ProgramFolder &folder, const QStringList &rows, ExportOutcome &outcome,
                     const ExportProgress &advance,
                     const std::function<void(const QString &team, const QString &path)> &write);

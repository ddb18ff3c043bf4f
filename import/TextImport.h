#pragma once

#include "records/TeamStore.h"

#include <QString>
#include <QStringList>

#include <functional>

// What an import did, filled in as it goes, so it also tells how far an
// import got that failed or was cancelled.
struct ImportOutcome
{
    // The rows listed, in the order of the "$" lines.
    QStringList rows;
    // Teams left out because their names are no bare file names.
    QStringList skipped;
    // Teams whose file existed before the import, each named once: the file
    // was left as it was and their lines were dropped.
    QStringList leftAlone;
    // Teams that came again after their first block, each named once: the
    // first block was imported, the later ones dropped.
    QStringList repeated;
    // The team files written.
    qsizetype created = 0;
    qsizetype teams = 0;
    bool cancelled = false;
};

// A team's row as Load Text lists it: its file's name up to the first ".",
// so "$a.b" lists "a".
QString loadedRowOf(const QString &teamName);

// Splits the combined text file inputPath into team files in the program
// folder through the store, in batches whose rows listing lists as they go
// (see TeamStore::Batch). Each team's file is written whole under its name
// when its batch is placed, or not at all, and never in place of a file that
// is there. advance is called at the end of each team with the bytes of the
// input up to there; when it returns false the import stops there. A failure
// names the team whose file could not be written.
void importCombinedText(TeamStore &store, const QString &inputPath, ImportOutcome &outcome,
                        const std::function<bool(qint64 bytesRead)> &advance = {},
                        const TeamStore::Batch::Listing &listing = {});

#pragma once

#include "platform/FileServices.h"
#include "platform/ProgramFolder.h"

#include <QHash>
#include <QString>

#include <optional>

// Finds teams' files in a program folder: NAME.rob, or, where no entry has
// that name, a file whose name differs from it only in letter case
// ("alpha.ROB", as a Windows machine or a USB stick may leave it). The folder
// is listed at the first team whose file is not under its own name, and only
// then, so a command that looks up thousands of teams lists it once.
class TeamFileLookup
{
public:
    explicit TeamFileLookup(const ProgramFolder &folder);

    // The path of the team's file; NAME.rob's when the team has none. Fails
    // as ProgramFolder::teamFilePath() does for a name that is not bare.
    QString pathOf(const QString &teamName) { return find(teamName).path; }

    struct Found
    {
        QString path;
        // What the name holds, from the look that found it.
        FileServices::NameState state;
    };
    // pathOf(), and what is there: for a command looking at thousands of teams.
    Found find(const QString &teamName);

private:
    ProgramFolder m_folder;
    // Each team file's name case-folded, and as the folder holds it; the first by byte order where
    // several fold alike.
    std::optional<QHash<QString, QString>> m_folded;
};

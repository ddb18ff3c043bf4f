#pragma once

#include "records/TeamFileState.h"
#include "records/TeamStore.h"

#include <QString>
#include <QStringList>

// The rules of the names New Team, Rename and Add File give a team, without
// widgets: these decide and word, the commands ask, copy and show.

// What one answer at the team name prompt of New Team or Rename comes to.
struct TeamNameJudgement
{
    // To be shown in this order before the prompt returns or the command goes on.
    QStringList messages;
    bool accepted = false;
};

// A name with a folder, a drive or a character the team list cannot hold is
// refused saying why; one with a dot or whose team file exists is refused
// saying why only when explainRefusal (New Team), since Rename asks again silently.
TeamNameJudgement judgeTeamName(const TeamStore &store, const QString &name, bool explainRefusal);

// What Add File does with the chosen file.
struct CopyIn
{
    enum class Step {
        // Show text and stop.
        Refuse,
        // The folder holds that file already.
        NothingToCopy,
        Copy,
        // A different file has its name there: copy only when text is answered Yes.
        AskReplace,
    };
    Step step;
    // The refusal or the question; empty for the other steps.
    QString text{};
    // The team the chosen file becomes, the name up to its first dot (empty when refused).
    QString teamName{};
    // What the team's file was when it was looked at.
    TeamFileState seen{};
};

// Fails with ProgramFolder::refusalMessage() for a name with a control
// character or one the team list cannot hold.
CopyIn copyInOf(const TeamStore &store, const QString &chosen);

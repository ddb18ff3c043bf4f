#pragma once

#include "export/ExportTarget.h"
#include "import/TeamMerge.h"
#include "import/TextImport.h"
#include "platform/ProgramFolder.h"
#include "records/TeamFileState.h"
#include "records/TeamStore.h"
#include "widgets/Dialogs.h"

#include <QString>
#include <QStringList>

// The rules of the main window's commands on the team list, without widgets:
// these decide and word, the window asks, copies and shows.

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

// Load Text's report on the input called inputName once it ended or was
// cancelled having read bytesRead of its inputSize bytes: how many teams it
// loaded, or how far it got, then the teams it left out.
QString loadTextReport(const ImportOutcome &outcome, const QString &inputName, qint64 bytesRead, qint64 inputSize);
// Load Text's report once it failed: the failure, then the teams left out before it.
QString loadTextFailureReport(const ImportOutcome &outcome, const QString &inputName, const QString &failure);

// The report of what the export command wrote to the file called targetName
// from a list of listed rows, or of how far it got when cancelled.
QString exportReport(const QString &command, const ExportOutcome &outcome, qsizetype listed, const QString &targetName);

// What a merge's preview shows: "2 new, 5 changed, 3 unchanged" (and the
// teams skipped), then one line for each team in the order of the input,
// "alpha: ticks Climbs, marks Defends, notes +2", made from the plan, which
// is to outlive the preview.
MergePreview mergePreviewOf(const MergePlan &plan);
// The merge's report once it ended or was cancelled, the source called
// sourceName: "N teams merged from FILE: A new, C changed, U unchanged",
// then the teams skipped with the reason.
QString mergeReport(const MergePlan &plan, const MergeOutcome &outcome, const QString &sourceName);
// The report once it failed: the failure, then what was merged before it.
QString mergeFailureReport(const MergePlan &plan, const MergeOutcome &outcome, const QString &sourceName,
                           const QString &failure);
// The question Merge Folder asks before merging a folder of another layout.
extern const QString otherLayoutQuestion;

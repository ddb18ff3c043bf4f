#pragma once

#include "export/ExportTarget.h"
#include "import/TeamMerge.h"
#include "import/TextImport.h"
#include "widgets/Dialogs.h"

#include <QString>
#include <QStringList>

// Every report the commands that move many teams give, and the merge
// preview's lines, worded once.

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

#pragma once

#include "export/ExportTarget.h"
#include "import/TeamMerge.h"
#include "platform/ProgramFolder.h"
#include "records/TeamStore.h"

#include <QString>
#include <QStringList>

#include <functional>

// What the commands that move many teams need of the program around them.
struct TransferContext
{
    ProgramFolder folder;
    TeamStore &store;
    // The team list's rows as they stand.
    std::function<QStringList()> rows;
    // How Load Text and the merges list the teams they write, as they go.
    std::function<TeamStore::Batch::Listing()> listing;
    // Whether a team is open in a team window with changes not saved.
    std::function<bool(const QString &teamName)> hasUnsavedChanges;
};

// The steps of Load Text, Merge Text, Merge Folder and the exports: ask,
// plan, confirm, write and report, speaking to the user through the dialogs
// alone.
class TransferCommands
{
public:
    explicit TransferCommands(TransferContext context);

    void loadText();
    void mergeText();
    void mergeFolder();
    void exportText();
    void exportCsv();
    void exportWorkbook();

private:
    // Plans a merge from the source called sourceName with plan, which is told
    // whether a team is open with changes not saved and how far it got; shows
    // the preview, writes what the user confirms, lists the teams and says what
    // was merged.
    void runMerge(const QString &command, const QString &sourceName, qsizetype teams,
                  const std::function<MergePlan(const MergeContext &context, const MergeProgress &advance)> &plan);
    // Asks for the export's file (extension added when the name lacks it) and
    // writes it with write, then says what was exported.
    void runExport(
        const QString &command, const QString &caption, const QString &prompt, const QString &extension,
        const std::function<void(const QString &path, ExportOutcome &outcome, const ExportProgress &advance)> &write);

    TransferContext m_context;
};

/*
 * Runs the bulk import, merge and export commands as sequences of prompts, progress bars and calls
 * that do the file work. Load Text imports straight into the store, while both merges hand
 * runMerge() a planning callback, and writeMerge() is called only once the user confirms the
 * preview. The exports pass a writing callback to runExport(), which handles the prompt, the bar
 * and the closing message. Callbacks given to the workers return the bar's advance() result, which
 * is how a stop reaches them.
 */
#include "commands/TransferCommands.h"

#include "commands/Reports.h"
#include "export/CsvExport.h"
#include "export/ExportPrompt.h"
#include "export/TextExport.h"
#include "export/WorkbookExport.h"
#include "import/FolderMerge.h"
#include "import/TextImport.h"
#include "import/TextMerge.h"
#include "platform/Failure.h"
#include "widgets/Dialogs.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

TransferCommands::TransferCommands(TransferContext context)
    : m_context(std::move(context))
{
}

void TransferCommands::loadText()
{
    const std::optional<QString> name =
        dialogs().inputQuery(QStringLiteral("Load File"), QStringLiteral("Enter name of text file"), QString());
    if (!name)
        return;
    const QString input = m_context.folder.resolve(*name);
    // Outside the try, since the failure report needs what outcome held when the import broke off.
    ImportOutcome outcome;
    qint64 bytesRead = 0;
    // Sized before any row is listed, since that may rewrite the list's backup, which may be the input.
    const qint64 inputSize = QFileInfo(input).size();
    try {
        // The bar follows the bytes read, since the number of teams is known only at the end.
        auto progress = dialogs().startProgress(QStringLiteral("Load Text: ") + *name, inputSize);
        importCombinedText(
            m_context.store, input, outcome,
            [&](qint64 bytes) {
                // Kept on each call, also when advance() then returns false, so the closing report
                // knows how far the reading got.
                bytesRead = bytes;
                return progress->advance(bytes);
            },
            m_context.listing());
        // Gone before any message shows.
        progress.reset();
    } catch (const Failure &failure) {
        // What was imported before the failure stays imported and listed.
        throw Failure(loadTextFailureReport(outcome, *name, failure.message()));
    }
    dialogs().showMessage(loadTextReport(outcome, *name, bytesRead, inputSize));
}

void TransferCommands::mergeText()
{
    const std::optional<QString> name =
        dialogs().inputQuery(QStringLiteral("Merge File"), QStringLiteral("Enter name of text file"), QString());
    if (!name)
        return;
    const QString command = QStringLiteral("Merge Text");
    // A shared pointer lets planTextMerge() hold on to the indexed text if the plan needs it after
    // this callback returns.
    const auto input = std::make_shared<CombinedText>(m_context.folder.resolve(*name));
    {
        // The bar follows the bytes read until the number of teams is known.
        const std::unique_ptr<Progress> progress =
            dialogs().startProgress(command + QStringLiteral(": ") + *name, input->size());
        // A false result ends the command without a message; teamCount() is asked only after a
        // full pass.
        if (!input->index([&](qint64 bytes) { return progress->advance(bytes); }))
            return;
    }
    runMerge(command, *name, input->teamCount(), [&](const MergeContext &context, const MergeProgress &advance) {
        return planTextMerge(m_context.folder, input, context, advance);
    });
}

void TransferCommands::mergeFolder()
{
    const std::optional<QString> chosen =
        dialogs().chooseFolder(QStringLiteral("Merge Folder"), m_context.folder.path());
    if (!chosen)
        return;
    const ProgramFolder other(*chosen);
    const QString shownName = QDir::toNativeSeparators(other.path());
    // Canonical paths have links and ".." resolved, so the program's own folder is recognised
    // under another spelling too.
    if (QFileInfo(other.path()).canonicalFilePath() == QFileInfo(m_context.folder.path()).canonicalFilePath()) {
        dialogs().showMessage(
            QStringLiteral("%1 is the program's own folder; choose the folder of another copy").arg(shownName));
        return;
    }
    if (layoutsDiffer(m_context.folder, other) && dialogs().ask(otherLayoutQuestion, false, Answer::No) == Answer::No)
        return;
    // Listed once, so the length of the bar and the teams planned come from the same list.
    const QStringList teams = otherFolderTeams(other);
    runMerge(QStringLiteral("Merge Folder"), shownName, teams.size(),
             [&](const MergeContext &context, const MergeProgress &advance) {
                 return planFolderMerge(m_context.folder, other, teams, context, advance);
             });
}

void TransferCommands::runMerge(
    const QString &command, const QString &sourceName, qsizetype teams,
    const std::function<MergePlan(const MergeContext &context, const MergeProgress &advance)> &plan)
{
    const MergeContext context{m_context.rows(), m_context.hasUnsavedChanges};
    const QString caption = command + QStringLiteral(": ") + sourceName;
    // Outlives the inner block, which closes the planning bar before the preview asks its
    // question.
    MergePlan merge;
    {
        const std::unique_ptr<Progress> progress = dialogs().startProgress(caption, teams);
        merge = plan(context, [&](qsizetype done) { return progress->advance(done); });
    }
    // The cancelled test comes first, so a plan stopped halfway is neither previewed nor written.
    if (merge.cancelled || !dialogs().confirmMerge(mergePreviewOf(merge)))
        return;
    MergeOutcome outcome;
    try {
        // Sized by the teams in the plan, not by the count the caller passed. On a Failure,
        // unwinding closes this bar before the catch joins the message with what outcome recorded.
        const std::unique_ptr<Progress> progress = dialogs().startProgress(caption, merge.teams.size());
        writeMerge(
            m_context.store, merge, outcome, [&](qsizetype done) { return progress->advance(done); },
            m_context.listing());
    } catch (const Failure &failure) {
        throw Failure(mergeFailureReport(merge, outcome, sourceName, failure.message()));
    }
    dialogs().showMessage(mergeReport(merge, outcome, sourceName));
}

void TransferCommands::runExport(
    const QString &command, const QString &caption, const QString &prompt, const QString &extension,
    const std::function<void(const QString &path, ExportOutcome &outcome, const ExportProgress &advance)> &write)
{
    // Nothing comes back after Cancel, an empty name or a No to replacing; a refused target throws
    // instead.
    const std::optional<ExportFile> file = askExportFile(m_context.folder, caption, prompt, extension);
    if (!file)
        return;
    const QStringList rows = m_context.rows();
    ExportOutcome outcome;
    {
        const std::unique_ptr<Progress> progress =
            dialogs().startProgress(command + QStringLiteral(": ") + file->name, rows.size());
        // There is no catch here: a Failure from the writer closes the bar on its way out and
        // skips the report.
        write(file->path, outcome, [&](qsizetype done) { return progress->advance(done); });
    }
    dialogs().showMessage(exportReport(command, outcome, rows.size(), file->name));
}

void TransferCommands::exportText()
{
    runExport(QStringLiteral("Export Text"), QStringLiteral("Export File"), QStringLiteral("Enter name of text file"),
              QString(), [this](const QString &path, ExportOutcome &outcome, const ExportProgress &advance) {
                  exportCombinedText(m_context.folder, m_context.rows(), path, outcome, advance);
              });
}

void TransferCommands::exportCsv()
{
    // The leading :: in the callback picks the free function; without it the name would find this
    // member, which takes no arguments.
    runExport(QStringLiteral("Export CSV"), QStringLiteral("Export CSV"), QStringLiteral("Enter name of CSV file"),
              QString(), [this](const QString &path, ExportOutcome &outcome, const ExportProgress &advance) {
                  ::exportCsv(m_context.folder, m_context.rows(), path, outcome, advance);
              });
}

void TransferCommands::exportWorkbook()
{
    // The one export that passes an extension: "teams" becomes "teams.xlsx", while "teams.XLSX"
    // stays as typed.
    runExport(QStringLiteral("Export Workbook"), QStringLiteral("Export Workbook"),
              QStringLiteral("Enter name of workbook file"), QStringLiteral(".xlsx"),
              [this](const QString &path, ExportOutcome &outcome, const ExportProgress &advance) {
                  ::exportWorkbook(m_context.folder, m_context.rows(), path, outcome, advance);
              });
}

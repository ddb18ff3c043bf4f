/*
 * Holds what the exports share: the check of the target before anything is written, the cancel
 * message, and the walk over the listed teams. The walk sorts rows into the outcome's lists and
 * leaves the writing to its callback.
 */
#include "export/ExportTarget.h"

#include "platform/Failure.h"
#include "platform/FileServices.h"
#include "records/TeamFileLookup.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

namespace {

bool inFolder(const ProgramFolder &folder, const QFileInfo &target)
{
    // Compares the parent folders, since the target itself may not exist yet and would then have
    // no canonical path.
    return QDir(target.absolutePath()).canonicalPath() == QDir(folder.path()).canonicalPath();
}

} // namespace

void checkExportTarget(const ProgramFolder &folder, const QString &path)
{
    // "out/" names the folder out.
    const QFileInfo target(QDir::cleanPath(path));
    const QString name = target.fileName();
    // Before the question whether to replace it: the writer would refuse it later.
    FileServices::refuseLink(path);
    switch (FileServices::stateOf(path).kind) {
    case FileServices::NameState::Kind::Folder:
        throw Failure(QStringLiteral("%1 is a folder; choose a file name").arg(name));
    case FileServices::NameState::Kind::Other:
        throw Failure(QStringLiteral("%1 is not a regular file; choose another name").arg(name));
    default:
        break;
    }
    // Both tests are needed: a kept name is free to use in another folder.
    if (folder.isKeptName(name) && inFolder(folder, target))
        throw Failure(
            QStringLiteral("%1 is one of the program's own files and cannot be exported to; choose another name")
                .arg(name));
}

QString exportCancelledMessage(const QString &command, qsizetype done, qsizetype teams, const QString &targetName)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Filled in by one arg() call, so a "%1" inside a file name is not taken for a placeholder.
    // 1234 teams show as "1,234".
    return QStringLiteral("%1 cancelled after %2 of %3 %4; %5 was not written")
        .arg(command, english.toString(done), english.toString(teams),
             teams == 1 ? QStringLiteral("team") : QStringLiteral("teams"), targetName);
}

void forEachTeamFile(const ProgramFolder &folder, const QStringList &rows, ExportOutcome &outcome,
                     const ExportProgress &advance,
                     const std::function<void(const QString &team, const QString &path)> &write)
{
    // A team listed twice has one file, exported once.
    QSet<QString> seen;
    TeamFileLookup files(folder);
    for (const QString &row : rows) {
        if (!ProgramFolder::isBareName(row)) {
            outcome.notBare.append(row);
        } else if (!seen.contains(row)) {
            seen.insert(row);
            const TeamFileLookup::Found found = files.find(row);
            // Read, not written: a link leading nowhere is a team without a file.
            if (FileServices::readableFileExists(found.path, found.state)) {
                write(row, found.path);
                ++outcome.exported;
            } else {
                outcome.withoutFile.append(row);
            }
        }
        // Skipped and repeated rows count too, so done reaches rows.size() at the end.
        ++outcome.done;
        if (advance && !advance(outcome.done)) {
            // A stop after the last row is no cancel: with 3 rows and done at 3, 3 < 3 is false
            // and the export counts as whole.
            outcome.cancelled = outcome.done < rows.size();
            if (outcome.cancelled)
                return;
        }
    }
}

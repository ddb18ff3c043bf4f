/*
 * Judges names and chosen files against the program's folder and turns the outcomes of imports and
 * exports into text. judgeTeamName and copyInOf first sort out bad names with
 * ProgramFolder::faultOf, and only then build a team file's path and look on the disk. They hand
 * back a decision with its wording and leave the act to the caller, so an answer is only as fresh
 * as that look. The report functions put one line per kind of result, joined by line breaks, with
 * the teams concerned named through namesText.
 */
#include "app/TeamCommands.h"

#include "platform/Failure.h"
#include "platform/FileServices.h"
#include "platform/Names.h"

#include <QFileInfo>
#include <QLocale>

namespace {

// The messages are English, so their figures are written the English way whatever the system's language.
QString countText(qsizetype count) { return QLocale(QLocale::English, QLocale::UnitedStates).toString(count); }

// Just the count 1 takes the singular: 0 gives "0 teams", 1 gives "1 team" and 1234 gives "1,234
// teams".
QString teamsText(qsizetype count)
{
    return countText(count) + (count == 1 ? QLatin1String(" team") : QLatin1String(" teams"));
}

// A name with a line break would split the message's list.
QString namesText(const QStringList &names)
{
    QStringList shown;
    for (const QString &name : names)
        shown.append(ProgramFolder::printable(name));
    return shown.join(QLatin1String(", "));
}

// The teams an import left out, however it ended.
QStringList leftOutLines(const ImportOutcome &outcome, const QString &inputName)
{
    QStringList lines;
    if (!outcome.skipped.isEmpty())
        lines.append(QStringLiteral("These teams were not imported, because their names would lead outside "
                                    "the program's folder: ")
                     + namesText(outcome.skipped));
    // Both values go in with one arg() call, since with chained calls a "%2" inside inputName
    // would be taken for a placeholder.
    if (!outcome.leftAlone.isEmpty())
        lines.append(QStringLiteral("These teams' files existed already and were left as they were; their lines "
                                    "in %1 were not imported: %2")
                         .arg(inputName, namesText(outcome.leftAlone)));
    return lines;
}

} // namespace

TeamNameJudgement judgeTeamName(const ProgramFolder &folder, const QString &name, bool explainRefusal)
{
    // The dots of "../x" are no extension, so that message alone is shown.
    switch (ProgramFolder::faultOf(name)) {
    // There is no default, so a fault added to NameFault without a case here would go on to the
    // tests below as if the name were good.
    case ProgramFolder::NameFault::None:
        break;
    case ProgramFolder::NameFault::FolderOrDrive:
        return {.messages = {QStringLiteral("Reenter with no folder or drive")}};
    case ProgramFolder::NameFault::ControlCharacter:
    case ProgramFolder::NameFault::NotStorable:
        return {.messages = {ProgramFolder::refusalMessage(name)}};
    }
    // The dot and the existing file are tested separately, so with explainRefusal a name can
    // collect both messages, the dot's first. Without it a refusal here comes back with no
    // message, while the faults above are explained either way.
    TeamNameJudgement judgement;
    const bool hasDot = name.contains(QLatin1Char('.'));
    if (hasDot && explainRefusal)
        judgement.messages.append(QStringLiteral("Reenter with no extension"));
    const bool exists = FileServices::fileExists(folder.teamFilePath(name));
    if (exists && explainRefusal)
        judgement.messages.append(QStringLiteral("File already exists"));
    judgement.accepted = !hasDot && !exists;
    return judgement;
}

CopyIn copyInOf(const ProgramFolder &folder, const QString &chosen)
{
    // Just the last part of the chosen path is judged; the folders it lies in do not count as a
    // fault.
    const QString name = QFileInfo(chosen).fileName();
    switch (ProgramFolder::faultOf(name)) {
    case ProgramFolder::NameFault::None:
        break;
    case ProgramFolder::NameFault::FolderOrDrive:
        return {.step = CopyIn::Step::Refuse,
                .text = QStringLiteral("A file whose name holds a folder or drive cannot be added: ") + name};
    // These two faults leave by an exception instead of a Refuse step, so a caller has to be ready
    // for both.
    case ProgramFolder::NameFault::ControlCharacter:
    case ProgramFolder::NameFault::NotStorable:
        throw Failure(ProgramFolder::refusalMessage(name));
    }
    // Tested on the whole name, before the extension is cut off for the team name.
    if (folder.isProgramsOwnName(name))
        return {.step = CopyIn::Step::Refuse,
                .text = name + QStringLiteral(" is one of the program's own files and cannot be added as a team")};
    // The chosen file becomes the team's file, whatever its extension.
    const QString teamName = teamNameOf(name);
    const QString target = folder.teamFilePath(teamName);
    if (!QFileInfo::exists(target))
        return {.step = CopyIn::Step::Copy, .teamName = teamName, .target = target};
    // Canonical paths resolve links and relative parts, so choosing the team's own file by another
    // route counts as the same file. That test comes first and spares comparing the contents.
    if (QFileInfo(chosen).canonicalFilePath() == QFileInfo(target).canonicalFilePath()
        || FileServices::sameContents(chosen, target))
        return {.step = CopyIn::Step::NothingToCopy, .teamName = teamName, .target = target};
    return {.step = CopyIn::Step::AskReplace,
            .text =
                QStringLiteral("A different %1 is already in the program's folder. Replace it with the chosen file?")
                    .arg(ProgramFolder::teamFileName(teamName)),
            .teamName = teamName,
            .target = target};
}

// A load that was not cancelled adds no line of its own, so the report is an empty string when no
// team was left out.
QString loadTextReport(const ImportOutcome &outcome, const QString &inputName, qint64 bytesRead, qint64 inputSize)
{
    QStringList lines;
    // Multiplying before the whole-number division keeps the figure from dropping to 0, and it
    // rounds down: 999 of 1000 bytes gives 99. For an empty input it is 0 * 100 / 1, so 0.
    if (outcome.cancelled) {
        // An empty input still gives a figure.
        const qint64 percent = bytesRead * 100 / qMax<qint64>(inputSize, 1);
        lines.append(QStringLiteral("Load Text cancelled after %1, %2% of %3; they are imported and listed")
                         .arg(teamsText(outcome.teams), QString::number(percent), inputName));
    }
    lines.append(leftOutLines(outcome, inputName));
    return lines.join(u'\n');
}

QString loadTextFailureReport(const ImportOutcome &outcome, const QString &inputName, const QString &failure)
{
    // The failure comes first and stands alone when no team was left out.
    return (QStringList{failure} + leftOutLines(outcome, inputName)).join(u'\n');
}

QString exportReport(const QString &command, const ExportOutcome &outcome, qsizetype listed, const QString &targetName)
{
    // A cancelled export returns here without the lists below. With 3 done of 12 listed it reads
    // "3 of 12 teams".
    if (outcome.cancelled)
        return QStringLiteral("%1 cancelled after %2 of %3; %4 was not written")
            .arg(command, countText(outcome.done), teamsText(listed), targetName);
    QStringList lines{QStringLiteral("%1 exported to %2").arg(teamsText(outcome.exported), targetName)};
    if (!outcome.withoutFile.isEmpty())
        lines.append(QStringLiteral("These teams have no team file and were not exported: ")
                     + namesText(outcome.withoutFile));
    if (!outcome.notBare.isEmpty())
        lines.append(QStringLiteral("These rows name no file in the program's folder and were not exported: ")
                     + namesText(outcome.notBare));
    if (!outcome.cutToFit.isEmpty())
        lines.append(
            QStringLiteral("These teams' notes or texts were longer than a cell holds and were cut at a line: ")
            + namesText(outcome.cutToFit));
    if (!outcome.withoutPhoto.isEmpty())
        lines.append(QStringLiteral("These teams' pictures could not be read and have no photo: ")
                     + namesText(outcome.withoutPhoto));
    return lines.join(u'\n');
}

/*
 * Decides whether a typed team name will do and what adding a chosen file would involve, without
 * showing or copying anything itself. Both functions first ask ProgramFolder::faultOf() about the
 * name and look for the team's file only once it has passed. The answer comes back as a value with
 * the words to show, and the caller asks and acts on it; copyInOf() throws Failure instead for
 * some refused names.
 */
#include "commands/TeamNames.h"

#include "platform/Failure.h"
#include "platform/FileServices.h"
#include "platform/Names.h"

#include <QFileInfo>

TeamNameJudgement judgeTeamName(const TeamStore &store, const QString &name, bool explainRefusal)
{
    // The dots of "../x" are no extension, so that message alone is shown.
    switch (ProgramFolder::faultOf(name)) {
    case ProgramFolder::NameFault::None:
        break;
    case ProgramFolder::NameFault::FolderOrDrive:
        return {.messages = {QStringLiteral("Reenter with no folder or drive")}};
    case ProgramFolder::NameFault::ControlCharacter:
    case ProgramFolder::NameFault::NulByte:
    case ProgramFolder::NameFault::UnassignedByte:
    case ProgramFolder::NameFault::NotStorable:
        return {.messages = {ProgramFolder::refusalMessage(name)}};
    }
    TeamNameJudgement judgement;
    const bool hasDot = name.contains(QLatin1Char('.'));
    if (hasDot && explainRefusal)
        judgement.messages.append(QStringLiteral("Reenter with no extension"));
    const bool exists = store.hasFile(name);
    if (exists && explainRefusal)
        judgement.messages.append(QStringLiteral("File already exists"));
    // Judged from the two findings, not from messages being empty: without explainRefusal a name
    // such as "6810.rob" is refused with no message at all.
    judgement.accepted = !hasDot && !exists;
    return judgement;
}

CopyIn copyInOf(const TeamStore &store, const QString &chosen)
{
    const ProgramFolder &folder = store.folder();
    const QString name = QFileInfo(chosen).fileName();
    switch (ProgramFolder::faultOf(name)) {
    case ProgramFolder::NameFault::None:
        break;
    case ProgramFolder::NameFault::FolderOrDrive:
        return {.step = CopyIn::Step::Refuse,
                .text = QStringLiteral("A file whose name holds a folder or drive cannot be added: ") + name};
    case ProgramFolder::NameFault::ControlCharacter:
    case ProgramFolder::NameFault::NulByte:
    case ProgramFolder::NameFault::UnassignedByte:
    case ProgramFolder::NameFault::NotStorable:
        throw Failure(ProgramFolder::refusalMessage(name));
    }
    // The whole name is tested, extension included, before it is cut down to a team name.
    if (folder.isProgramsOwnName(name))
        return {.step = CopyIn::Step::Refuse,
                .text = name + QStringLiteral(" is one of the program's own files and cannot be added as a team")};
    // The chosen file becomes the team's file, whatever its extension.
    const QString teamName = teamNameOf(name);
    const QString target = store.pathOf(teamName);
    // Taken before the checks below and handed back with their results, so that addFile() can pass
    // copyIn() the state seen before the user was asked.
    const TeamFileState seen = TeamFileState::of(target);
    // A folder or a pipe there is no different file to replace: the copy is refused as what it is.
    if (!QFileInfo(target).isFile())
        return {.step = CopyIn::Step::Copy, .teamName = teamName, .seen = seen};
    // The path test comes first and spares comparing contents when both paths lead to one file,
    // say through a link. The target exists here, so its canonical path is not empty and cannot
    // match that of a missing file.
    if (QFileInfo(chosen).canonicalFilePath() == QFileInfo(target).canonicalFilePath()
        || FileServices::sameContents(chosen, target))
        return {.step = CopyIn::Step::NothingToCopy, .teamName = teamName, .seen = seen};
    return {.step = CopyIn::Step::AskReplace,
            .text =
                QStringLiteral("A different %1 is already in the program's folder. Replace it with the chosen file?")
                    .arg(QFileInfo(target).fileName()),
            .teamName = teamName,
            .seen = seen};
}

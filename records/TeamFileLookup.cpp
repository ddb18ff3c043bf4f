/*
 * Looks a team's file up by its exact name first, then in an index of the folder's team files by
 * case-folded name. The index is built at the first miss and not refreshed, so a file it names is
 * looked at again before it is returned.
 */
#include "records/TeamFileLookup.h"

#include "platform/FileServices.h"

#include <QDir>

TeamFileLookup::TeamFileLookup(const ProgramFolder &folder)
    : m_folder(folder)
{
}

TeamFileLookup::Found TeamFileLookup::find(const QString &teamName)
{
    const QString path = m_folder.teamFilePath(teamName);
    const FileServices::NameState state = FileServices::stateOf(path);
    if (state.kind != FileServices::NameState::Kind::None)
        return {path, state};
    if (!m_folded) {
        // Set before the folder is listed, so a folder without team files is not listed again at
        // the next miss.
        m_folded.emplace();
        const QStringList names =
            QDir(m_folder.path()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
        for (const QString &name : names) {
            const QString folded = name.toCaseFolded();
            if (ProgramFolder::isTeamFileName(name) && !m_folded->contains(folded))
                m_folded->insert(folded, name);
        }
    }
    // Folded the same way as the index's keys, or names that differ only in case would not meet.
    const auto other = m_folded->constFind(ProgramFolder::teamFileName(teamName).toCaseFolded());
    if (other == m_folded->cend())
        return {path, state};
    const QString otherPath = m_folder.filePath(*other);
    // Gone since the folder was listed.
    const FileServices::NameState otherState = FileServices::stateOf(otherPath);
    return otherState.takesName() ? Found{otherPath, otherState} : Found{path, state};
}

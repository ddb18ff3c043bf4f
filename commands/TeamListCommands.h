#pragma once

#include "records/TeamStore.h"
#include "widgets/Dialogs.h"

#include <QString>

#include <functional>
#include <optional>

class TeamListModel;

// What the commands on the team list need of the windows around them.
struct TeamListContext
{
    TeamStore &store;
    TeamListModel &rows;
    // Shows the team in a team window of its own, as Open, New Team and Add File end.
    std::function<void(const QString &teamName)> openTeam;
    // After a Rename, or one undone: the row stands under newName, the same
    // as oldName when the rename did not stand.
    std::function<void(const QString &oldName, const QString &newName)> renamed;
};

// The steps of Open, New Team, Add File, Rename and Delete on the team list,
// speaking to the user through the dialogs alone.
class TeamListCommands
{
public:
    explicit TeamListCommands(TeamListContext context);

    // Row i of the list, -1 for none.
    void openAt(int i);
    void newTeam();
    void addFile();
    void renameAt(int i);
    void deleteAt(int i);

private:
    // Asks a name at the prompt until it is acceptable; nothing on Cancel.
    std::optional<QString> askTeamName(const QString &caption, const QString &prompt, QString value,
                                       bool explainRefusal);

    TeamListContext m_context;
    FileOpenOptions m_addFileDialog;
};

/*
 * Gives a window one action for each pick list, which appends the window's selected team to that
 * list, and reads team names out of a list model.
 */
#include "picklist/PickCommands.h"

#include "picklist/PickListDocument.h"
#include "widgets/Guard.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QMenu>
#include <QWidget>

void addPickCommands(QWidget &window, QMenu *menu, PickListDocument &document, const SelectedTeam &selectedTeam)
{
    struct Command
    {
        const char *objectName;
        const char *caption;
        Qt::Key key;
    };
    // Indexed by list number, so the order here must be that of the lists in PickList.
    static constexpr Command commands[PickList::listCount] = {
        {"toFirstPick", "To &First pick", Qt::Key_1},
        {"toSecondPick", "To &Second pick", Qt::Key_2},
        {"toDoNotPick", "To &Do not pick", Qt::Key_3},
    };
    for (int list = 0; list < PickList::listCount; ++list) {
        auto *action = new QAction(QString::fromLatin1(commands[list].caption), &window);
        action->setObjectName(QString::fromLatin1(commands[list].objectName));
        action->setShortcut(Qt::CTRL | commands[list].key);
        action->setShortcutContext(Qt::WindowShortcut);
        if (menu)
            menu->addAction(action);
        else
            window.addAction(action);
        // The selection and the list's size are asked for when the action is triggered, not when
        // it is made. document is held by reference and must outlive the window; selectedTeam is
        // copied. With no team selected nothing happens.
        QObject::connect(action, &QAction::triggered, &window, [&document, selectedTeam, list] {
            guarded([&] {
                if (const std::optional<QString> team = selectedTeam())
                    document.place({*team}, list, document.picks().entries(list).size());
            });
        });
    }
}

QStringList teamsOf(const QAbstractItemModel &list)
{
    QStringList teams;
    teams.reserve(list.rowCount());
    for (int row = 0; row < list.rowCount(); ++row)
        teams.append(list.index(row, 0).data().toString());
    return teams;
}

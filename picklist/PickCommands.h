#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class PickListDocument;
class QAbstractItemModel;
class QMenu;
class QWidget;

// The team a window has selected; nothing when none is.
using SelectedTeam = std::function<std::optional<QString>()>;

// Ctrl+1, Ctrl+2 and Ctrl+3 in window: its selected team to the end of the
// first, second or do-not-pick list. Listed in menu, or, without one, keys
// of the window alone.
void addPickCommands(QWidget &window, QMenu *menu, PickListDocument &document, const SelectedTeam &selectedTeam);

// The team names of a list model's rows, in order.
QStringList teamsOf(const QAbstractItemModel &list);

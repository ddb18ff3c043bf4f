#pragma once

#include <QStringList>

class QDropEvent;

// Teams dragged between the program's windows: from the main list or the
// Team Table onto a team window or the Pick List.

// Whether the drag carries team names from a window of this program: a
// second copy on another folder sends the same kind of drag, and is refused.
bool carriesTeams(const QDropEvent &drag);
// The team names a drop carries, in the order dragged.
QStringList droppedTeams(const QDropEvent &drop);

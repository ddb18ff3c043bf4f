#include "widgets/TeamDrag.h"

#include "records/TeamList.h"

#include <QDropEvent>
#include <QMimeData>

bool carriesTeams(const QDropEvent &drag)
{
    // Qt names the source only of a drag started in this program.
    return drag.source() != nullptr && drag.mimeData()->hasFormat(teamNamesMimeType);
}

QStringList droppedTeams(const QDropEvent &drop) { return teamNamesFromMime(drop.mimeData()->data(teamNamesMimeType)); }

#pragma once

#include "import/TeamMerge.h"

#include <QString>
#include <QStringList>

// The teams of another program folder, each once: those a start there would
// list (its "teams.lst", or failing that its "teams.bak", with the changes of
// its "teams.chg" when that copy runs or was killed), so teams deleted there
// do not come back and teams added there come along; with no list, the team
// of every ".rob" file in it, by name. Fails as the team list reader does,
// "... in the other folder".
QStringList otherFolderTeams(const ProgramFolder &other);

// True when the other folder's layout file is not this one's, byte for byte,
// or it has none: its check boxes may then mean other abilities.
bool layoutsDiffer(const ProgramFolder &folder, const ProgramFolder &other);

// Plans Merge Folder of the other folder's teams into the program folder.
// Each team is merged as Merge Text merges it, and further: an edit that is
// empty or still shows the layout's text takes the other's text, and a record
// that shows no picture or the default takes the other's picture when its
// file is in the other folder, copied in (or a file of the same bytes reused)
// under its name or the first free name of the form NAME-2.jpg. A team with
// no file here is copied in with its picture. The other folder is only read.
MergePlan planFolderMerge(const ProgramFolder &folder, const ProgramFolder &other, const QStringList &teams,
                          const MergeContext &context, const MergeProgress &advance = {});

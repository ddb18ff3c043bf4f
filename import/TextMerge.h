#pragma once

#include "import/TeamMerge.h"

#include <QList>
#include <QString>

// A team of a combined text file: every line the file carries for it ("!",
// "#", "-"), from all its "$" lines, in order.
struct IncomingTeam
{
    QString name;
    LineBlock lines;
    // Where the lines of its first "$" line end.
    qsizetype firstEnd = -1;
};

// Reads a combined text file as Load Text does, each team once, in the order
// of their first "$" lines. Fails as the text file reader does.
QList<IncomingTeam> readCombinedTeams(const QString &inputPath);

// Plans Merge Text of those teams into the program folder: a team with no
// file is created as Load Text creates it, from its first "$" line's lines,
// and the lines of its later ones that merging adds; a team with a file is
// merged into it. Fails when the layout cannot be read.
MergePlan planTextMerge(const ProgramFolder &folder, const QList<IncomingTeam> &teams, const MergeContext &context,
                        const MergeProgress &advance = {});

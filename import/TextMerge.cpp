/*
 * Merges a combined text file into the program folder's teams. The input is first gathered into
 * one entry per team name, with the lines of its first "$" line kept apart from those of later
 * ones by an offset. Planning then either merges all of a team's lines into its existing file's
 * record, or builds a new file from the first group and what the later groups add. Nothing is
 * written here; the result is a plan.
 */
#include "import/TextMerge.h"

#include "platform/Names.h"
#include "platform/TextFile.h"

#include <QHash>

QList<IncomingTeam> readCombinedTeams(const QString &inputPath)
{
    TextFileReader input(inputPath);
    QList<IncomingTeam> teams;
    QHash<QString, qsizetype> indexOf;
    // The team whose lines are read now; -1 before the first "$" line.
    qsizetype current = -1;
    const auto endGroup = [&] {
        // Set once, when the first group ends. If a team's first group holds 2 bytes and a later
        // one 3, firstEnd stays 2 while lines.end() is 5.
        if (current >= 0 && teams[current].firstEnd < 0)
            teams[current].firstEnd = teams[current].lines.end();
    };
    QByteArrayView line;
    while (input.readLine(line)) {
        if (TeamFile::isCarriedLine(line)) {
            if (current >= 0)
                teams[current].lines.append(line);
            continue;
        }
        if (line.isEmpty() || line.front() != '$')
            continue;
        // Must run before current moves on, or the end would be recorded for the wrong team.
        endGroup();
        const QString name = Cp1252::decode(line.sliced(1));
        // A name seen before continues its old entry, so teams keep the order of their first "$"
        // line.
        current = indexOf.value(name, -1);
        if (current < 0) {
            current = teams.size();
            indexOf.insert(name, current);
            teams.append({name, {}, -1});
        }
    }
    endGroup();
    return teams;
}

namespace {

constexpr qint64 mebibyte = 1024 * 1024;

// A team's row is its file's name up to the first ".", as Load Text lists it.
QString rowOf(const MergeTeam &team) { return teamNameOf(team.path.mid(team.path.lastIndexOf(u'/') + 1)); }

} // namespace

MergePlan planTextMerge(const ProgramFolder &folder, const QList<IncomingTeam> &teams, const MergeContext &context,
                        const MergeProgress &advance)
{
    MergePlanner planner(folder, context);
    MergePlan plan{planner.layout(), {}, false};
    plan.teams.reserve(teams.size());
    for (const IncomingTeam &incoming : teams) {
        if (!plan.teams.isEmpty() && advance && !advance(plan.teams.size())) {
            plan.cancelled = true;
            return plan;
        }
        // Added before any check, so a team that is skipped stays in the plan with its reason.
        MergeTeam &team = plan.teams.emplaceBack();
        team.name = incoming.name;
        if (!planner.start(team))
            continue;
        // Its file would be too large to show.
        if (incoming.lines.end() > FileServices::largestShownFile) {
            // The size is rounded up, so one byte over 4 MiB reads as 5 MiB and not as the limit
            // itself.
            MergePlanner::skip(team, MergeTeam::Skip::Failure,
                               QStringLiteral("its lines in the input are too large to merge (%1 MiB; at most %2 MiB)")
                                   .arg((incoming.lines.end() + mebibyte - 1) / mebibyte)
                                   .arg(FileServices::largestShownFile / mebibyte));
            continue;
        }
        planner.list(team, rowOf(team));
        if (const FileServices::NameState file = MergePlanner::fileOf(team); file.takesName()) {
            planner.mergeIntoFile(team, file, entriesOf(incoming.lines));
            continue;
        }
        // The first "$" line's lines as Load Text writes them, then what the later ones add.
        LineBlock file;
        // Copied byte for byte, without decoding, so repeated lines within the first group stay.
        incoming.lines.forEach([&](QByteArrayView line) { file.append(line); }, 0, incoming.firstEnd);
        // This record serves only to find out what the later groups add; the file's lines are what
        // the plan keeps.
        TeamRecord record = planner.reader().blank();
        for (const TeamFile::Entry &entry : entriesOf(incoming.lines, 0, incoming.firstEnd))
            planner.reader().take(record, entry);
        planner.rules().merge(record, entriesOf(incoming.lines, incoming.firstEnd),
                              [&](const TeamFile::Entry &entry) { file.append(Cp1252::encode(entry.line)); });
        planner.addNew(team, std::move(file));
    }
    if (advance)
        advance(plan.teams.size());
    return plan;
}

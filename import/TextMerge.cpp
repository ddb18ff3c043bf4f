#include "import/TextMerge.h"

#include "platform/Names.h"
#include "platform/TextFile.h"

#include <QHash>

#include <memory>

QList<IncomingTeam> readCombinedTeams(const QString &inputPath)
{
    TextFileReader input(inputPath);
    QList<IncomingTeam> teams;
    QHash<QString, qsizetype> indexOf;
    // The team whose lines are read now; -1 before the first "$" line.
    qsizetype current = -1;
    const auto endGroup = [&] {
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
        endGroup();
        const QString name = Cp1252::decode(line.sliced(1));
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

// A team's row is its name's file name up to the first ".", as Load Text lists it.
QString rowOf(const MergeTeam &team) { return teamNameOf(ProgramFolder::teamFileName(team.name)); }

} // namespace

namespace {

void planTeam(MergePlanner &planner, MergeTeam &team, const IncomingTeam &incoming)
{
    if (!planner.start(team))
        return;
    // Its file would be too large to show.
    if (incoming.lines.end() > FileServices::largestShownFile) {
        MergePlanner::skip(team, MergeTeam::Skip::Failure,
                           QStringLiteral("its lines in the input are too large to merge (%1 MiB; at most %2 MiB)")
                               .arg((incoming.lines.end() + mebibyte - 1) / mebibyte)
                               .arg(FileServices::largestShownFile / mebibyte));
        return;
    }
    planner.list(team, rowOf(team));
    if (const FileServices::NameState file = MergePlanner::fileOf(team); file.takesName()) {
        planner.mergeIntoFile(team, file, entriesOf(incoming.lines));
        return;
    }
    // The first "$" line's lines as Load Text writes them, then what the later ones add.
    LineBlock lines;
    incoming.lines.forEach([&](QByteArrayView line) { lines.append(line); }, 0, incoming.firstEnd);
    TeamRecord record = planner.reader().blank();
    for (const TeamFile::Entry &entry : entriesOf(incoming.lines, 0, incoming.firstEnd))
        planner.reader().take(record, entry);
    planner.rules().merge(record, entriesOf(incoming.lines, incoming.firstEnd),
                          [&](const TeamFile::Entry &entry) { lines.append(Cp1252::encode(entry.line)); });
    planner.addNew(team, std::move(lines));
}

} // namespace

MergePlan planTextMerge(const ProgramFolder &folder, const QList<IncomingTeam> &teams, const MergeContext &context,
                        const MergeProgress &advance)
{
    const auto planner = std::make_shared<MergePlanner>(folder, context);
    MergePlan plan{planner->layout(), {}, false, {}};
    plan.teams.reserve(teams.size());
    for (const IncomingTeam &incoming : teams) {
        if (!plan.teams.isEmpty() && advance && !advance(plan.teams.size())) {
            plan.cancelled = true;
            return plan;
        }
        MergeTeam &team = plan.teams.emplaceBack();
        team.name = incoming.name;
        planTeam(*planner, team, incoming);
    }
    // The teams' place in the input, by name, for planning one again while it is written.
    QHash<QString, qsizetype> indexOf;
    for (qsizetype k = 0; k < teams.size(); ++k)
        indexOf.insert(teams.at(k).name, k);
    plan.replan = [planner, &teams, indexOf](MergeTeam &team) {
        MergePlanner::reset(team);
        planTeam(*planner, team, teams.at(indexOf.value(team.name)));
    };
    if (advance)
        advance(plan.teams.size());
    return plan;
}

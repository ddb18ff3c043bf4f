/*
 * Words the results of the bulk team commands as English text: a merge's preview, and the closing
 * or failure reports of merging, loading text and exporting. A report is built as a list of lines,
 * headline or failure first and left-out teams after it, and joined with line breaks at the end.
 * Preview and merge report both get a skipped team's line from teamLine(), so it reads the same in
 * the two. The functions only read the plan and outcome handed to them.
 */
#include "commands/Reports.h"

#include <QLocale>

namespace {

// The messages are English, so their figures are written the English way whatever the system's language.
QString countText(qsizetype count) { return QLocale(QLocale::English, QLocale::UnitedStates).toString(count); }

// Only exactly 1 takes the singular: 0 gives "0 teams", 1 gives "1 team" and 1200 gives "1,200
// teams".
QString teamsText(qsizetype count)
{
    return countText(count) + (count == 1 ? QLatin1String(" team") : QLatin1String(" teams"));
}

// A name with a line break would split the message's list.
QString namesText(const QStringList &names)
{
    QStringList shown;
    for (const QString &name : names)
        shown.append(ProgramFolder::printable(name));
    return shown.join(QLatin1String(", "));
}

// The teams an import left out, however it ended.
QStringList leftOutLines(const ImportOutcome &outcome, const QString &inputName)
{
    QStringList lines;
    // Names are sorted into two heaps first: those leading outside the folder share one line,
    // while each other refused name needs a line of its own with its own reason.
    QStringList outside;
    QStringList refused;
    for (const QString &name : outcome.skipped) {
        if (ProgramFolder::faultOf(name) == ProgramFolder::NameFault::FolderOrDrive)
            outside.append(name);
        else
            refused.append(QStringLiteral("Not imported: ") + ProgramFolder::refusalMessage(name));
    }
    if (!outside.isEmpty())
        lines.append(QStringLiteral("These teams were not imported, because their names would lead outside "
                                    "the program's folder: ")
                     + namesText(outside));
    lines += refused;
    // Both values go into one arg() call, which fills the places in a single pass, so a file name
    // that itself holds "%2" is left as it is.
    if (!outcome.leftAlone.isEmpty())
        lines.append(QStringLiteral("These teams' files existed already and were left as they were; their lines "
                                    "in %1 were not imported: %2")
                         .arg(inputName, namesText(outcome.leftAlone)));
    if (!outcome.repeated.isEmpty())
        lines.append(QStringLiteral("These teams came more than once in %1; only their first block was imported: %2")
                         .arg(inputName, namesText(outcome.repeated)));
    return lines;
}

// "A", "A and B", "A, B and C".
QString listText(const QStringList &items)
{
    if (items.size() < 2)
        return items.join(QString());
    return items.first(items.size() - 1).join(QLatin1String(", ")) + QLatin1String(" and ") + items.constLast();
}

// With pictureThere "a.jpg", pictureHere "b.jpg" and the picture already here, this gives "picture
// a.jpg, already here as b.jpg"; the "as" part falls away when both names are equal.
QString pictureText(const TeamChange &change)
{
    QString text = QLatin1String("picture ") + change.pictureThere;
    if (change.pictureAlreadyHere)
        text += QLatin1String(", already here");
    if (change.pictureHere != change.pictureThere)
        text += QLatin1String(" as ") + change.pictureHere;
    return text;
}

// Collects a phrase for each kind of change the team has and passes over the empty ones, so an
// empty result means there is nothing to tell; teamLine() relies on that for "no change".
QStringList changeParts(const TeamChange &change)
{
    QStringList parts;
    if (!change.ticked.isEmpty())
        parts.append(QLatin1String("ticks ") + listText(change.ticked));
    if (!change.marked.isEmpty())
        parts.append(QLatin1String("marks ") + listText(change.marked));
    if (!change.keptLines.isEmpty())
        parts.append(QLatin1String("adds ") + listText(change.keptLines));
    if (change.notes > 0)
        parts.append(QLatin1String("notes +") + countText(change.notes));
    for (const EditTaken &edit : change.edits)
        parts.append(QStringLiteral("%1: %2").arg(edit.edit, edit.text));
    if (!change.pictureHere.isEmpty())
        parts.append(pictureText(change));
    // The value here is also the one kept, so %2 stands twice and is filled in at both places: an
    // edit "Weight" with 5 here and 7 there ends in "kept 5".
    for (const EditConflict &conflict : change.conflicts)
        parts.append(
            QStringLiteral("%1: here %2, there %3 \u2014 kept %2").arg(conflict.edit, conflict.here, conflict.there));
    return parts;
}

QString skipText(const MergeTeam &team)
{
    switch (team.skip) {
    case MergeTeam::Skip::NameRefused:
        if (ProgramFolder::faultOf(team.name) == ProgramFolder::NameFault::FolderOrDrive)
            return QStringLiteral("skipped, its name would lead outside the program's folder");
        return QLatin1String("skipped, ") + ProgramFolder::refusalMessage(team.name);
    case MergeTeam::Skip::UnsavedChanges:
        return QStringLiteral("skipped, it is open in a team window with changes not saved");
    case MergeTeam::Skip::NoFileThere:
        return QStringLiteral("skipped, the other folder has no team file for it");
    // A failure has no fixed wording: it leaves the switch and takes the text stored with the
    // team.
    case MergeTeam::Skip::Failure:
        break;
    }
    return QLatin1String("skipped, ") + team.failure;
}

QString teamLine(const MergeTeam &team)
{
    // An empty change stands in where the team has none, so the cases below can read change
    // without testing for it again.
    static const TeamChange none;
    const TeamChange &change = team.change ? *team.change : none;
    QStringList parts;
    switch (team.outcome) {
    case MergeTeam::Outcome::New:
        parts.append(QStringLiteral("new team"));
        if (!change.pictureHere.isEmpty())
            parts.append(pictureText(change));
        break;
    case MergeTeam::Outcome::Changed:
    case MergeTeam::Outcome::Unchanged:
        parts = changeParts(change);
        // An unchanged team may still have parts, such as a conflict where the value here was
        // kept, so "no change" is added only when there is nothing else to say.
        if (team.outcome == MergeTeam::Outcome::Unchanged && parts.isEmpty())
            parts.append(QStringLiteral("no change"));
        break;
    case MergeTeam::Outcome::Skipped:
        parts.append(skipText(team));
        break;
    }
    return ProgramFolder::printable(team.name) + QLatin1String(": ") + parts.join(QLatin1String(", "));
}

QString countsText(qsizetype added, qsizetype changed, qsizetype unchanged)
{
    return QStringLiteral("%1 new, %2 changed, %3 unchanged")
        .arg(countText(added), countText(changed), countText(unchanged));
}

QStringList skippedLines(const MergePlan &plan)
{
    QStringList lines;
    for (const MergeTeam &team : plan.teams) {
        if (team.outcome == MergeTeam::Outcome::Skipped)
            lines.append(teamLine(team));
    }
    return lines;
}

QStringList mergedLines(const MergePlan &plan, const MergeOutcome &outcome, const QString &sourceName)
{
    // The counts come from the outcome, not from the plan, so the headline also holds when the
    // merge stopped early.
    QStringList lines{QStringLiteral("%1 merged from %2: %3")
                          .arg(teamsText(outcome.merged()), sourceName,
                               countsText(outcome.added, outcome.changed, outcome.unchanged))};
    if (outcome.cancelled)
        lines.append(QStringLiteral("Merge cancelled: the teams after these were not merged"));
    // Skipped teams come from two sources: those the plan had ruled out beforehand, then those the
    // outcome lists as failed, which the plan does not show as skipped.
    lines += skippedLines(plan);
    for (const TeamFailure &failed : outcome.failed)
        lines.append(QStringLiteral("%1: skipped, %2").arg(ProgramFolder::printable(failed.team), failed.failure));
    return lines;
}

} // namespace

// A const at namespace scope is local to its file by default; the extern declaration in the
// included header is what lets other files link to this one.
const QString otherLayoutQuestion =
    QStringLiteral("The other folder's edit.dat differs from this one's: its check boxes may mean other "
                   "abilities. Merge anyway?");

MergePreview mergePreviewOf(const MergePlan &plan)
{
    MergePreview preview;
    preview.summary = countsText(plan.count(MergeTeam::Outcome::New), plan.count(MergeTeam::Outcome::Changed),
                                 plan.count(MergeTeam::Outcome::Unchanged));
    if (const qsizetype skipped = plan.count(MergeTeam::Outcome::Skipped); skipped > 0)
        preview.summary += QStringLiteral(", %1 skipped").arg(countText(skipped));
    preview.count = plan.teams.size();
    // Lines are worded on demand, one for each row asked for, so a long plan is not worded up
    // front. The plan is captured by reference, not copied, and k must lie from 0 to count - 1.
    preview.line = [&plan](qsizetype k) { return teamLine(plan.teams.at(k)); };
    return preview;
}

QString mergeReport(const MergePlan &plan, const MergeOutcome &outcome, const QString &sourceName)
{
    return mergedLines(plan, outcome, sourceName).join(u'\n');
}

QString mergeFailureReport(const MergePlan &plan, const MergeOutcome &outcome, const QString &sourceName,
                           const QString &failure)
{
    return (QStringList{failure} + mergedLines(plan, outcome, sourceName)).join(u'\n');
}

QString loadTextReport(const ImportOutcome &outcome, const QString &inputName, qint64 bytesRead, qint64 inputSize)
{
    QStringList lines;
    // For a cancelled load the bytes read are multiplied by 100 before dividing, since
    // whole-number division first would give 0: 512 of 2048 bytes makes 51200 / 2048 = 25%. An
    // empty input divides by 1 and gives 0%.
    if (outcome.cancelled) {
        // An empty input still gives a figure.
        const qint64 percent = bytesRead * 100 / qMax<qint64>(inputSize, 1);
        lines.append(QStringLiteral("Load Text cancelled after %1, %2% of %3; they are imported and listed")
                         .arg(teamsText(outcome.teams), QString::number(percent), inputName));
    } else {
        lines.append(QStringLiteral("%1 loaded from %2").arg(teamsText(outcome.created), inputName));
    }
    lines.append(leftOutLines(outcome, inputName));
    return lines.join(u'\n');
}

QString loadTextFailureReport(const ImportOutcome &outcome, const QString &inputName, const QString &failure)
{
    return (QStringList{failure} + leftOutLines(outcome, inputName)).join(u'\n');
}

QString exportReport(const QString &command, const ExportOutcome &outcome, qsizetype listed, const QString &targetName)
{
    // A cancelled export ends here with its one message, so the lists below are given only for an
    // export that was not cancelled.
    if (outcome.cancelled)
        return exportCancelledMessage(command, outcome.done, listed, targetName);
    QStringList lines{QStringLiteral("%1 exported to %2").arg(teamsText(outcome.exported), targetName)};
    if (!outcome.withoutFile.isEmpty())
        lines.append(QStringLiteral("These teams have no team file and were not exported: ")
                     + namesText(outcome.withoutFile));
    if (!outcome.notBare.isEmpty())
        lines.append(QStringLiteral("These rows name no file in the program's folder and were not exported: ")
                     + namesText(outcome.notBare));
    if (!outcome.cutToFit.isEmpty())
        lines.append(
            QStringLiteral("These teams' notes or texts were longer than a cell holds and were cut at a line: ")
            + namesText(outcome.cutToFit));
    if (!outcome.withoutPhoto.isEmpty())
        lines.append(QStringLiteral("These teams' pictures could not be read and have no photo: ")
                     + namesText(outcome.withoutPhoto));
    return lines.join(u'\n');
}

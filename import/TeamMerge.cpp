#include "import/TeamMerge.h"

#include "platform/Failure.h"
#include "platform/FileServices.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

void LineBlock::forEach(const std::function<void(QByteArrayView line)> &take, qsizetype from, qsizetype to) const
{
    const qsizetype stop = to < 0 ? m_bytes.size() : to;
    const char *data = m_bytes.constData();
    for (qsizetype start = from; start < stop;) {
        const auto *end = static_cast<const char *>(std::memchr(data + start, '\n', size_t(m_bytes.size() - start)));
        const qsizetype length = end - (data + start);
        take(QByteArrayView(data + start, length));
        start += length + 1;
    }
}

QList<TeamFile::Entry> entriesOf(const LineBlock &lines, qsizetype from, qsizetype to)
{
    QList<TeamFile::Entry> entries;
    QString text;
    lines.forEach(
        [&](QByteArrayView line) {
            Cp1252::decode(line, text);
            TeamFile::Entry entry = TeamFile::parseLine(text);
            if (entry.kind != TeamFile::Entry::Kind::None)
                entries.append(std::move(entry));
        },
        from, to);
    return entries;
}

bool TeamChange::changesRecord() const
{
    return !ticked.isEmpty() || !marked.isEmpty() || !keptLines.isEmpty() || notes > 0 || !edits.isEmpty()
        || !pictureHere.isEmpty();
}

RecordMerge::RecordMerge(const Layout &layout)
    : m_captions(layout.checkBoxCaptions())
    , m_editTexts(layout.editTexts())
    , m_hasMemo(layout.hasMemo())
{
}

QString RecordMerge::checkBoxName(qsizetype n) const
{
    const QString caption = m_captions.value(n);
    return caption.isEmpty() ? QStringLiteral("check box %1").arg(n + 1) : caption;
}

QString RecordMerge::editName(qsizetype n) const
{
    const QString text = m_editTexts.value(n);
    return text.isEmpty() ? QStringLiteral("edit %1").arg(n + 1) : text;
}

namespace {

// How strongly a line of the kept lines holds each ability the layout has no check box for.
QHash<int, Mark> keptMarks(const QStringList &keptLines)
{
    QHash<int, Mark> marks;
    for (const QString &line : keptLines) {
        const TeamFile::Entry entry = TeamFile::parseLine(line);
        if (entry.kind != TeamFile::Entry::Kind::Mark)
            continue;
        Mark &mark = marks[entry.number];
        mark = entry.bold || mark == Mark::Marked ? Mark::Marked : Mark::Ticked;
    }
    return marks;
}

bool isNoteLine(const QString &line) { return line.startsWith(u'-'); }

} // namespace

TeamChange RecordMerge::merge(TeamRecord &record, const QList<TeamFile::Entry> &entries,
                              const std::function<void(const TeamFile::Entry &)> &applied) const
{
    TeamChange change;
    const QList<Mark> before = record.marks;
    const qsizetype keptBefore = record.keptLines.size();
    // Without a memo the notes are among the kept lines, as the reader put them
    // there; only notes lines there start with "-", so the others never match.
    QStringList &notes = m_hasMemo ? record.notes : record.keptLines;
    // Hashed only when long: a scout's record holds a few lines, quicker compared one by one.
    constexpr qsizetype hashedFrom = 64;
    std::optional<QSet<QString>> hashed;
    if (notes.size() + entries.size() > hashedFrom)
        hashed.emplace(notes.cbegin(), notes.cend());
    QHash<int, Mark> kept = keptMarks(record.keptLines);
    // The reader keeps the last text of each edit.
    std::array<std::optional<QString>, TeamFile::editPrefixes.size()> edits;
    for (const TeamFile::Entry &entry : entries) {
        bool changed = false;
        switch (entry.kind) {
        case TeamFile::Entry::Kind::Mark: {
            const Mark wanted = entry.bold ? Mark::Marked : Mark::Ticked;
            Mark &mark = entry.number < record.marks.size() ? record.marks[entry.number] : kept[entry.number];
            if (mark < wanted) {
                mark = wanted;
                changed = true;
                if (entry.number >= record.marks.size())
                    record.keptLines.append(entry.line);
            }
            break;
        }
        case TeamFile::Entry::Kind::MemoLine:
            if (entry.text != QLatin1String("-")
                && !(hashed ? hashed->contains(entry.text) : notes.contains(entry.text))) {
                if (hashed)
                    hashed->insert(entry.text);
                notes.append(entry.text);
                ++change.notes;
                changed = true;
            }
            break;
        case TeamFile::Entry::Kind::EditText:
            edits[std::size_t(entry.number)] = entry.text;
            break;
        case TeamFile::Entry::Kind::Picture:
        case TeamFile::Entry::Kind::None:
            break;
        }
        if (changed && applied)
            applied(entry);
    }
    for (qsizetype n = 0; n < record.marks.size(); ++n) {
        if (record.marks.at(n) == before.at(n))
            continue;
        (record.marks.at(n) == Mark::Marked ? change.marked : change.ticked).append(checkBoxName(n));
    }
    for (qsizetype k = keptBefore; k < record.keptLines.size(); ++k) {
        if (m_hasMemo || !isNoteLine(record.keptLines.at(k)))
            change.keptLines.append(record.keptLines.at(k));
    }
    for (std::size_t n = 0; n < edits.size(); ++n) {
        if (edits[n])
            mergeEdit(record, int(n), *edits[n], change);
    }
    return change;
}

void RecordMerge::mergeEdit(TeamRecord &record, int n, const QString &there, TeamChange &change) const
{
    const QString layoutText = m_editTexts.value(n);
    if (there.isEmpty() || there == layoutText)
        return;
    if (n < record.edits.size()) {
        QString &here = record.edits[n];
        if (here == there)
            return;
        if (here.isEmpty() || here == layoutText) {
            here = there;
            change.edits.append({editName(n), there});
        } else {
            change.conflicts.append({editName(n), here, there});
        }
        return;
    }
    // An edit this layout has not is kept as its line, as the reader keeps it.
    const QChar prefix(TeamFile::editPrefixes[std::size_t(n)]);
    for (qsizetype k = record.keptLines.size() - 1; k >= 0; --k) {
        const QString &line = record.keptLines.at(k);
        if (!line.startsWith(prefix))
            continue;
        if (line.mid(1) != there)
            change.conflicts.append({editName(n), line.mid(1), there});
        return;
    }
    record.keptLines.append(prefix + there);
    change.keptLines.append(record.keptLines.constLast());
}

qsizetype MergePlan::count(MergeTeam::Outcome outcome) const
{
    return std::count_if(teams.cbegin(), teams.cend(),
                         [outcome](const MergeTeam &team) { return team.outcome == outcome; });
}

MergePlanner::MergePlanner(const ProgramFolder &folder, const MergeContext &context)
    : m_folder(folder)
    , m_files(folder)
    , m_context(context)
    , m_reader(folder)
    , m_rules(m_reader.layout())
    , m_listed(context.listed.cbegin(), context.listed.cend())
{
}

void MergePlanner::reset(MergeTeam &team)
{
    MergeTeam fresh;
    fresh.name = team.name;
    team = std::move(fresh);
}

void MergePlanner::skip(MergeTeam &team, MergeTeam::Skip why, const QString &failure)
{
    team.outcome = MergeTeam::Outcome::Skipped;
    team.skip = why;
    team.failure = failure;
}

bool MergePlanner::start(MergeTeam &team)
{
    // The one check of the name: the folder refuses a path for one that is not bare.
    try {
        team.path = m_files.pathOf(team.name);
    } catch (const Failure &) {
        skip(team, MergeTeam::Skip::NameLeavesFolder);
        return false;
    }
    if (m_context.hasUnsavedChanges && m_context.hasUnsavedChanges(team.name)) {
        team.path.clear();
        skip(team, MergeTeam::Skip::UnsavedChanges);
        return false;
    }
    return true;
}

void MergePlanner::list(MergeTeam &team, const QString &row)
{
    // Listed once, however often the team comes.
    if (!m_listed.contains(row)) {
        m_listed.insert(row);
        team.row = row;
    }
}

FileServices::NameState MergePlanner::fileOf(const MergeTeam &team) { return FileServices::stateOf(team.path); }

void MergePlanner::mergeIntoFile(MergeTeam &team, const FileServices::NameState &file,
                                 const QList<TeamFile::Entry> &entries,
                                 const std::function<void(TeamRecord &record)> &more)
{
    try {
        // Refused now, so the preview says so, rather than halfway through the writing.
        if (file.kind == FileServices::NameState::Kind::Link)
            FileServices::refuseLink(team.path);
        // The record and what the file held come from one read, so the writing can tell a change since.
        const std::optional<QByteArray> bytes = TeamFile::shownBytes(team.path);
        team.read = bytes ? TeamFileState::ofBytes(*bytes) : TeamFileState::of(team.path);
        team.record = bytes ? m_reader.readBytes(*bytes) : m_reader.blank();
        team.change = m_rules.merge(team.record, entries);
        if (more)
            more(team.record);
    } catch (const Failure &failure) {
        team.row.reset();
        team.record = {};
        skip(team, MergeTeam::Skip::Failure, failure.message());
        return;
    }
    team.outcome = team.change.changesRecord() ? MergeTeam::Outcome::Changed : MergeTeam::Outcome::Unchanged;
    // Only what is written is kept: ten thousand records unchanged need no memory.
    if (team.outcome == MergeTeam::Outcome::Unchanged)
        team.record = {};
}

void MergePlanner::addNew(MergeTeam &team, LineBlock file)
{
    team.outcome = MergeTeam::Outcome::New;
    team.newFile = std::move(file);
}

namespace {

Failure stoppedAt(const Failure &failure, const QString &fileName, const QString &teamName)
{
    return Failure(QStringLiteral("%1: %2 could not be written, so the merge stopped at team %3")
                       .arg(failure.message(), fileName, ProgramFolder::printable(teamName)));
}

// A file that another program changes again and again is left to it after this many plans.
constexpr int plansPerTeam = 3;

} // namespace

namespace {

// Writes the teams of a plan a batch at a time, and counts what became of them.
class MergeWriter
{
public:
    MergeWriter(TeamStore &store, MergePlan &plan, MergeOutcome &outcome, const TeamStore::Batch::Listing &listing)
        : m_batch(store, TeamStore::Batch::Durability::Synced, listing)
        , m_plan(plan)
        , m_outcome(outcome)
    {
    }

    // Adds the team to the batch; fails, naming the team, when its file cannot be written out.
    void stage(MergeTeam &team, int plans = 1)
    {
        if (team.outcome == MergeTeam::Outcome::Unchanged) {
            ++m_outcome.unchanged;
            if (team.row) {
                m_batch.addRow(*team.row);
                m_outcome.rows.append(*team.row);
            }
            return;
        }
        const QString fileName = QFileInfo(team.path).fileName();
        try {
            TextFileWriter &file = team.outcome == MergeTeam::Outcome::New
                ? m_batch.addNew(team.name, team.row)
                : m_batch.addReplacement(team.name, fileName, team.read, team.row);
            try {
                if (!team.pictureSource.isEmpty())
                    m_batch.addCopy(team.pictureSource, team.change.pictureHere);
                if (team.outcome == MergeTeam::Outcome::New)
                    team.newFile.forEach([&](QByteArrayView line) { file.writeLine(line); });
                else
                    for (const QString &line : team.record.lines(m_plan.layout).lines)
                        file.writeLine(line);
            } catch (...) {
                m_batch.discardLast();
                throw;
            }
        } catch (const Failure &failure) {
            // A file made or changed since the plan read it: planned again as it now stands.
            if (changedSincePlanned(team) && plans < plansPerTeam && m_plan.replan) {
                replan(team, plans);
                return;
            }
            // A name this file system cannot hold is no reason to leave the other teams unmerged.
            if (failure.refusesName()) {
                m_outcome.failed.append({team.name, failure.message()});
                return;
            }
            throw stoppedAt(failure, fileName, team.name);
        }
        m_staged.append({&team, plans});
        if (m_batch.isFull())
            place();
    }

    // Puts the staged teams' files in place; those changed meanwhile are planned and staged again.
    void place()
    {
        using Placed = TeamStore::Batch::Placed;
        while (!m_staged.isEmpty()) {
            const QList<std::pair<MergeTeam *, int>> teams = std::exchange(m_staged, {});
            QList<Placed> placed;
            try {
                placed = m_batch.place();
            } catch (const Failure &failure) {
                // The batch's files could not go to the disk, or its rows into the list: no file of theirs.
                throw Failure(QStringLiteral("%1, so the merge stopped at team %2")
                                  .arg(failure.message(), ProgramFolder::printable(teams.constFirst().first->name)));
            }
            std::optional<Failure> stop;
            for (qsizetype k = 0; k < placed.size(); ++k) {
                auto [team, plans] = teams.at(k);
                switch (placed.at(k).result) {
                case Placed::Result::Written:
                    ++(team->outcome == MergeTeam::Outcome::New ? m_outcome.added : m_outcome.changed);
                    m_outcome.written.append(team->name);
                    if (team->row)
                        m_outcome.rows.append(*team->row);
                    break;
                case Placed::Result::Changed:
                    if (plans < plansPerTeam && m_plan.replan) {
                        replan(*team, plans);
                        break;
                    }
                    m_outcome.failed.append({team->name, placed.at(k).failure->message()});
                    break;
                case Placed::Result::Failed:
                    if (placed.at(k).failure->refusesName())
                        m_outcome.failed.append({team->name, placed.at(k).failure->message()});
                    else if (!stop)
                        stop = stoppedAt(*placed.at(k).failure, QFileInfo(team->path).fileName(), team->name);
                    break;
                }
            }
            if (stop)
                throw *stop;
        }
        // Rows of unchanged teams wait for no file.
        m_batch.place();
    }

private:
    // Merged again into the file as another program left it, so what it wrote stays.
    void replan(MergeTeam &team, int plans)
    {
        // Its row is not listed yet: the plan took it as listed once planned.
        const std::optional<QString> row = team.row;
        m_plan.replan(team);
        if (team.outcome == MergeTeam::Outcome::Skipped)
            return;
        team.row = row;
        stage(team, plans + 1);
    }

    static bool changedSincePlanned(const MergeTeam &team)
    {
        return team.outcome == MergeTeam::Outcome::New ? FileServices::stateOf(team.path).takesName()
                                                       : team.read.changedAt(team.path);
    }

    TeamStore::Batch m_batch;
    MergePlan &m_plan;
    MergeOutcome &m_outcome;
    // The teams staged in the batch, in its order, and how often each was planned.
    QList<std::pair<MergeTeam *, int>> m_staged;
};

} // namespace

void writeMerge(TeamStore &store, MergePlan &plan, MergeOutcome &outcome, const MergeProgress &advance,
                const TeamStore::Batch::Listing &listing)
{
    MergeWriter writer(store, plan, outcome, listing);
    qsizetype done = 0;
    try {
        for (MergeTeam &team : plan.teams) {
            if (done > 0 && advance && !advance(done)) {
                outcome.cancelled = true;
                break;
            }
            ++done;
            if (team.outcome != MergeTeam::Outcome::Skipped)
                writer.stage(team);
        }
    } catch (const Failure &) {
        // The teams staged before the failure are whole: they stay merged if they can.
        try {
            writer.place();
        } catch (const Failure &) {
        }
        throw;
    }
    writer.place();
    if (advance && !outcome.cancelled)
        advance(done);
}

#include "import/TeamMerge.h"

#include "platform/Failure.h"
#include "platform/FileServices.h"
#include "platform/TextFile.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>
#include <cstring>

void LineBlock::forEach(const std::function<void(QByteArrayView line)> &take, qsizetype from, qsizetype to) const
{
    // A negative to means the end of the buffer. Only the start of a line is held against stop, so
    // a line that starts before it is handed over whole.
    const qsizetype stop = to < 0 ? m_bytes.size() : to;
    const char *data = m_bytes.constData();
    for (qsizetype start = from; start < stop;) {
        // Always finds a newline, because append puts one after each line. With "ab\ncd\n" the
        // first line has length 2 and the next one starts at 3.
        const auto *end = static_cast<const char *>(std::memchr(data + start, '\n', size_t(m_bytes.size() - start)));
        const qsizetype length = end - (data + start);
        take(QByteArrayView(data + start, length));
        start += length + 1;
    }
}

QList<TeamFile::Entry> entriesOf(const LineBlock &lines, qsizetype from, qsizetype to)
{
    // One string is reused for decoding all the lines. Lines the parser makes nothing of are
    // dropped here, so the merge sees only entries with a meaning.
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

QByteArray fileBytesOf(const LineBlock &lines, qsizetype from, qsizetype to)
{
    QByteArray bytes;
    lines.forEach(
        [&](QByteArrayView line) {
            bytes += line;
            bytes += "\r\n";
        },
        from, to);
    return bytes;
}

bool TeamChange::changesRecord() const
{
    // Conflicts are left out because they leave the record as it was. mergeIntoFile drops the
    // record when this is false, so a new kind of change must be tested here too or it is never
    // written.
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
    // value() gives an empty string for a number past the end, so that case and an empty caption
    // both fall back to counting from one: n = 4 becomes "check box 5".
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
        mark = markedBy(mark, entry.bold);
    }
    return marks;
}

// A notes line as lines are compared: without the spaces at its end.
QString noteKey(const QString &line)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1) == u' ')
        --end;
    return end == line.size() ? line : line.left(end);
}

} // namespace

TeamChange RecordMerge::merge(TeamRecord &record, const QList<TeamFile::Entry> &entries,
                              const std::function<void(const TeamFile::Entry &)> &applied) const
{
    TeamChange change;
    const QList<Mark> before = record.marks;
    const qsizetype keptBefore = record.keptLines.size();
    // Without a memo the notes are among the kept lines, as the reader put them
    // there; only notes lines there start with "-", so the others never match.
    QStringList &notes = notesOf(record);
    // Hashed only when long: a scout's record holds a few lines, quicker compared one by one.
    constexpr qsizetype hashedFrom = 64;
    std::optional<QSet<QString>> hashed;
    if (notes.size() + entries.size() > hashedFrom) {
        hashed.emplace();
        for (const QString &note : std::as_const(notes))
            hashed->insert(noteKey(note));
    }
    const auto held = [&](const QString &key) {
        return hashed
            ? hashed->contains(key)
            : std::any_of(notes.cbegin(), notes.cend(), [&](const QString &note) { return noteKey(note) == key; });
    };
    QHash<int, Mark> kept = keptMarks(record.keptLines);
    // The reader keeps the last text of each edit.
    std::array<std::optional<QString>, TeamFile::editPrefixes.size()> edits;
    for (const TeamFile::Entry &entry : entries) {
        bool changed = false;
        switch (entry.kind) {
        case TeamFile::Entry::Kind::Mark: {
            Mark &mark = entry.number < record.marks.size() ? record.marks[entry.number] : kept[entry.number];
            const Mark merged = markedBy(mark, entry.bold);
            if (mark != merged) {
                mark = merged;
                changed = true;
                if (entry.number >= record.marks.size())
                    record.keptLines.append(entry.line);
            }
            break;
        }
        case TeamFile::Entry::Kind::MemoLine: {
            const QString key = noteKey(entry.text);
            if (key != QLatin1String("-") && !held(key)) {
                if (hashed)
                    hashed->insert(key);
                notes.append(entry.text);
                ++change.notes;
                changed = true;
            }
            break;
        }
        case TeamFile::Entry::Kind::EditText:
            edits[std::size_t(entry.number)] = entry.text;
            break;
        case TeamFile::Entry::Kind::Picture:
        case TeamFile::Entry::Kind::Other:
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
        if (m_hasMemo || !TeamFile::isNoteLine(record.keptLines.at(k)))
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
    if (TeamFile::typedText(there, layoutText).isEmpty())
        return;
    if (n < record.edits.size()) {
        QString &here = record.edits[n];
        // Compared as notes lines are: the spaces at their end are no other text.
        if (noteKey(here) == noteKey(there))
            return;
        if (TeamFile::typedText(here, layoutText).isEmpty()) {
            here = there;
            change.edits.append({editName(n), there});
        } else {
            keepInNotes(record, n, here, there, change);
        }
        return;
    }
    // An edit this layout has not is kept as its line, as the reader keeps it.
    const QChar prefix(TeamFile::editPrefixes[std::size_t(n)]);
    for (qsizetype k = record.keptLines.size() - 1; k >= 0; --k) {
        const QString &line = record.keptLines.at(k);
        if (!line.startsWith(prefix))
            continue;
        const QString here = line.mid(1);
        if (here.isEmpty()) {
            record.keptLines[k] = prefix + there;
            change.keptLines.append(record.keptLines.at(k));
        } else if (noteKey(here) != noteKey(there)) {
            keepInNotes(record, n, here, there, change);
        }
        return;
    }
    record.keptLines.append(prefix + there);
    change.keptLines.append(record.keptLines.constLast());
}

void RecordMerge::keepInNotes(TeamRecord &record, int n, const QString &here, const QString &there,
                              TeamChange &change) const
{
    const QString name = editName(n);
    const QString text = noteKey(there);
    // "-Driver: Alex", or with any words in brackets after the edit's name.
    const QString start = u'-' + name;
    const QString end = QLatin1String(": ") + text;
    QStringList &notes = notesOf(record);
    const bool held = std::any_of(notes.cbegin(), notes.cend(), [&](const QString &note) {
        const QString key = noteKey(note);
        if (!key.startsWith(start) || !key.endsWith(end))
            return false;
        const QStringView between = QStringView(key).sliced(start.size(), key.size() - start.size() - end.size());
        return between.isEmpty() || (between.startsWith(QLatin1String(" (")) && between.endsWith(u')'));
    });
    if (held)
        return;
    notes.append(QStringLiteral("-%1 (other scout): %2").arg(name, there));
    ++change.notes;
    change.conflicts.append({name, here, there});
}

qsizetype MergePlan::count(MergeTeam::Outcome outcome) const
{
    return std::count_if(teams.cbegin(), teams.cend(),
                         [outcome](const MergeTeam &team) { return team.outcome == outcome; });
}

MergePlanner::MergePlanner(const ProgramFolder &folder, const MergeContext &context)
    : m_files(folder)
    , m_context(context)
    , m_reader(folder)
    , m_rules(m_reader.layout())
    , m_listed(context.listed.cbegin(), context.listed.cend())
{
}

void MergePlanner::skip(MergeTeam &team, MergeTeam::Skip why, const QString &failure)
{
    team.outcome = MergeTeam::Outcome::Skipped;
    team.skip = why;
    team.failure = failure;
}

bool MergePlanner::start(MergeTeam &team, MergeFile &file)
{
    team.failure.clear();
    // The one check of the name: the folder refuses a path for one that is not bare.
    try {
        const TeamFileLookup::Found found = m_files.find(team.name);
        file.path = found.path;
        file.state = found.state;
    } catch (const Failure &) {
        skip(team, MergeTeam::Skip::NameRefused);
        return false;
    }
    // Said in the preview, as a window says it: no file could be written there.
    if (file.state.kind == FileServices::NameState::Kind::Folder) {
        skip(team, MergeTeam::Skip::Failure, Failure::accessDenied().message());
        return false;
    }
    if (m_context.hasUnsavedChanges && m_context.hasUnsavedChanges(team.name)) {
        file.path.clear();
        skip(team, MergeTeam::Skip::UnsavedChanges);
        return false;
    }
    return true;
}

namespace {

// A window would not open a larger file, so a merge never writes one.
void refuseOversized(const QByteArray &bytes)
{
    if (bytes.size() > FileServices::largestShownFile)
        throw Failure(QStringLiteral("its merged file would be too large to show ")
                      + FileServices::beyondShownBound(bytes.size()));
}

} // namespace

void MergePlanner::mergeIntoFile(MergeTeam &team, MergeFile &file, const QList<TeamFile::Entry> &entries,
                                 const std::function<void(TeamRecord &record)> &more)
{
    try {
        // Refused now, so the preview says so, rather than halfway through the writing.
        if (file.state.kind == FileServices::NameState::Kind::Link)
            FileServices::refuseLink(file.path);
        // The record and what the file held come from one read, so the writing can tell a change since.
        const std::optional<QByteArray> bytes = TeamFile::shownBytes(file.path, file.state);
        file.read = bytes ? TeamFileState::ofBytes(*bytes) : TeamFileState::of(file.path);
        TeamRecord record = bytes ? m_reader.readBytes(*bytes) : m_reader.blank();
        file.change = m_rules.merge(record, entries);
        if (more)
            more(record);
        if (file.change.changesRecord()) {
            file.bytes = TeamFile::bytesOf(record.lines(layout()).lines);
            refuseOversized(file.bytes);
        }
    } catch (const Failure &failure) {
        file.bytes.clear();
        skip(team, MergeTeam::Skip::Failure, failure.message());
        return;
    }
    team.outcome = file.change.changesRecord() ? MergeTeam::Outcome::Changed : MergeTeam::Outcome::Unchanged;
}

void MergePlanner::addNew(MergeTeam &team, MergeFile &file, QByteArray bytes)
{
    try {
        refuseOversized(bytes);
    } catch (const Failure &failure) {
        skip(team, MergeTeam::Skip::Failure, failure.message());
        return;
    }
    team.outcome = MergeTeam::Outcome::New;
    file.bytes = std::move(bytes);
}

namespace {

// What a kept file takes: its bytes, its path and what comes with them.
qint64 keptSize(const MergeFile &file)
{
    return file.bytes.size() + 2 * (file.path.size() + file.pictureSource.size()) + qint64(sizeof(MergeFile)) + 64;
}

} // namespace

void MergePlanner::planAll(MergePlan &plan, const MergeProgress &advance)
{
    for (qsizetype k = 0; k < plan.teams.size(); ++k) {
        if (k > 0 && advance && !advance(k)) {
            plan.cancelled = true;
            return;
        }
        MergeTeam &team = plan.teams[k];
        MergeFile file = plan.planFile(team, k);
        if (team.outcome == MergeTeam::Outcome::Skipped)
            continue;
        // Listed once, however often the team comes, and not again when its file is another letter case's
        // ("ALPHA" merged into alpha.rob, listed as alpha).
        const QString row = plan.rowOf(team.name);
        const QString fileName = QFileInfo(file.path).fileName();
        const bool listedByFile = fileName != ProgramFolder::teamFileName(team.name)
            && m_listed.contains(plan.rowOf(fileName.chopped(ProgramFolder::teamFileExtension.size())));
        if (!m_listed.contains(row) && !listedByFile) {
            m_listed.insert(row);
            team.getsRow = true;
        }
        const bool keep =
            team.outcome != MergeTeam::Outcome::Unchanged && m_keptBytes + keptSize(file) <= m_context.keptFileBytes;
        if (keep) {
            m_keptBytes += keptSize(file);
            team.planned = std::make_shared<const MergeFile>(std::move(file));
            // The preview's change is the kept file's.
            team.change = std::shared_ptr<const TeamChange>(team.planned, &team.planned->change);
        } else if (file.change.changesRecord() || !file.change.conflicts.isEmpty()) {
            team.change = std::make_shared<const TeamChange>(std::move(file.change));
        }
    }
    if (advance)
        advance(plan.teams.size());
}

namespace {

// Wraps the failure's own message with the file and the team, as the caller otherwise could not
// tell how far the merge got.
Failure stoppedAt(const Failure &failure, const QString &fileName, const QString &teamName)
{
    return Failure(QStringLiteral("%1: %2 could not be written, so the merge stopped at team %3")
                       .arg(failure.message(), fileName, ProgramFolder::printable(teamName)));
}

// A file that another program changes again and again is left to it after this many plans.
constexpr int plansPerTeam = 3;

// Writes the teams of a plan a batch at a time, and counts what became of them.
class MergeWriter
{
public:
    MergeWriter(TeamStore &store, MergePlan &plan, MergeOutcome &outcome, const TeamStore::Batch::Listing &listing)
        : m_store(store)
        , m_batch(store, FileServices::Sync::ToDisk, listing)
        , m_plan(plan)
        , m_outcome(outcome)
    {
    }

    // Adds the team to the batch as planned, or planned again against its
    // file as it now stands; fails, naming the team, when the disk is full.
    void write(qsizetype k, int plans = 1)
    {
        MergeTeam &team = m_plan.teams[k];
        // A file changed since it was planned is planned again.
        if (plans > 1)
            team.planned.reset();
        const MergeFile file = team.planned ? *team.planned : m_plan.planFile(team, k);
        switch (team.outcome) {
        case MergeTeam::Outcome::Skipped:
            return;
        case MergeTeam::Outcome::Unchanged:
            ++m_outcome.unchanged;
            if (team.getsRow)
                m_batch.addRow(m_plan.rowOf(team.name));
            return;
        case MergeTeam::Outcome::New:
        case MergeTeam::Outcome::Changed:
            break;
        }
        const bool isNew = team.outcome == MergeTeam::Outcome::New;
        const QString fileName = QFileInfo(file.path).fileName();
        const std::optional<QString> row = team.getsRow ? std::optional(m_plan.rowOf(team.name)) : std::nullopt;
        try {
            StagedFileWriter &writer =
                isNew ? m_batch.addNew(team.name, row) : m_batch.addReplacement(team.name, fileName, file.read, row);
            try {
                if (!file.pictureSource.isEmpty())
                    m_batch.addCopy(file.pictureSource, file.change.pictureHere);
                writer.write(file.bytes);
            } catch (...) {
                m_batch.discardLast();
                throw;
            }
        } catch (const Failure &failure) {
            // A file made or changed since it was planned, or its picture's name taken: planned again as it now
            // stands.
            const bool changed = (isNew ? FileServices::stateOf(file.path).takesName() : file.read.changedAt(file.path))
                || (!file.pictureSource.isEmpty()
                    && FileServices::fileExists(m_store.folder().filePath(file.change.pictureHere)));
            if (changed && plans < plansPerTeam) {
                write(k, plans + 1);
                return;
            }
            if (failure.isDiskFull())
                throw stoppedAt(failure, fileName, team.name);
            m_outcome.failed.append({team.name, failure.message()});
            return;
        }
        m_staged.append({k, plans});
        if (m_batch.isFull())
            place();
    }

    // Puts the staged teams' files in place; those changed meanwhile are planned and staged again.
    void place()
    {
        using Placed = TeamStore::Batch::Placed;
        while (!m_staged.isEmpty()) {
            const QList<std::pair<qsizetype, int>> teams = std::exchange(m_staged, {});
            QList<Placed> placed;
            try {
                placed = m_batch.place();
            } catch (const Failure &failure) {
                // The batch's files could not go to the disk, or its rows into the list: no file of theirs.
                throw Failure(QStringLiteral("%1, so the merge stopped at team %2")
                                  .arg(failure.message(),
                                       ProgramFolder::printable(m_plan.teams.at(teams.constFirst().first).name)));
            }
            std::optional<Failure> stop;
            for (qsizetype i = 0; i < placed.size(); ++i) {
                const auto [k, plans] = teams.at(i);
                const MergeTeam &team = m_plan.teams.at(k);
                switch (placed.at(i).result) {
                case Placed::Result::Written:
                    ++(team.outcome == MergeTeam::Outcome::New ? m_outcome.added : m_outcome.changed);
                    break;
                case Placed::Result::Changed:
                    if (plans < plansPerTeam) {
                        write(k, plans + 1);
                        break;
                    }
                    m_outcome.failed.append({team.name, placed.at(i).failure->message()});
                    break;
                case Placed::Result::Failed:
                    // A full disk stops the merge, as it does a team's writing; the batch's others are placed.
                    if (placed.at(i).failure->isDiskFull()) {
                        if (!stop)
                            stop = stoppedAt(*placed.at(i).failure, ProgramFolder::teamFileName(team.name), team.name);
                    } else {
                        m_outcome.failed.append({team.name, placed.at(i).failure->message()});
                    }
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
    TeamStore &m_store;
    TeamStore::Batch m_batch;
    MergePlan &m_plan;
    MergeOutcome &m_outcome;
    // The teams staged in the batch, in its order, and how often each was planned.
    QList<std::pair<qsizetype, int>> m_staged;
};

} // namespace

void writeMerge(TeamStore &store, MergePlan &plan, MergeOutcome &outcome, const MergeProgress &advance,
                const TeamStore::Batch::Listing &listing)
{
    MergeWriter writer(store, plan, outcome, listing);
    qsizetype done = 0;
    try {
        for (qsizetype k = 0; k < plan.teams.size(); ++k) {
            if (done > 0 && advance && !advance(done)) {
                outcome.cancelled = true;
                break;
            }
            ++done;
            if (plan.teams.at(k).outcome != MergeTeam::Outcome::Skipped)
                writer.write(k);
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

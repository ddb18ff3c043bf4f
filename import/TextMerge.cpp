/*
 * Reads a combined text file in two passes and turns its teams into a merge plan. index() goes
 * through the file once and keeps byte ranges, a size and a digest for a team instead of its
 * lines; linesOf() seeks back to those ranges later and checks the digest. planTextMerge() needs
 * index() to have run, since it takes the names found there, and a team's place among them is the
 * k by which planTeam() asks for its size and lines. planTeam() then merges them into the team's
 * file or builds the bytes of a new one.
 */
#include "import/TextMerge.h"

#include "import/TextImport.h"
#include "platform/Failure.h"
#include "platform/Names.h"

#include <QFileInfo>
#include <QHashFunctions>

// m_input is declared before m_size, so the reader exists when its size is taken; linesOf()
// compares against that size.
CombinedText::CombinedText(const QString &path)
    : m_path(path)
    , m_input(path)
    , m_size(m_input.size())
{
}

bool CombinedText::index(const std::function<bool(qint64 bytesRead)> &advance)
{
    QHash<QString, qsizetype> indexOf;
    // The team whose lines are read now, -1 before the first "$" line, and where they started.
    qsizetype current = -1;
    bool firstGroup = false;
    qint64 groupStart = 0;
    const auto endGroup = [&](qint64 end) {
        if (current < 0)
            return;
        const Range range{groupStart, end};
        if (firstGroup)
            m_teams[current].first = range;
        else
            m_later[current].append(range);
    };
    // The group before is closed before current changes, or its range would go to the wrong team.
    // With "$a", "$b", "$a" the names are a and b; the first range becomes m_teams[0].first and
    // the third is appended to m_later[0].
    const auto team = [&](const QString &name, qint64 lineStart) {
        endGroup(lineStart);
        if (current >= 0 && advance && !advance(lineStart))
            return false;
        current = indexOf.value(name, -1);
        firstGroup = current < 0;
        if (firstGroup) {
            current = m_teams.size();
            indexOf.insert(name, current);
            m_names.append(name);
            m_teams.emplaceBack();
        }
        groupStart = m_input.position();
        return true;
    };
    const auto carried = [&](QByteArrayView piece, bool more) {
        if (current < 0)
            return;
        Team &team = m_teams[current];
        // The CR LF is counted with a line's last piece: pieces of 10 and 5 bytes give 10 + 5 + 2
        // = 17.
        team.carried += piece.size() + (more ? 0 : 2);
        // Seeded with the digest so far, so the order of the pieces counts; readRange() has to
        // chain them the same way.
        team.digest = qHashBits(piece.data(), size_t(piece.size()), team.digest);
    };
    if (!TeamFile::readCombined(m_input, team, carried))
        return false;
    // No "$" line follows the last team, so its range is closed at the end of the input.
    endGroup(m_input.position());
    return true;
}

void CombinedText::readRange(Range range, LineBlock &lines, size_t &digest)
{
    m_input.seek(range.start);
    bool more = false;
    bool carried = false;
    QByteArrayView piece;
    while (m_input.position() < range.end) {
        const bool atLineStart = !more;
        if (!m_input.readPiece(piece, FileServices::largestShownFile, more))
            break;
        // Decided at a line's start and kept for its further pieces. A line longer than the bound
        // is left out whole.
        if (atLineStart)
            carried = TeamFile::isCarriedLine(piece) && !more;
        if (carried) {
            lines.append(piece);
            digest = qHashBits(piece.data(), size_t(piece.size()), digest);
        }
    }
}

CombinedText::Lines CombinedText::linesOf(qsizetype k)
{
    const auto changed = [&] {
        return Failure(QStringLiteral("%1 was changed since it was read").arg(QFileInfo(m_path).fileName()));
    };
    if (m_input.size() != m_size)
        throw changed();
    Lines lines;
    size_t digest = 0;
    readRange(m_teams.at(k).first, lines.lines, digest);
    lines.firstEnd = lines.lines.end();
    // The later ranges follow in file order, the order in which index() digested them.
    for (const Range &range : m_later.value(k))
        readRange(range, lines.lines, digest);
    if (digest != m_teams.at(k).digest)
        throw changed();
    return lines;
}

namespace {

MergeFile planTeam(MergePlanner &planner, CombinedText &input, MergeTeam &team, qsizetype k)
{
    MergeFile file;
    if (!planner.start(team, file))
        return file;
    // Not even read: its file would be too large to show.
    if (input.carriedBytes(k) > FileServices::largestShownFile) {
        MergePlanner::skip(team, MergeTeam::Skip::Failure,
                           QStringLiteral("its lines in the input are too large to merge ")
                               + FileServices::beyondShownBound(input.carriedBytes(k)));
        return file;
    }
    // Read only after the size check above, which bounds what is held in memory.
    const CombinedText::Lines incoming = input.linesOf(k);
    if (MergePlanner::hasFile(file)) {
        planner.mergeIntoFile(team, file, entriesOf(incoming.lines));
        return file;
    }
    // The first "$" line's lines as Load Text writes them, then what the later ones add.
    QByteArray bytes = fileBytesOf(incoming.lines, 0, incoming.firstEnd);
    TeamRecord record = planner.reader().blank();
    // The record must hold the first block before the merge, which compares the later lines with
    // it.
    for (const TeamFile::Entry &entry : entriesOf(incoming.lines, 0, incoming.firstEnd))
        planner.reader().take(record, entry);
    planner.rules().merge(record, entriesOf(incoming.lines, incoming.firstEnd), [&](const TeamFile::Entry &entry) {
        Cp1252::append(bytes, entry.line);
        bytes += "\r\n";
    });
    MergePlanner::addNew(team, file, std::move(bytes));
    return file;
}

} // namespace

MergePlan planTextMerge(const ProgramFolder &folder, const std::shared_ptr<CombinedText> &input,
                        const MergeContext &context, const MergeProgress &advance)
{
    const auto planner = std::make_shared<MergePlanner>(folder, context);
    MergePlan plan;
    const QStringList names = input->takeNames();
    plan.teams.reserve(names.size());
    for (const QString &name : names)
        plan.teams.emplaceBack().name = name;
    plan.rowOf = loadedRowOf;
    // The callback shares ownership of planner and input, so both live as long as the plan may
    // call it.
    plan.planFile = [planner, input](MergeTeam &team, qsizetype k) { return planTeam(*planner, *input, team, k); };
    planner->planAll(plan, advance);
    return plan;
}

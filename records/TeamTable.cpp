/*
 * Builds one row of plain values per listed team from its file, then works out which rows to show
 * and in what order. The rows stay in list order; sorting and filtering only produce lists of
 * indexes into them, first the sorted one, then the part of it that passes the filter. So a change
 * to the rows has to end in a sort, which in turn runs the filter again, or the index lists would
 * point at the wrong rows. Picks are kept apart from the rows, looked up by team name, and cause a
 * new sort only while the table is sorted by them.
 */
#include "records/TeamTable.h"

#include "platform/Failure.h"
#include "platform/FileServices.h"
#include "records/NaturalOrder.h"
#include "records/PlainNumber.h"
#include "records/TeamFile.h"

#include <algorithm>
#include <numeric>

namespace {

// The lower rank comes first in ascending order.
int markRank(Mark mark)
{
    switch (mark) {
    case Mark::Marked:
        return 0;
    case Mark::Ticked:
        return 1;
    case Mark::None:
        break;
    }
    return 2;
}

// Needs only operator<, so it serves numbers, bools (false before true) and pairs (first member,
// then second) alike.
template <typename T>
int threeWay(const T &a, const T &b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

bool isText(TeamTableColumn::Kind kind)
{
    return kind == TeamTableColumn::Kind::Team || kind == TeamTableColumn::Kind::Edit;
}

// Blank text gives no words at all, which the filter takes as "show everything"; "  Can  CLIMB "
// gives "can" and "climb".
QStringList foldedWords(const QString &text)
{
    return text.toCaseFolded().simplified().split(u' ', Qt::SkipEmptyParts);
}

} // namespace

// The columns follow the layout: with 3 check boxes and 2 edits, Team is column 0, the abilities
// are 1 to 3, the edits 4 and 5, then Notes 6, Picture 7 and Pick 8.
TeamTable::TeamTable(const ProgramFolder &folder)
    : m_folder(folder)
    , m_layout(Layout::read(folder.filePath(ProgramFolder::layoutName)))
    , m_editTexts(m_layout.editTexts())
{
    using Kind = TeamTableColumn::Kind;
    m_columns.append({Kind::Team, 0, QStringLiteral("Team")});
    const QStringList captions = m_layout.checkBoxCaptions();
    for (int n = 0; n < captions.size(); ++n) {
        m_columns.append({Kind::Ability, n, captions.at(n)});
        // Kept at the check box's own number, since the filter uses that position to look up a
        // row's marks.
        m_captionWords.append(foldedWords(captions.at(n)));
    }
    for (int n = 0; n < m_editTexts.size(); ++n)
        m_columns.append({Kind::Edit, n, m_editTexts.at(n)});
    m_columns.append({Kind::Notes, 0, QStringLiteral("Notes")});
    m_columns.append({Kind::Picture, 0, QStringLiteral("Picture")});
    m_columns.append({Kind::Pick, 0, QStringLiteral("Pick")});
}

// A file that cannot be read still gives a row, so the rows keep matching the team list one to
// one.
TeamTableRow TeamTable::read(TeamRecordReader &reader, const QString &team) const
{
    TeamTableRow row;
    row.team = team;
    // Stays in place when the read throws, as the assignment then never happens; the row shows
    // blank values beside its problem.
    TeamRecord record = reader.blank();
    try {
        // As a panel shows it: a file too large to show is refused.
        record = reader.read(team);
    } catch (const Failure &failure) {
        row.problem = failure.message();
    }
    row.marks = record.marks;
    row.notes = record.notes.size();
    if (record.hasOwnPicture())
        row.picture = record.picture;
    QStringList searched{team};
    for (qsizetype n = 0; n < record.edits.size(); ++n) {
        const QString &text = record.edits.at(n);
        row.edits.append(TeamFile::typedText(text, m_editTexts.value(n)));
        searched.append(row.edits.constLast());
    }
    for (const QString &line : std::as_const(record.notes))
        searched.append(TeamFile::noteText(line).toString());
    // No text holds a line break, so no word found spans two of them.
    row.searched = searched.join(u'\n').toCaseFolded();
    return row;
}

void TeamTable::setTeams(const QStringList &teams)
{
    TeamRecordReader records = reader();
    m_rows.clear();
    m_rows.reserve(teams.size());
    for (const QString &team : teams)
        m_rows.append(read(records, team));
    sort();
}

// Empty rows go in first, so that each stands at its place in the list (two teams at index 2
// become rows 2 and 3); reread() then fills them by name and sorts.
void TeamTable::insertTeams(qsizetype index, const QStringList &teams)
{
    for (qsizetype k = 0; k < teams.size(); ++k) {
        TeamTableRow row;
        row.team = teams.at(k);
        m_rows.insert(index + k, row);
    }
    reread(teams);
}

void TeamTable::removeTeams(qsizetype index, qsizetype count)
{
    // The indexes in m_sorted and m_shown are out of date from here until sort() has rebuilt them.
    m_rows.remove(index, count);
    sort();
}

void TeamTable::reread(const QStringList &teams)
{
    TeamRecordReader records = reader();
    QHash<QString, TeamTableRow> fresh;
    for (const QString &team : teams) {
        // A name given twice is read from disk once.
        if (!fresh.contains(team))
            fresh.insert(team, read(records, team));
    }
    // A team listed twice has one file, which every row of it shows.
    for (TeamTableRow &row : m_rows) {
        const auto values = fresh.constFind(row.team);
        if (values != fresh.cend())
            row = *values;
    }
    sort();
}

void TeamTable::setPicks(const PickList &picks)
{
    // Both tables are filled anew from the same entries, so a team taken off the pick list loses
    // its place and its state together.
    m_places.clear();
    m_states.clear();
    for (int list = 0; list < PickList::listCount; ++list) {
        const QList<PickEntry> &entries = picks.entries(list);
        for (qsizetype i = 0; i < entries.size(); ++i) {
            m_places.insert(entries.at(i).team, PickPlace{list, i});
            m_states.insert(entries.at(i).team, entries.at(i).state);
        }
    }
    // No other column's order depends on the picks, and neither does the filter.
    if (m_sortColumn >= 0 && m_columns.at(m_sortColumn).kind == TeamTableColumn::Kind::Pick)
        sort();
}

QString TeamTable::pickText(const QString &team) const
{
    const auto place = m_places.constFind(team);
    if (place == m_places.cend())
        return QString();
    // Indexed by the pick list's number, so it needs an entry for each list; list 2, index 1,
    // declined, reads "DNP 2 declined".
    static const char *const lists[] = {"1st", "2nd", "DNP"};
    QString text = QStringLiteral("%1 %2").arg(QLatin1String(lists[place->list])).arg(place->index + 1);
    switch (m_states.value(team)) {
    case PickState::Picked:
        return text + QStringLiteral(" picked");
    case PickState::Declined:
        return text + QStringLiteral(" declined");
    case PickState::Open:
        break;
    }
    return text;
}

QString TeamTable::text(qsizetype index, int column) const
{
    const TeamTableRow &row = m_rows.at(index);
    const TeamTableColumn &c = m_columns.at(column);
    switch (c.kind) {
    case TeamTableColumn::Kind::Team:
        return row.team;
    case TeamTableColumn::Kind::Ability:
        // Ticked and marked look the same here; only sorting tells them apart.
        return row.marks.value(c.number, Mark::None) == Mark::None ? QString() : QStringLiteral("\u2713");
    case TeamTableColumn::Kind::Edit:
        return row.edits.value(c.number);
    case TeamTableColumn::Kind::Notes:
        return row.notes == 0 ? QString() : QString::number(row.notes);
    case TeamTableColumn::Kind::Picture:
        break;
    case TeamTableColumn::Kind::Pick:
        return pickText(row.team);
    }
    return QString();
}

// For Team and Edit columns only. The view points into the row's own string, so it must not
// outlive the row or a change to it.
QStringView TeamTable::textOf(const TeamTableRow &row, const TeamTableColumn &column)
{
    if (column.kind == TeamTableColumn::Kind::Team)
        return row.team;
    return column.number < row.edits.size() ? QStringView(row.edits.at(column.number)) : QStringView();
}

// Needs a valid m_sortColumn, and ignores the sort direction, which sort() applies to the result.
int TeamTable::compare(const TeamTableRow &a, const TeamTableRow &b, bool byValue) const
{
    const TeamTableColumn &c = m_columns.at(m_sortColumn);
    switch (c.kind) {
    case TeamTableColumn::Kind::Team:
    case TeamTableColumn::Kind::Edit:
        return byValue ? comparePlainNumbers(textOf(a, c), textOf(b, c)) : naturalCompare(textOf(a, c), textOf(b, c));
    case TeamTableColumn::Kind::Ability:
        return threeWay(markRank(a.marks.value(c.number, Mark::None)), markRank(b.marks.value(c.number, Mark::None)));
    case TeamTableColumn::Kind::Notes:
        return threeWay(a.notes, b.notes);
    case TeamTableColumn::Kind::Picture:
        // False sorts before true, so rows with a picture come first.
        return threeWay(a.picture.isEmpty(), b.picture.isEmpty());
    case TeamTableColumn::Kind::Pick: {
        // A team off the pick list gets a list number past the last one; among the others, list 0
        // index 5 comes before list 1 index 0.
        const auto key = [this](const TeamTableRow &row) {
            const auto place = m_places.constFind(row.team);
            return place == m_places.cend() ? std::pair<int, qsizetype>(PickList::listCount, 0)
                                            : std::pair(place->list, place->index);
        };
        return threeWay(key(a), key(b));
    }
    }
    return 0;
}

void TeamTable::sortBy(int column, Qt::SortOrder order)
{
    // Any column out of range means list order.
    m_sortColumn = column >= 0 && column < m_columns.size() ? column : -1;
    m_sortOrder = order;
    sort();
}

void TeamTable::sort()
{
    m_sorted.resize(m_rows.size());
    // Starts from list order, which is also the final order when no column is chosen.
    std::iota(m_sorted.begin(), m_sorted.end(), 0);
    if (m_sortColumn >= 0) {
        const TeamTableColumn &c = m_columns.at(m_sortColumn);
        const bool descending = m_sortOrder == Qt::DescendingOrder;
        // Empty texts say nothing to sort by, so they go last both ways; picks
        // too, and a team off the pick list has none.
        const auto isEmpty = [&](const TeamTableRow &row) {
            return isText(c.kind) ? textOf(row, c).isEmpty() : !m_places.contains(row.team);
        };
        const bool emptyLast = isText(c.kind) || c.kind == TeamTableColumn::Kind::Pick;
        // A column of numbers only sorts by their value (-10 before -3, 45.12
        // before 45.9), every other one in natural order: one comparison for
        // the whole sort, as a mix of the two would order no set consistently.
        const bool byValue =
            isText(c.kind) && std::all_of(m_rows.cbegin(), m_rows.cend(), [&](const TeamTableRow &row) {
                const QStringView text = textOf(row, c);
                return text.isEmpty() || isPlainNumber(text);
            });
        // Stable, so that ties keep their list order.
        std::stable_sort(m_sorted.begin(), m_sorted.end(), [&](qsizetype i, qsizetype j) {
            const TeamTableRow &a = m_rows.at(i);
            const TeamTableRow &b = m_rows.at(j);
            if (emptyLast) {
                const bool aEmpty = isEmpty(a);
                // Decided before the direction is looked at, which keeps empty ones last in
                // descending order too.
                if (aEmpty != isEmpty(b))
                    return !aEmpty;
                if (aEmpty)
                    return false;
            }
            const int order = compare(a, b, byValue);
            // Descending tests for the opposite sign instead of reversing the sorted list, as
            // reversing would turn ties around as well.
            return descending ? order > 0 : order < 0;
        });
    }
    applyFilter();
}

// Works out once per filter text which abilities each word may stand for: with check box 0
// captioned "Can climb", typing "CL" gives the word "cl" and the abilities [0], while "limb" gives
// none. m_wordAbilities runs parallel to m_words.
void TeamTable::setFilter(const QString &text)
{
    m_words = foldedWords(text);
    m_wordAbilities.clear();
    for (const QString &word : std::as_const(m_words)) {
        QList<int> abilities;
        for (int n = 0; n < m_captionWords.size(); ++n) {
            const QStringList &captionWords = m_captionWords.at(n);
            if (std::any_of(captionWords.cbegin(), captionWords.cend(),
                            [&](const QString &captionWord) { return captionWord.startsWith(word); }))
                abilities.append(n);
        }
        m_wordAbilities.append(abilities);
    }
    applyFilter();
}

bool TeamTable::matches(const TeamTableRow &row) const
{
    for (qsizetype w = 0; w < m_words.size(); ++w) {
        // Found anywhere in the text, not just at the start of a word: "25" finds team 254.
        if (row.searched.contains(m_words.at(w)))
            continue;
        const QList<int> &abilities = m_wordAbilities.at(w);
        // Also true for a word that fits no caption, so such a word rules the row out once the
        // texts lack it.
        if (std::none_of(abilities.cbegin(), abilities.cend(),
                         [&](int n) { return row.marks.value(n, Mark::None) != Mark::None; }))
            return false;
    }
    return true;
}

// Keeps the order of m_sorted, so a new filter text needs no new sort.
void TeamTable::applyFilter()
{
    if (m_words.isEmpty()) {
        m_shown = m_sorted;
        return;
    }
    m_shown.clear();
    for (const qsizetype i : std::as_const(m_sorted)) {
        if (matches(m_rows.at(i)))
            m_shown.append(i);
    }
}

QString TeamTable::status() const
{
    // Counts over all rows, filtered out or not; only the last number of the status follows the
    // filter.
    const auto count = [this](auto has) { return std::count_if(m_rows.cbegin(), m_rows.cend(), has); };
    const qsizetype pictures = count([](const TeamTableRow &row) { return !row.picture.isEmpty(); });
    const qsizetype notes = count([](const TeamTableRow &row) { return row.notes > 0; });
    return QStringLiteral("%1 teams \u00B7 %2 with a picture \u00B7 %3 with notes \u00B7 showing %4")
        .arg(QString::number(m_rows.size()), QString::number(pictures), QString::number(notes),
             QString::number(m_shown.size()));
}

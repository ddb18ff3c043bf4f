/*
 * Turns the lines of a pick list file into sections of entries and back, and edits those entries
 * in memory. Whether lines come from a file, from bytes or from a string list, they pass through
 * one Parser, which takes each as a section, an entry or a kept line. lines() walks the result in
 * the same order, and write() stages what it gives. The edits look a team up with find() first and
 * rely on its name standing only once across the sections.
 */
#include "records/PickList.h"

#include "platform/FileServices.h"
#include "platform/TextFile.h"

#include <QFileInfo>
#include <QSet>

namespace {

QString sectionLine(int list) { return u'[' + PickList::heading(list) + u']'; }

// Must stay the inverse of stateOf(), or a state written out would come back as another one or as
// a kept line.
QChar prefixOf(PickState state)
{
    switch (state) {
    case PickState::Picked:
        return u'x';
    case PickState::Declined:
        return u'd';
    case PickState::Open:
        break;
    }
    return u'=';
}

std::optional<PickState> stateOf(QChar prefix)
{
    if (prefix == u'=')
        return PickState::Open;
    if (prefix == u'x')
        return PickState::Picked;
    if (prefix == u'd')
        return PickState::Declined;
    return std::nullopt;
}

// Takes the file's lines one by one into a pick list.
class Parser
{
public:
    explicit Parser(PickList &list)
        : m_list(list)
    {
    }

    void take(const QString &line)
    {
        // Only a section after the one read so far: the sections are written
        // in their order, so one out of it, kept where it stands, can never
        // make a team's second line its first.
        for (int list = m_section + 1; list < PickList::listCount; ++list) {
            if (line == sectionLine(list)) {
                // The section only moves forward and may skip one: after "[Do not pick]" it is 2,
                // the loop has nothing left to try, and a later "[Second pick]" is kept as text.
                m_section = list;
                return;
            }
        }
        const std::optional<PickState> state = line.isEmpty() ? std::nullopt : stateOf(line.front());
        // The names seen span all sections: once "=254" is read, a later "x254" is kept as text
        // whatever section it is in. A team line before the first section is kept too.
        if (m_section >= 0 && state && !m_teams.contains(line.mid(1))) {
            m_teams.insert(line.mid(1));
            m_list.sections[m_section].entries.append({line.mid(1), *state, {}});
            return;
        }
        keptAfterLast().append(line);
    }

private:
    // The kept lines of the line read last that the program understood.
    QStringList &keptAfterLast()
    {
        if (m_section < 0)
            return m_list.leading;
        PickSection &section = m_list.sections[m_section];
        return section.entries.isEmpty() ? section.kept : section.entries.last().kept;
    }

    // Filled in place, so it must outlive the parser, and start empty, since m_teams knows only
    // the names taken here.
    PickList &m_list;
    int m_section = -1;
    QSet<QString> m_teams;
};

// Reads the file's lines one by one into list.
void readLines(TextFileReader &file, PickList &list)
{
    Parser parser(list);
    QString line;
    while (file.readLine(line))
        parser.take(line);
}

} // namespace

// sectionLine() builds the file's section lines from this text, so a reworded heading would no
// longer match files already written.
QString PickList::heading(int list)
{
    switch (list) {
    case firstPick:
        return QStringLiteral("First pick");
    case secondPick:
        return QStringLiteral("Second pick");
    default:
        return QStringLiteral("Do not pick");
    }
}

PickList PickList::fromLines(const QStringList &lines)
{
    PickList list;
    Parser parser(list);
    for (const QString &line : lines)
        parser.take(line);
    return list;
}

QStringList PickList::lines() const
{
    QStringList lines = leading;
    for (int list = 0; list < listCount; ++list) {
        lines.append(sectionLine(list));
        lines += sections[list].kept;
        for (const PickEntry &entry : sections[list].entries) {
            lines.append(prefixOf(entry.state) + entry.team);
            lines += entry.kept;
        }
    }
    return lines;
}

void PickList::read(const QString &path, PickList &list)
{
    // Cleared before anything can return or fail, so no entry of an earlier read survives.
    list = PickList();
    // A folder or a link leading nowhere in its place is a file that cannot be read, not a missing one.
    if (!QFileInfo::exists(path) && !FileServices::isLink(path))
        return;
    FileServices::refuseTooLarge(path);
    TextFileReader file(path);
    readLines(file, list);
}

PickList PickList::fromBytes(const QByteArray &bytes)
{
    PickList list;
    TextFileReader file(bytes);
    readLines(file, list);
    return list;
}

void PickList::write(const QString &path) const
{
    StagedFileWriter file(path);
    for (const QString &line : lines())
        file.writeLine(line);
    file.commit();
}

std::optional<PickPlace> PickList::find(const QString &team) const
{
    for (int list = 0; list < listCount; ++list) {
        const QList<PickEntry> &entries = sections[list].entries;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (entries[i].team == team)
                return PickPlace{list, i};
        }
    }
    return std::nullopt;
}

// Points into the list itself, so it must not be held across a change of the entries; null for a
// team on no list.
const PickEntry *PickList::entry(const QString &team) const
{
    const std::optional<PickPlace> place = find(team);
    return place ? &sections[place->list].entries[place->index] : nullptr;
}

void PickList::place(const QStringList &teams, int list, qsizetype index)
{
    QList<PickEntry> &target = sections[list].entries;
    index = qBound<qsizetype>(0, index, target.size());
    for (const QString &team : teams) {
        PickEntry entry{team, PickState::Open, {}};
        if (const std::optional<PickPlace> from = find(team)) {
            entry = sections[from->list].entries.takeAt(from->index);
            // Taking a team from before the target place moves that place down by one: with A, B,
            // C, D, placing A at 3 lowers index to 2 and gives B, C, A, D.
            if (from->list == list && from->index < index)
                --index;
        }
        target.insert(index++, std::move(entry));
    }
}

void PickList::remove(const QString &team)
{
    const std::optional<PickPlace> place = find(team);
    if (!place)
        return;
    PickSection &section = sections[place->list];
    // Taken out first; the entry before it keeps its index, and the kept lines go after that
    // entry's own, so their order in the file holds.
    const PickEntry entry = section.entries.takeAt(place->index);
    (place->index == 0 ? section.kept : section.entries[place->index - 1].kept) += entry.kept;
}

void PickList::setState(const QString &team, PickState state)
{
    if (const std::optional<PickPlace> place = find(team))
        sections[place->list].entries[place->index].state = state;
}

void PickList::rename(const QString &oldName, const QString &newName)
{
    const std::optional<PickPlace> place = find(oldName);
    if (place && !find(newName))
        sections[place->list].entries[place->index].team = newName;
}

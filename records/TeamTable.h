#pragma once

#include "platform/ProgramFolder.h"
#include "records/Layout.h"
#include "records/PickList.h"
#include "records/TeamRecord.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// One listed team as the Team Table shows it.
struct TeamTableRow
{
    QString team;
    // One per check box of the layout.
    QList<Mark> marks;
    // One per edit of the layout; empty while the record still shows the layout's text.
    QStringList edits;
    // How many lines the notes hold.
    qsizetype notes = 0;
    // As the team's file names it; empty for the default picture or none.
    QString picture;
    // Why the team's file could not be read; empty when it could.
    QString problem;
    // What the filter searches: the name, the edit texts and the notes lines
    // (without their "-"), case-folded, one a line.
    QString searched;
};

struct TeamTableColumn
{
    enum class Kind { Team, Ability, Edit, Notes, Picture, Pick };
    Kind kind;
    // The check box or edit of the layout.
    int number = 0;
    QString heading;
};

// The Team Table on plain values: a row per listed team, in list order,
// read against the layout; the order and the filter the user chose give
// the rows shown.
class TeamTable
{
public:
    // Reads the layout, failing as the layout reader does.
    explicit TeamTable(const ProgramFolder &folder);

    const QList<TeamTableColumn> &columns() const { return m_columns; }
    const Layout &layout() const { return m_layout; }

    // The team list as it now stands, every team read from its file.
    void setTeams(const QStringList &teams);
    // Rows the list gained at index, read from their files.
    void insertTeams(qsizetype index, const QStringList &teams);
    void removeTeams(qsizetype index, qsizetype count);
    // The teams' files changed: every row of theirs is read again.
    void reread(const QStringList &teams);
    void setPicks(const PickList &picks);

    // In list order.
    qsizetype size() const { return m_rows.size(); }
    const TeamTableRow &row(qsizetype index) const { return m_rows.at(index); }
    // What a cell shows as text; the picture column shows none.
    QString text(qsizetype row, int column) const;
    // "1st 3", "2nd 7" or "DNP 2", then " picked" or " declined"; empty off the pick list.
    QString pickText(const QString &team) const;

    // Abilities sort marked, ticked, none; texts in natural order, or by value
    // where every text of the column is a plain number, with empty ones last either way; notes by their number;
    // pictures first; picks by list and place with the others last. Ties stay in list order. Column -1 is list order.
    void sortBy(int column, Qt::SortOrder order);
    // Every word must be in one of a team's texts, or start a word of the
    // caption of an ability the team has ticked or marked; case is ignored.
    void setFilter(const QString &text);
    // The rows shown, in order, as indexes in list order.
    const QList<qsizetype> &shown() const { return m_shown; }
    // "42 teams · 37 with a picture · 40 with notes · showing 12".
    QString status() const;

private:
    TeamTableRow read(TeamRecordReader &reader, const QString &team) const;
    TeamRecordReader reader() const { return TeamRecordReader(m_folder, m_layout); }
    // The text a row shows in a Team or Edit column.
    static QStringView textOf(const TeamTableRow &row, const TeamTableColumn &column);
    // Negative when row a comes first in ascending order; byValue compares
    // the texts as plain numbers.
    int compare(const TeamTableRow &a, const TeamTableRow &b, bool byValue) const;
    bool matches(const TeamTableRow &row) const;
    void sort();
    void applyFilter();

    ProgramFolder m_folder;
    Layout m_layout;
    QStringList m_editTexts;
    // Each check box's caption as case-folded words.
    QList<QStringList> m_captionWords;
    QList<TeamTableColumn> m_columns;
    QList<TeamTableRow> m_rows;
    QHash<QString, PickPlace> m_places;
    QHash<QString, PickState> m_states;

    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    // Case-folded, each with the check boxes whose caption it starts a word of.
    QStringList m_words;
    QList<QList<int>> m_wordAbilities;
    // Every row in the chosen order, and those of them that pass the filter.
    QList<qsizetype> m_sorted;
    QList<qsizetype> m_shown;
};

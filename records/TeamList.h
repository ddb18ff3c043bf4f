#pragma once

#include "platform/ProgramFolder.h"

#include <QString>
#include <QStringList>

// The team list: its rows, kept in ascending order ignoring case (duplicates
// allowed), and its file "teams.lst" with the backup "teams.bak".
class TeamList
{
public:
    explicit TeamList(const ProgramFolder &folder);

    // At start: reads "teams.lst", or "teams.bak" when only it is there, then
    // leaves only "teams.bak" while the program runs, so that after an
    // unclean end the next start recovers the list from it. Fails with
    // "Cannot open file teams.lst" when the list cannot be read.
    void load();
    // At Exit: writes "teams.lst". A list that could not be read at start is
    // still whole on disk, and this run's rows are not put in its place.
    void save() const;
    // After every change while running: rewrites "teams.bak" whole, so a
    // start after a crash or a kill recovers the list as it was last changed.
    // Nothing is written for a list that could not be read at start.
    void saveBackup() const;

    const QStringList &rows() const { return m_rows; }
    qsizetype size() const { return m_rows.size(); }
    // Fails with "Range check error" for an index outside the list.
    QString at(qsizetype index) const;
    // Where a row goes in the sorted list: after the rows equal to it.
    qsizetype insertionIndex(const QString &row) const;
    qsizetype insert(const QString &row);
    // Inserts every row as insert() one after another would, equal rows in
    // the order given, in one pass over the list.
    void insertMany(QStringList rows);
    // How many of rows, once inserted, stand before a row already listed.
    static qsizetype countBefore(const QStringList &rows, const QString &row);
    void removeAt(qsizetype index);
    // Replaces every row, sorting once.
    void setRows(QStringList rows);

    // The list file: one row per line.
    static QStringList readFile(const QString &path);
    static void writeFile(const QString &path, const QStringList &rows);

private:
    void checkIndex(qsizetype index) const;

    ProgramFolder m_folder;
    QStringList m_rows;
    // False while the list file has not been read since start.
    bool m_read = false;
};

// Team names dragged from one of the program's lists to another: the names
// one a line, UTF-8.
inline const QString teamNamesMimeType = QStringLiteral("application/x-dudozive-team");
QByteArray teamNamesToMime(const QStringList &names);
QStringList teamNamesFromMime(const QByteArray &data);

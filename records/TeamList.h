#pragma once

#include "platform/ProgramFolder.h"
#include "records/ListChangeRecord.h"
#include "records/RowBlocks.h"

#include <QString>
#include <QStringList>

// The team list: its rows, kept in natural order (254 before 1678; ties in
// the order they came, duplicates allowed), and its file "teams.lst" with the backup "teams.bak" and the
// change record "teams.chg" beside it.
class TeamList
{
public:
    // Past this many rows added and removed since "teams.bak" was written, a
    // change rewrites it whole instead of growing the record: a start replays
    // at most this many.
    static constexpr qsizetype maxRecordedChanges = 1000;

    explicit TeamList(const ProgramFolder &folder);

    // At start: reads "teams.lst", or "teams.bak" when only it is there, then
    // leaves only "teams.bak" while the program runs, so that after an
    // unclean end the next start recovers the list from it. The changes of
    // "teams.chg" written against the list read are then made again; a record
    // written against another list (one that already holds its changes) is
    // removed. Fails with "Cannot open file teams.lst" when the list cannot
    // be read, and with "Cannot open file teams.chg" for the record.
    void load();
    // At Exit: writes "teams.lst" and removes the record, so the list file
    // holds every change, also for a copy of the program that knows no
    // record. A list that could not be read at start is still whole on disk,
    // and this run's rows are not put in its place.
    void save();
    // After every change while running: appends the rows removed and added
    // to "teams.chg" and forces them to disk, so a start after a crash, a
    // kill or a power cut recovers the list as it was last changed. Past
    // maxRecordedChanges, or when the record is not as this run left it,
    // "teams.bak" is rewritten whole instead and the record begins anew.
    // Nothing is written for a list that could not be read at start.
    void record(const QStringList &removed, const QStringList &added);

    // Every row, copied out: for a pass over the whole list.
    QStringList rows() const { return m_rows.toList(); }
    qsizetype size() const { return m_rows.size(); }
    // Fails with "Range check error" for an index outside the list.
    QString at(qsizetype index) const;
    // Where a row goes in the sorted list: after the rows equal to it.
    qsizetype insertionIndex(const QString &row) const;
    qsizetype insert(const QString &row);
    // The index of the last row equal to row; -1 when none is.
    qsizetype lastIndexOf(const QString &row) const;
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
    void replayRecord();
    // Makes the changes one after another, each as insert() or removeAt() would.
    void replay(const QList<ListChange> &changes);
    // Rewrites "teams.bak" with the rows as they stand and starts the record anew.
    void fold();
    void removeRecord();

    ProgramFolder m_folder;
    RowBlocks m_rows;
    // False while the list file has not been read since start.
    bool m_read = false;
    // The list "teams.bak" holds, which the record changes.
    ListIdentity m_base;
    // How many bytes and rows the record holds as this run left it; -1 bytes when it is not to be appended to.
    qint64 m_recordSize = 0;
    qsizetype m_recordedRows = 0;
};

// Team names dragged from one of the program's lists to another: the names
// one a line, UTF-8.
inline const QString teamNamesMimeType = QStringLiteral("application/x-dudozive-team");
QByteArray teamNamesToMime(const QStringList &names);
QStringList teamNamesFromMime(const QByteArray &data);

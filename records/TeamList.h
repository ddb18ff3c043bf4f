#pragma once

#include "platform/ProgramFolder.h"
#include "records/ListChangeRecord.h"
#include "records/RowBlocks.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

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
    // removed. A list read out of order is written back in order, once, so
    // that later starts find it sorted. Fails with "Cannot open file
    // teams.lst" when the list cannot be read, and with "Cannot open file
    // teams.chg" for the record.
    void load();
    // The rows a start on the folder would list, found as load() finds them
    // but without writing anything: for another copy's folder, running or
    // killed. None when the folder holds no list ("teams.lst", "teams.bak" or
    // a record of changes to an empty list). Fails as load() does.
    static std::optional<QStringList> readFolder(const ProgramFolder &folder);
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
    // A change whose write fails stays pending and is written with the next
    // one, before it; the failure is raised. When undo is given, it is asked
    // first to undo the change: if it has (true), nothing stays pending of it.
    // Nothing is written for a list that could not be read at start.
    void record(const QStringList &removed, const QStringList &added, const std::function<bool()> &undo = {});

    // Every row, copied out: for a pass over the whole list.
    QStringList rows() const { return m_rows.toList(); }
    qsizetype size() const { return m_rows.size(); }
    // Fails with "Range check error" for an index outside the list.
    QString at(qsizetype index) const;
    // The first row that is exactly row, among those it ties with; -1 for none.
    qsizetype indexOf(const QString &row) const;
    // Where a row goes in the sorted list: after the rows equal to it.
    qsizetype insertionIndex(const QString &row) const;
    qsizetype insert(const QString &row);
    // Inserts every row as insert() one after another would, equal rows in
    // the order given, in one pass over the list.
    void insertMany(QStringList rows);
    // How many of rows, once inserted, stand before a row already listed.
    static qsizetype countBefore(const QStringList &rows, const QString &row);
    void removeAt(qsizetype index);
    // Replaces every row, sorting once; false when they were not in order.
    bool setRows(QStringList rows);

    // The list file: one row per line.
    static QStringList readFile(const QString &path);
    static void writeFile(const QString &path, const QStringList &rows);

private:
    // The lines of a change not yet in the record, and how many rows it counts.
    struct Unwritten
    {
        QByteArray lines;
        qsizetype rows = 0;
    };
    // The record beside the list as read, and its number of bytes.
    struct RecordRead
    {
        ListChangeRecord::Contents contents;
        qint64 size = 0;
    };

    void checkIndex(qsizetype index) const;
    // The record beside the list when it was written against the list read;
    // none when there is none or it changes another list.
    std::optional<RecordRead> recordOfList() const;
    // True when it wrote the list whole.
    bool replayRecord();
    void writeUnwritten();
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
    // Changes made whose write failed, in order.
    QList<Unwritten> m_unwritten;
};

// Team names dragged from one of the program's lists to another: the names
// one a line, UTF-8.
inline const QString teamNamesMimeType = QStringLiteral("application/x-dudozive-team");
QByteArray teamNamesToMime(const QStringList &names);
QStringList teamNamesFromMime(const QByteArray &data);

#include "records/TeamList.h"

#include "platform/DurableAppend.h"
#include "platform/Failure.h"
#include "platform/FileServices.h"
#include "platform/TextFile.h"
#include "records/NaturalOrder.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <optional>

namespace {

// Team names are mostly numbers: 254 comes before 1678.
bool rowLess(const QString &a, const QString &b) { return naturalLess(a, b); }

ListIdentity identityOf(const RowBlocks &rows)
{
    ListIdentity identity;
    for (const QString &row : rows)
        identity.add(row);
    return identity;
}

// Returns the identity of the rows written, taken on the way while each row is at hand.
template <typename Rows>
ListIdentity writeRows(const QString &path, const Rows &rows)
{
    // A link is refused by its own message, not hidden behind "Cannot create file".
    FileServices::refuseLink(path);
    std::optional<StagedFileWriter> writer;
    try {
        writer.emplace(path);
    } catch (const Failure &) {
        throw Failure::cannotCreate(QFileInfo(path).fileName());
    }
    ListIdentity identity;
    for (const QString &row : rows) {
        writer->writeLine(row);
        identity.add(row);
    }
    writer->commit();
    return identity;
}

} // namespace

TeamList::TeamList(const ProgramFolder &folder)
    : m_folder(folder)
{
}

void TeamList::load()
{
    const QString list = m_folder.filePath(ProgramFolder::teamListName);
    const QString backup = m_folder.filePath(ProgramFolder::teamListBackupName);
    m_rows = RowBlocks();
    m_unwritten.clear();
    bool inOrder = true;
    if (FileServices::fileExists(list)) {
        inOrder = setRows(readFile(list));
    } else if (FileServices::fileExists(backup)) {
        FileServices::renameFile(backup, list);
        inOrder = setRows(readFile(list));
    }
    m_read = true;
    FileServices::deleteFile(backup);
    FileServices::renameFile(list, backup);
    m_base = identityOf(m_rows);
    m_recordSize = 0;
    m_recordedRows = 0;
    if (replayRecord() || inOrder)
        return;
    // Sorted on disk once, instead of again at every start after a kill. A failure loses nothing: the list
    // file stays as it was and is sorted in memory.
    try {
        fold();
    } catch (const Failure &) {
    }
}

std::optional<QStringList> TeamList::readFolder(const ProgramFolder &folder)
{
    TeamList teams(folder);
    bool listed = false;
    for (const QString &name : {ProgramFolder::teamListName, ProgramFolder::teamListBackupName}) {
        const QString path = folder.filePath(name);
        if (FileServices::fileExists(path)) {
            teams.setRows(readFile(path));
            listed = true;
            break;
        }
    }
    teams.m_base = identityOf(teams.m_rows);
    const std::optional<RecordRead> record = teams.recordOfList();
    if (record)
        teams.replay(record->contents.changes);
    else if (!listed)
        return std::nullopt;
    return teams.rows();
}

std::optional<TeamList::RecordRead> TeamList::recordOfList() const
{
    const QString path = m_folder.filePath(ProgramFolder::teamListChangesName);
    if (!FileServices::fileExists(path))
        return std::nullopt;
    QFile file(path);
    QByteArray bytes;
    try {
        FileServices::openForReading(file);
        errno = 0;
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw Failure::fromFile(file);
    } catch (const Failure &) {
        throw Failure::cannotOpen(ProgramFolder::teamListChangesName);
    }
    RecordRead record{ListChangeRecord::parse(bytes), bytes.size()};
    // Its changes are in the list already (the program ended after writing the list and before removing the
    // record), or it belongs to a list no longer there.
    if (record.contents.base != m_base)
        return std::nullopt;
    return record;
}

bool TeamList::replayRecord()
{
    const std::optional<RecordRead> record = recordOfList();
    if (!record) {
        FileServices::deleteFile(m_folder.filePath(ProgramFolder::teamListChangesName));
        return false;
    }
    replay(record->contents.changes);
    m_recordedRows = record->contents.changes.size();
    if (record->contents.whole) {
        m_recordSize = record->size;
        return false;
    }
    // Appending after a cut-off change would run into it: the list is written whole, and until that has been
    // done once, a size the record cannot have makes every change write it whole.
    m_recordSize = -1;
    fold();
    return true;
}

void TeamList::replay(const QList<ListChange> &changes)
{
    for (const ListChange &change : changes) {
        if (change.kind == ListChange::Kind::Add) {
            insert(change.row);
            continue;
        }
        // The row removed is the first one equal to it among those it ties with.
        if (const qsizetype index = indexOf(change.row); index != -1)
            m_rows.removeAt(index);
    }
}

void TeamList::save()
{
    const QString list = m_folder.filePath(ProgramFolder::teamListName);
    if (!m_read && FileServices::fileExists(list))
        throw Failure(
            QStringLiteral("%1 could not be read at start and is left as it was").arg(ProgramFolder::teamListName));
    writeRows(list, m_rows);
    m_unwritten.clear();
    if (m_read)
        removeRecord();
}

void TeamList::record(const QStringList &removed, const QStringList &added, const std::function<bool()> &undo)
{
    if (!m_read)
        return;
    m_unwritten.append({ListChangeRecord::changeLines(removed, added), removed.size() + added.size()});
    try {
        writeUnwritten();
    } catch (const Failure &) {
        if (undo && undo())
            m_unwritten.removeLast();
        throw;
    }
}

void TeamList::writeUnwritten()
{
    QByteArray lines;
    qsizetype rows = 0;
    for (const Unwritten &change : std::as_const(m_unwritten)) {
        lines += change.lines;
        rows += change.rows;
    }
    if (m_recordedRows + rows > maxRecordedChanges) {
        fold();
        return;
    }
    QByteArray bytes = m_recordSize == 0 ? ListChangeRecord::header(m_base) : QByteArray();
    bytes += lines;
    // Another record in its place than the one this run wrote: the list is written whole instead.
    if (!DurableAppend::append(m_folder.filePath(ProgramFolder::teamListChangesName), bytes, m_recordSize)) {
        fold();
        return;
    }
    m_recordSize += bytes.size();
    m_recordedRows += rows;
    m_unwritten.clear();
}

void TeamList::fold()
{
    m_base = writeRows(m_folder.filePath(ProgramFolder::teamListBackupName), m_rows);
    m_unwritten.clear();
    // From here the record changes a list no longer there, so nothing is appended to it. It goes once the
    // list written is surely on disk; until then a power cut may bring back the list it changes. Left behind,
    // it is removed by the next change or the next start, so its failure is no failure of the change.
    m_recordSize = -1;
    m_recordedRows = 0;
    try {
        removeRecord();
    } catch (const Failure &) {
    }
}

void TeamList::removeRecord()
{
    const QString path = m_folder.filePath(ProgramFolder::teamListChangesName);
    if (FileServices::fileExists(path)) {
        // The list file just written is on disk before the record it replaces is gone.
        DurableAppend::syncFolder(m_folder.path());
        FileServices::deleteFile(path);
    }
    m_recordSize = 0;
    m_recordedRows = 0;
}

void TeamList::checkIndex(qsizetype index) const
{
    if (index < 0 || index >= m_rows.size())
        throw Failure::rangeCheck();
}

QString TeamList::at(qsizetype index) const
{
    checkIndex(index);
    return m_rows.at(index);
}

qsizetype TeamList::insertionIndex(const QString &row) const
{
    return m_rows.partitionPoint([&row](const QString &listed) { return !rowLess(row, listed); });
}

qsizetype TeamList::indexOf(const QString &row) const
{
    for (qsizetype i = m_rows.partitionPoint([&](const QString &listed) { return rowLess(listed, row); });
         i < m_rows.size() && !rowLess(row, m_rows.at(i)); ++i) {
        if (m_rows.at(i) == row)
            return i;
    }
    return -1;
}

qsizetype TeamList::insert(const QString &row)
{
    const qsizetype index = insertionIndex(row);
    m_rows.insert(index, row);
    return index;
}

void TeamList::insertMany(QStringList rows)
{
    // A stable sort keeps equal rows in their order; the merge puts the rows
    // already listed first among equals, as upper_bound does one at a time.
    std::stable_sort(rows.begin(), rows.end(), rowLess);
    QStringList listed = m_rows.take();
    QStringList merged;
    merged.reserve(listed.size() + rows.size());
    std::merge(std::make_move_iterator(listed.begin()), std::make_move_iterator(listed.end()),
               std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()), std::back_inserter(merged),
               rowLess);
    m_rows = RowBlocks(std::move(merged));
}

qsizetype TeamList::countBefore(const QStringList &rows, const QString &row)
{
    return std::count_if(rows.cbegin(), rows.cend(), [&row](const QString &r) { return rowLess(r, row); });
}

void TeamList::removeAt(qsizetype index)
{
    checkIndex(index);
    m_rows.removeAt(index);
}

bool TeamList::setRows(QStringList rows)
{
    // The list file is written sorted, so this is usually only a check.
    const bool inOrder = std::is_sorted(rows.cbegin(), rows.cend(), rowLess);
    if (!inOrder)
        std::stable_sort(rows.begin(), rows.end(), rowLess);
    m_rows = RowBlocks(std::move(rows));
    return inOrder;
}

QStringList TeamList::readFile(const QString &path)
{
    std::optional<TextFileReader> reader;
    try {
        reader.emplace(path);
    } catch (const Failure &) {
        throw Failure::cannotOpen(QFileInfo(path).fileName());
    }
    QStringList rows;
    QString line;
    while (reader->readLine(line))
        rows.append(line);
    return rows;
}

void TeamList::writeFile(const QString &path, const QStringList &rows) { writeRows(path, rows); }

QByteArray teamNamesToMime(const QStringList &names) { return names.join(u'\n').toUtf8(); }

QStringList teamNamesFromMime(const QByteArray &data)
{
    if (data.isEmpty())
        return {};
    return QString::fromUtf8(data).split(u'\n');
}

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
#include <map>
#include <optional>

namespace {

// Team names are mostly numbers: 254 comes before 1678.
bool rowLess(const QString &a, const QString &b) { return naturalLess(a, b); }

struct RowLess
{
    bool operator()(const QString &a, const QString &b) const { return rowLess(a, b); }
};

} // namespace

TeamList::TeamList(const ProgramFolder &folder)
    : m_folder(folder)
{
}

void TeamList::load()
{
    const QString list = m_folder.filePath(ProgramFolder::teamListName);
    const QString backup = m_folder.filePath(ProgramFolder::teamListBackupName);
    m_rows.clear();
    if (FileServices::fileExists(list)) {
        setRows(readFile(list));
    } else if (FileServices::fileExists(backup)) {
        FileServices::renameFile(backup, list);
        setRows(readFile(list));
    }
    m_read = true;
    FileServices::deleteFile(backup);
    FileServices::renameFile(list, backup);
    m_base = ListIdentity::of(m_rows);
    m_recordSize = 0;
    m_recordedRows = 0;
    replayRecord();
}

void TeamList::replayRecord()
{
    const QString path = m_folder.filePath(ProgramFolder::teamListChangesName);
    if (!FileServices::fileExists(path))
        return;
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
    const ListChangeRecord::Contents record = ListChangeRecord::parse(bytes);
    if (record.base != m_base) {
        // Its changes are in the list already (the program ended after writing the list and before
        // removing the record), or it belongs to a list no longer there.
        FileServices::deleteFile(path);
        return;
    }
    replay(record.changes);
    m_recordedRows = record.changes.size();
    // Appending after a cut-off change would run into it: a size the record cannot have makes every
    // change write the list whole until that has been done once.
    m_recordSize = record.whole ? bytes.size() : -1;
    if (!record.whole)
        fold();
}

void TeamList::replay(const QList<ListChange> &changes)
{
    // The rows that tie with each changed row, where they stand in the list and as they stand
    // after the changes: a row added goes after its equals, as insert() puts it, a row removed is the
    // first one equal to it.
    struct Equals
    {
        qsizetype first;
        qsizetype last;
        QStringList rows;
    };
    std::map<QString, Equals, RowLess> changed;
    for (const ListChange &change : changes) {
        auto group = changed.find(change.row);
        if (group == changed.end()) {
            const auto [first, last] = std::equal_range(m_rows.cbegin(), m_rows.cend(), change.row, rowLess);
            group = changed
                        .emplace(change.row,
                                 Equals{first - m_rows.cbegin(), last - m_rows.cbegin(), QStringList(first, last)})
                        .first;
        }
        if (change.kind == ListChange::Kind::Add)
            group->second.rows.append(change.row);
        else
            group->second.rows.removeOne(change.row);
    }
    // Every stretch of rows between the changed ones moves by what the changes before it added or
    // removed. In place, since a fresh process pays for every page of a second list of a million rows:
    // the stretches that move towards the front go first, in order, then those that move towards the
    // back, from the back; each lands only where rows have already left.
    struct Stretch
    {
        qsizetype from;
        qsizetype to;
        qsizetype size;
    };
    QList<Stretch> stretches;
    qsizetype from = 0;
    qsizetype shift = 0;
    for (const auto &[row, equals] : changed) {
        stretches.append({from, from + shift, equals.first - from});
        shift += equals.rows.size() - (equals.last - equals.first);
        from = equals.last;
    }
    stretches.append({from, from + shift, m_rows.size() - from});
    const qsizetype size = m_rows.size() + shift;
    if (shift > 0)
        m_rows.resize(size);
    for (const Stretch &stretch : stretches) {
        if (stretch.to < stretch.from)
            std::move(m_rows.begin() + stretch.from, m_rows.begin() + stretch.from + stretch.size,
                      m_rows.begin() + stretch.to);
    }
    for (auto stretch = stretches.crbegin(); stretch != stretches.crend(); ++stretch) {
        if (stretch->to > stretch->from)
            std::move_backward(m_rows.begin() + stretch->from, m_rows.begin() + stretch->from + stretch->size,
                               m_rows.begin() + stretch->to + stretch->size);
    }
    // The changed rows go into the gaps after the stretches before them.
    auto stretch = stretches.cbegin();
    for (const auto &[row, equals] : changed) {
        std::copy(equals.rows.cbegin(), equals.rows.cend(), m_rows.begin() + stretch->to + stretch->size);
        ++stretch;
    }
    if (shift < 0)
        m_rows.resize(size);
}

void TeamList::save()
{
    const QString list = m_folder.filePath(ProgramFolder::teamListName);
    if (!m_read && FileServices::fileExists(list))
        throw Failure(
            QStringLiteral("%1 could not be read at start and is left as it was").arg(ProgramFolder::teamListName));
    writeFile(list, m_rows);
    if (m_read)
        removeRecord();
}

void TeamList::record(const QStringList &removed, const QStringList &added)
{
    if (!m_read)
        return;
    const qsizetype rows = removed.size() + added.size();
    if (m_recordedRows + rows > maxRecordedChanges) {
        fold();
        return;
    }
    QByteArray bytes = m_recordSize == 0 ? ListChangeRecord::header(m_base) : QByteArray();
    bytes += ListChangeRecord::changeLines(removed, added);
    // Another record in its place than the one this run wrote: the list is written whole instead.
    if (!DurableAppend::append(m_folder.filePath(ProgramFolder::teamListChangesName), bytes, m_recordSize)) {
        fold();
        return;
    }
    m_recordSize += bytes.size();
    m_recordedRows += rows;
}

void TeamList::fold()
{
    writeFile(m_folder.filePath(ProgramFolder::teamListBackupName), m_rows);
    m_base = ListIdentity::of(m_rows);
    removeRecord();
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
    return std::upper_bound(m_rows.cbegin(), m_rows.cend(), row, rowLess) - m_rows.cbegin();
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
    QStringList merged;
    merged.reserve(m_rows.size() + rows.size());
    std::merge(std::make_move_iterator(m_rows.begin()), std::make_move_iterator(m_rows.end()),
               std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()), std::back_inserter(merged),
               rowLess);
    m_rows = std::move(merged);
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

void TeamList::setRows(QStringList rows)
{
    // The list file is written sorted, so this is usually only a check.
    if (!std::is_sorted(rows.cbegin(), rows.cend(), rowLess))
        std::stable_sort(rows.begin(), rows.end(), rowLess);
    m_rows = std::move(rows);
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

void TeamList::writeFile(const QString &path, const QStringList &rows)
{
    // A link is refused by its own message, not hidden behind "Cannot create file".
    FileServices::refuseLink(path);
    std::optional<TextFileWriter> writer;
    try {
        writer.emplace(path, TextFileWriter::Mode::Atomic);
    } catch (const Failure &) {
        throw Failure::cannotCreate(QFileInfo(path).fileName());
    }
    for (const QString &row : rows)
        writer->writeLine(row);
    writer->commit();
}

QByteArray teamNamesToMime(const QStringList &names) { return names.join(u'\n').toUtf8(); }

QStringList teamNamesFromMime(const QByteArray &data)
{
    if (data.isEmpty())
        return {};
    return QString::fromUtf8(data).split(u'\n');
}

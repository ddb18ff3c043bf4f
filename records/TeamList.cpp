#include "records/TeamList.h"

#include "platform/Failure.h"
#include "platform/FileServices.h"
#include "platform/TextFile.h"

#include <QFileInfo>

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

bool lessIgnoringCase(const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; }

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
}

void TeamList::save() const
{
    const QString list = m_folder.filePath(ProgramFolder::teamListName);
    if (!m_read && FileServices::fileExists(list))
        throw Failure(
            QStringLiteral("%1 could not be read at start and is left as it was").arg(ProgramFolder::teamListName));
    writeFile(list, m_rows);
}

void TeamList::saveBackup() const
{
    if (m_read)
        writeFile(m_folder.filePath(ProgramFolder::teamListBackupName), m_rows);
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
    return std::upper_bound(m_rows.cbegin(), m_rows.cend(), row, lessIgnoringCase) - m_rows.cbegin();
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
    std::stable_sort(rows.begin(), rows.end(), lessIgnoringCase);
    QStringList merged;
    merged.reserve(m_rows.size() + rows.size());
    std::merge(std::make_move_iterator(m_rows.begin()), std::make_move_iterator(m_rows.end()),
               std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()), std::back_inserter(merged),
               lessIgnoringCase);
    m_rows = std::move(merged);
}

qsizetype TeamList::countBefore(const QStringList &rows, const QString &row)
{
    return std::count_if(rows.cbegin(), rows.cend(), [&row](const QString &r) { return lessIgnoringCase(r, row); });
}

void TeamList::removeAt(qsizetype index)
{
    checkIndex(index);
    m_rows.removeAt(index);
}

void TeamList::setRows(QStringList rows)
{
    // The list file is written sorted, so this is usually only a check.
    if (!std::is_sorted(rows.cbegin(), rows.cend(), lessIgnoringCase))
        std::stable_sort(rows.begin(), rows.end(), lessIgnoringCase);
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

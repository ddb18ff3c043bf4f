#include "records/TeamStore.h"

#include "platform/Failure.h"
#include "platform/FileServices.h"
#include "platform/TextFile.h"
#include "records/PictureNames.h"
#include "records/TeamFile.h"
#include "records/TeamFileLookup.h"

#include <QFileInfo>

#include <cerrno>

namespace {

// Past this many files a batch is put in place: each holds a descriptor until then, with the picture it
// names, beside the replaced files waiting to be let go and what the rest of the program holds. Each batch
// costs a turn of the disk for its rows, so the more the better, up to where a kill's loss of the batch is
// felt.
qsizetype batchFiles()
{
    constexpr qint64 heldElsewhere = 256;
    static const qsizetype files = qsizetype(
        qBound(qint64(16),
               (FileServices::openFilesAllowed() - FileServices::ReplacedFiles::mostWaiting - heldElsewhere) / 2,
               qint64(1024)));
    return files;
}

void writeCopy(StagedFileWriter &copy, FileServices::ReadOnlyFile &from)
{
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    while (const qint64 got = from.read(chunk.data(), chunk.size()))
        copy.write(QByteArrayView(chunk.constData(), got));
}

Failure changedMeanwhile(const QString &fileName)
{
    return Failure(QStringLiteral("%1 was changed meanwhile and was left as it is").arg(fileName));
}

} // namespace

TeamStore::TeamStore(const ProgramFolder &folder, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
{
}

QString TeamStore::pathOf(const QString &teamName) const { return TeamFileLookup(m_folder).pathOf(teamName); }

bool TeamStore::hasFile(const QString &teamName) const { return FileServices::fileExists(pathOf(teamName)); }

bool TeamStore::isOneTeam(const QString &a, const QString &b) const
{
    return a == b || (a.compare(b, Qt::CaseInsensitive) == 0 && pathOf(a) == pathOf(b));
}

TeamStore::Shown TeamStore::read(const QString &teamName, TeamRecordReader &reader) const
{
    const QString path = pathOf(teamName);
    const std::optional<QByteArray> bytes = TeamFile::shownBytes(path);
    if (!bytes)
        return {reader.blank(), TeamFileState::of(path)};
    return {reader.readBytes(*bytes), TeamFileState::ofBytes(*bytes)};
}

std::optional<TeamFileState> TeamStore::save(const QString &teamName, const QStringList &lines,
                                             const TeamFileState &read, IfChanged ifChanged)
{
    const QString path = pathOf(teamName);
    const bool changed = read.changedAt(path);
    if (changed && ifChanged == IfChanged::Keep)
        return std::nullopt;
    // Encoded first: a character the file cannot hold leaves the file untouched.
    const QByteArray bytes = TeamFile::bytesOf(lines);
    using Staged = FileServices::StagedFile;
    Staged file(path, read.exists() || changed ? FileServices::Placing::Replace : FileServices::Placing::New,
                FileServices::Sync::ToDisk);
    file.write(bytes);
    file.commit();
    emit teamsWritten({teamName});
    return TeamFileState::ofBytes(bytes);
}

void TeamStore::copyIn(const QString &source, const QString &teamName, const TeamFileState &seen)
{
    const QString path = pathOf(teamName);
    if (seen.changedAt(path))
        throw changedMeanwhile(QFileInfo(path).fileName());
    // Opened first: a file that cannot be read is named before anything is made.
    FileServices::ReadOnlyFile from(source);
    StagedFileWriter copy(path, seen.exists() ? FileServices::Placing::Replace : FileServices::Placing::New);
    writeCopy(copy, from);
    copy.commit();
    emit teamsWritten({teamName});
}

QString TeamStore::copyPictureIn(const QString &source, const QString &teamName)
{
    const QFileInfo chosen(source);
    const QString canonicalFolder = QFileInfo(m_folder.path()).canonicalFilePath();
    // Kept by its own name only where a team file's line can hold that name.
    if (ProgramFolder::isBareName(chosen.fileName()) && !Cp1252::firstUnheld(chosen.fileName())
        && QFileInfo(chosen.absolutePath()).canonicalFilePath() == canonicalFolder)
        return chosen.fileName();
    const QString wanted = teamName + pictureExtension(chosen.fileName());
    for (;;) {
        const PicturePlace place = PictureNames(m_folder).place(source, wanted);
        if (place.alreadyHere)
            return place.name;
        const QString path = m_folder.filePath(place.name);
        // Opened first: a file that cannot be read is named before anything is made.
        FileServices::ReadOnlyFile from(source);
        try {
            StagedFileWriter copy(path, FileServices::Placing::New);
            writeCopy(copy, from);
            copy.commit();
            return place.name;
        } catch (const Failure &) {
            // Taken since it was seen free: the next name is looked for.
            if (FileServices::stateOf(path).kind == FileServices::NameState::Kind::None)
                throw;
        }
    }
}

bool TeamStore::rename(const QString &from, const QString &to)
{
    const QString path = pathOf(from);
    if (!FileServices::fileExists(path))
        return false;
    FileServices::renameFileOrFail(path, m_folder.teamFilePath(to));
    return true;
}

TeamStore::Batch::Batch(TeamStore &store, FileServices::Sync sync, Listing listing)
    : m_store(store)
    , m_sync(sync)
    , m_listing(std::move(listing))
{
}

TeamStore::Batch::~Batch()
{
    if (!m_written.isEmpty())
        emit m_store.teamsWritten(m_written);
}

void TeamStore::Batch::addRow(const QString &row) { m_rows.append(row); }

StagedFileWriter &TeamStore::Batch::addNew(const QString &teamName, const std::optional<QString> &row)
{
    Entry &entry = m_entries.emplace_back();
    entry.teamName = teamName;
    entry.row = row;
    entry.path = m_store.folder().teamFilePath(teamName);
    try {
        entry.file.emplace(entry.path, FileServices::Placing::New, m_sync);
    } catch (...) {
        m_entries.pop_back();
        throw;
    }
    return *entry.file;
}

StagedFileWriter &TeamStore::Batch::addReplacement(const QString &teamName, const QString &fileName,
                                                   const TeamFileState &read, const std::optional<QString> &row)
{
    Entry &entry = m_entries.emplace_back();
    entry.teamName = teamName;
    entry.row = row;
    entry.read = read;
    entry.path = m_store.folder().filePath(fileName);
    try {
        // Load Text writes no replacements, so every one is synced.
        entry.file.emplace(entry.path);
    } catch (...) {
        m_entries.pop_back();
        throw;
    }
    return *entry.file;
}

void TeamStore::Batch::discardLast() { m_entries.pop_back(); }

void TeamStore::Batch::addCopy(const QString &source, const QString &name)
{
    const QString path = m_store.folder().filePath(name);
    // Copied in by an earlier batch, or there all along.
    if (FileServices::fileExists(path) && FileServices::sameContents(source, path))
        return;
    FileServices::ReadOnlyFile from(source);
    Entry &entry = m_entries.back();
    StagedFileWriter &copy = entry.copies.emplace_back(path, FileServices::Placing::New, m_sync);
    entry.copySources.append(source);
    entry.copyNames.append(name);
    writeCopy(copy, from);
}

bool TeamStore::Batch::isFull() const { return qsizetype(m_entries.size()) >= batchFiles(); }

QList<TeamStore::Batch::Placed> TeamStore::Batch::place(AtFailure atFailure)
{
    // Whatever comes of it, the next batch starts empty.
    std::list<Entry> entries = std::exchange(m_entries, {});
    QStringList rows = std::exchange(m_rows, {});
    QList<FileServices::StagedFile *> staged;
    for (Entry &entry : entries) {
        if (entry.row)
            rows.append(*entry.row);
        for (StagedFileWriter &copy : entry.copies) {
            copy.flush();
            staged.append(&copy.stagedFile());
        }
        entry.file->flush();
        staged.append(&entry.file->stagedFile());
    }
    FileServices::StagedFile::syncAll(staged);
    if (!rows.isEmpty() && m_listing.list)
        m_listing.list(rows);

    QList<Placed> placed;
    QStringList unlisted;
    bool stopped = false;
    for (Entry &entry : entries) {
        if (stopped) {
            if (entry.row)
                unlisted.append(*entry.row);
            continue;
        }
        Placed &team = placed.emplaceBack();
        team.teamName = entry.teamName;
        // A new file never takes the place of one that is there: its commit fails then, and tells.
        const bool changed = entry.read && entry.read->changedAt(entry.path);
        // A copy's name taken by another file since it was chosen: the folder changed as a team file does.
        bool copyNameTaken = false;
        try {
            if (changed)
                throw changedMeanwhile(QFileInfo(entry.path).fileName());
            qsizetype k = 0;
            for (StagedFileWriter &copy : entry.copies) {
                const QString path = m_store.folder().filePath(entry.copyNames.at(k));
                // Copied in already, by another team of the batch.
                copyNameTaken = FileServices::fileExists(path);
                if (!copyNameTaken || !FileServices::sameContents(entry.copySources.at(k), path))
                    copy.commit();
                copyNameTaken = false;
                ++k;
            }
            entry.file->commit(&m_replaced);
            m_written.append(entry.teamName);
            continue;
        } catch (const Failure &failure) {
            // A new file whose name was taken at the very last moment is as changed as one seen taken.
            team.result = changed || copyNameTaken || (!entry.read && FileServices::stateOf(entry.path).takesName())
                ? Placed::Result::Changed
                : Placed::Result::Failed;
            team.failure = failure;
            stopped = atFailure == AtFailure::Stop && team.result == Placed::Result::Failed;
        }
        if (entry.row)
            unlisted.append(*entry.row);
    }
    m_replaced.letGo();
    if (!unlisted.isEmpty() && m_listing.unlist)
        m_listing.unlist(unlisted);
    return placed;
}

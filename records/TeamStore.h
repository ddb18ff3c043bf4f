#pragma once

#include "platform/Failure.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"
#include "records/TeamFileState.h"
#include "records/TeamRecord.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <list>
#include <optional>

// The one reader and writer of a program folder's team files ("NAME.rob")
// and of the pictures copied in for them.
// Every write compares the file with what its caller read of it (its size,
// then its bytes) and never replaces a file changed since unasked; a write is
// whole or absent, and never goes through a link. Whatever shows teams
// follows teamsWritten(), whichever command wrote them.
class TeamStore : public QObject
{
    Q_OBJECT

public:
    explicit TeamStore(const ProgramFolder &folder, QObject *parent = nullptr);

    const ProgramFolder &folder() const { return m_folder; }
    // The path of the team's file, as TeamFileLookup finds it.
    QString pathOf(const QString &teamName) const;
    // True when the team's name is taken by a file or a link, even one leading nowhere.
    bool hasFile(const QString &teamName) const;
    // Whether the two names are one team's: the same name, or names in other
    // letter case whose files are one ("ALPHA" and alpha, with no ALPHA.rob).
    bool isOneTeam(const QString &a, const QString &b) const;

    // A team's record as a window shows it, and what its file held.
    struct Shown
    {
        TeamRecord record;
        TeamFileState state;
    };
    // Read from one look at the file, so the state is that of the record's
    // bytes. A team without a file, or whose link leads nowhere, shows the
    // blank record; fails as TeamFile::shownBytes() does.
    Shown read(const QString &teamName, TeamRecordReader &reader) const;

    enum class IfChanged { Keep, Replace };
    // Writes the lines as the team's file, which is replaced only once the
    // new one is whole and on the disk. When the file is no longer what read
    // saw (another window or program wrote, made or removed it), nothing is
    // written and the result is empty, unless ifChanged is Replace. A team
    // that had no file never replaces one unasked: "File already exists" for
    // one that appears at the very last moment. Gives what the file now holds.
    std::optional<TeamFileState> save(const QString &teamName, const QStringList &lines, const TeamFileState &read,
                                      IfChanged ifChanged);
    // Add File: the file at source copied whole as the team's file. seen is
    // what the team's file was when the user chose; a file changed since is
    // not replaced ("NAME was changed meanwhile").
    void copyIn(const QString &source, const QString &teamName, const TeamFileState &seen);
    // The picture file at source as the folder holds it for the team: its own
    // name when it lies directly in the folder under a bare name, else a copy
    // named after the team ("254.jpg", or the first free name as PictureNames
    // gives it), which never replaces a file; a file of the same bytes under
    // that name is taken as the copy. Gives the bare name.
    QString copyPictureIn(const QString &source, const QString &teamName);
    // The team's file, when it has one, takes the other team's name, never
    // replacing a file there and never through a link; false when it has none.
    bool rename(const QString &from, const QString &to);

    class Batch;

signals:
    // The teams' files were written; whoever shows them shows them anew.
    void teamsWritten(const QStringList &teamNames);

private:
    ProgramFolder m_folder;
};

// Team files written many at a time, as Load Text and the merges write them.
// The files of a batch are written whole beside their names and, when synced,
// forced to disk together; then the rows of the batch are listed (which
// forces them to disk), and only then do the files take their names. A kill
// thus leaves every team file written listed; a row whose file the kill kept
// from landing opens blank, and the command run again writes it.
class TeamStore::Batch
{
public:
    // How the rows get listed: list() is given each batch's rows before its
    // files take their names and fails when it cannot write them down;
    // unlist() takes back the rows of files that could not take their names,
    // and does not fail. Either may be empty, for a command that lists nothing.
    struct Listing
    {
        std::function<void(const QStringList &rows)> list;
        std::function<void(const QStringList &rows)> unlist;
    };

    // Its files forced to disk before they take their names, or left to the system.
    Batch(TeamStore &store, FileServices::Sync sync, Listing listing);
    // Throws away what was not placed and tells the store's followers which
    // teams were written.
    ~Batch();
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;

    // A row to list with the batch, for a team whose file is not written.
    void addRow(const QString &row);
    // A new team file, written through the writer given; it never takes the
    // place of a file that is there. row, if any, is listed with it.
    StagedFileWriter &addNew(const QString &teamName, const std::optional<QString> &row);
    // The file fileName of the folder (the team's, found by pathOf()),
    // replaced only when it is still what read saw.
    StagedFileWriter &addReplacement(const QString &teamName, const QString &fileName, const TeamFileState &read,
                                     const std::optional<QString> &row);
    // A copy of the file at source taking the bare name in the folder before
    // the team file added last takes its own, never in place of a file there;
    // nothing when the name holds the same bytes already.
    void addCopy(const QString &source, const QString &name);
    // Throws away the team file added last, with its copies: one whose writing failed.
    void discardLast();
    // True once the batch holds as many files as are placed at once.
    bool isFull() const;

    struct Placed
    {
        enum class Result {
            Written,
            // The file was changed, made or removed since it was read: nothing
            // was written, and the caller may read it again.
            Changed,
            // failure says why.
            Failed,
        };
        QString teamName;
        Result result = Result::Written;
        // Why it was changed or failed.
        std::optional<Failure> failure;
    };
    enum class AtFailure {
        // The teams after a team that failed are placed all the same.
        GoOn,
        // They are thrown away, their rows taken back, and not in the result.
        Stop,
    };
    // Puts the files added since the last call in place: what became of each
    // team, in the order added. Fails, placing nothing, when the files
    // cannot be written out or the rows cannot be listed.
    QList<Placed> place(AtFailure atFailure = AtFailure::GoOn);

private:
    struct Entry
    {
        QString teamName;
        std::optional<QString> row;
        std::optional<TeamFileState> read;
        QString path;
        std::optional<StagedFileWriter> file;
        // The copies the team file names, placed before it.
        std::list<StagedFileWriter> copies;
        QStringList copySources;
        QStringList copyNames;
    };

    TeamStore &m_store;
    FileServices::Sync m_sync;
    // The team files replaced, freed beside the next batches.
    FileServices::ReplacedFiles m_replaced;
    Listing m_listing;
    std::list<Entry> m_entries;
    QStringList m_rows;
    QStringList m_written;
};

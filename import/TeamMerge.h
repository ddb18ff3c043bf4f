#pragma once

#include "platform/FileServices.h"
#include "platform/ProgramFolder.h"
#include "records/Layout.h"
#include "records/TeamFile.h"
#include "records/TeamFileLookup.h"
#include "records/TeamFileState.h"
#include "records/TeamRecord.h"
#include "records/TeamStore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// Lines kept as the bytes they are, one buffer for all of them, each followed
// by a "\n" (which no line holds): the lines of thousands of teams are held
// without a string for each.
class LineBlock
{
public:
    void append(QByteArrayView line)
    {
        m_bytes.append(line);
        m_bytes.append('\n');
    }
    // Where the next line would start.
    qsizetype end() const { return m_bytes.size(); }
    // Calls take with each line that starts in [from, to).
    void forEach(const std::function<void(QByteArrayView line)> &take, qsizetype from = 0, qsizetype to = -1) const;

private:
    QByteArray m_bytes;
};

// What the other record of a team said, line by line, as its file's reader takes them.
QList<TeamFile::Entry> entriesOf(const LineBlock &lines, qsizetype from = 0, qsizetype to = -1);

// The bytes of a team file of the lines that start in [from, to), each ended with CR LF.
QByteArray fileBytesOf(const LineBlock &lines, qsizetype from = 0, qsizetype to = -1);

// An edit whose text here stays, while the other record has another.
struct EditConflict
{
    QString edit;
    QString here;
    QString there;
};

// An edit that was empty or still showed the layout's text here, and takes the other's.
struct EditTaken
{
    QString edit;
    QString text;
};

// What a merge does to one team's record, in the layout's words: check boxes
// by caption, edits by their text in the layout.
struct TeamChange
{
    QStringList ticked;
    QStringList marked;
    // Lines added to those the layout cannot show.
    QStringList keptLines;
    // Notes lines added, those that keep another's text of a conflicting edit included.
    qsizetype notes = 0;
    QList<EditTaken> edits;
    // This record's texts stay; the other's come into the notes.
    QList<EditConflict> conflicts;
    // The other folder's picture the record now shows: its name there, its
    // name here, and whether a file of the same bytes was here before the merge.
    QString pictureThere;
    QString pictureHere;
    bool pictureAlreadyHere = false;

    bool changesRecord() const;
};

// The rules both merges share, for records read against one layout: an
// ability ticked or marked there ticks or marks it here, and nothing is ever
// cleared or unmarked; an ability without a check box here joins the lines the
// layout cannot show, unless they hold it already; each notes line there that
// the notes here did not hold (spaces at the end of a line do not count) is
// appended, in order, once, and no empty one ("-"); an edit that is empty or
// still shows the layout's text takes the other's text, and of two different
// texts this one's stays and the other's comes into the notes as
// "-Driver (other scout): Alex", unless a line "-Driver: Alex" or
// "-Driver (...): Alex" holds it already.
class RecordMerge
{
public:
    explicit RecordMerge(const Layout &layout);

    // Merges the entries, in order, into record; applied is told of each entry
    // that changed it. A picture line changes nothing: where the picture goes
    // is the folder merge's to decide.
    TeamChange merge(TeamRecord &record, const QList<TeamFile::Entry> &entries,
                     const std::function<void(const TeamFile::Entry &)> &applied = {}) const;

    QString checkBoxName(qsizetype n) const;
    QString editName(qsizetype n) const;

private:
    void mergeEdit(TeamRecord &record, int n, const QString &there, TeamChange &change) const;
    // Keeps the other's text of a conflicting edit in the notes, unless they hold it.
    void keepInNotes(TeamRecord &record, int n, const QString &here, const QString &there, TeamChange &change) const;
    QStringList &notesOf(TeamRecord &record) const { return m_hasMemo ? record.notes : record.keptLines; }

    QStringList m_captions;
    QStringList m_editTexts;
    bool m_hasMemo;
};

struct MergeFile;

// One team of a merge as its plan keeps it, for the preview and the writing.
// What its file is to hold is kept while the plan's files take little memory,
// and planned again when it is written past that, so a plan of a million
// teams holds few of their lines.
struct MergeTeam
{
    enum class Outcome { New, Changed, Unchanged, Skipped };
    enum class Skip {
        // No bare name of a file in the program's folder.
        NameRefused,
        // Open in a team window with changes not saved, which the merge would overwrite.
        UnsavedChanges,
        // Listed in the other folder without a team file there.
        NoFileThere,
        // Its file here or there could not be read or written, or would be too large: failure says why.
        Failure,
    };

    QString name;
    Outcome outcome = Outcome::Skipped;
    Skip skip = Skip::Failure;
    // It gets a row in the team list (MergePlan::rowOf), not being listed yet.
    bool getsRow = false;
    QString failure;
    // What merging changes in its record, as the preview shows it; none when nothing.
    std::shared_ptr<const TeamChange> change;
    // New or Changed: its file as planned, when the plan keeps it.
    std::shared_ptr<const MergeFile> planned;
};

// A team's file as the merge would write it now.
struct MergeFile
{
    // Its file here; empty for a name the folder refuses.
    QString path;
    // What its name held when it was planned.
    FileServices::NameState state;
    // What its file here held when it was planned.
    TeamFileState read;
    // New and Changed: what the file is to hold.
    QByteArray bytes;
    // The other folder's picture file to copy in as change.pictureHere; empty for none.
    QString pictureSource;
    TeamChange change;
};

struct MergePlan
{
    QList<MergeTeam> teams;
    // The user stopped planning: nothing is to be written.
    bool cancelled = false;
    // The row a team gets in the team list.
    std::function<QString(const QString &teamName)> rowOf;
    // Plans teams[k] against its file as it now stands: its outcome, and what
    // its file is to hold. May fail when the merge's input changed meanwhile.
    std::function<MergeFile(MergeTeam &team, qsizetype k)> planFile;

    qsizetype count(MergeTeam::Outcome outcome) const;
};

// What the program folder and its windows are like at the merge: the rows
// listed, and whether a team is open with changes not saved.
struct MergeContext
{
    QStringList listed;
    std::function<bool(const QString &teamName)> hasUnsavedChanges;
    // What the files the plan keeps planned may take at most; past it the
    // writing plans a team again, which costs a read of its files.
    qint64 keptFileBytes = 16 * 1024 * 1024;
};

// Called after each team with the number of teams done; false stops there.
using MergeProgress = std::function<bool(qsizetype teamsDone)>;

// Plans the teams of a merge one by one, by what the program folder holds.
class MergePlanner
{
public:
    // Reads the folder's layout, failing as the layout reader does.
    MergePlanner(const ProgramFolder &folder, const MergeContext &context);

    // A team to plan, its file's path found: false when it is skipped, for its name or its unsaved changes.
    bool start(MergeTeam &team, MergeFile &file);
    // True when a team file takes the team's name here (a link counts, so
    // nothing is created through it).
    static bool hasFile(const MergeFile &file) { return file.state.takesName(); }
    // The team whose name a file takes: its record, with the entries merged
    // in; more adds what else the merge takes. A failure to read the file, a
    // link, or a file too large before or after merging skips the team.
    void mergeIntoFile(MergeTeam &team, MergeFile &file, const QList<TeamFile::Entry> &entries,
                       const std::function<void(TeamRecord &record)> &more = {});
    // The team with no file here, to be written with these bytes, unless they are too many.
    static void addNew(MergeTeam &team, MergeFile &file, QByteArray bytes);
    static void skip(MergeTeam &team, MergeTeam::Skip why, const QString &failure = {});

    // Plans every team of the plan, in order, keeping of each what the preview
    // shows, and gives a row to each merged team the list lacks.
    void planAll(MergePlan &plan, const MergeProgress &advance);

    const RecordMerge &rules() const { return m_rules; }
    TeamRecordReader &reader() { return m_reader; }
    const Layout &layout() const { return m_reader.layout(); }

private:
    TeamFileLookup m_files;
    MergeContext m_context;
    TeamRecordReader m_reader;
    RecordMerge m_rules;
    QSet<QString> m_listed;
    // What the files the plan keeps take.
    qint64 m_keptBytes = 0;
};

// A team whose file could not be written, and why.
struct TeamFailure
{
    QString team;
    QString failure;
};

// What writing a merge did, filled in as it goes, so it also tells how far a
// merge got that failed or was cancelled.
struct MergeOutcome
{
    // The teams whose file could not be written: skipped, the others merged.
    QList<TeamFailure> failed;
    qsizetype added = 0;
    qsizetype changed = 0;
    qsizetype unchanged = 0;
    bool cancelled = false;

    qsizetype merged() const { return added + changed + unchanged; }
};

// Writes the plan through the store, in batches that list their rows as
// they go, each team as the plan kept it or planned again, and planned again
// against its file as it then stands when that changed since (so what
// another program wrote after the preview stays): a new team's file
// appears whole under its name and never in place of a file that is there, a
// changed team's file is replaced only once the new one is whole and only
// while it is what was read (a file changed meanwhile is planned again), a
// picture is copied in before the file that names it, and an unchanged team's
// file is not touched. A team whose file cannot be written is skipped and
// named; a full disk stops the whole, naming the team it stopped at, and what
// was written before stays.
void writeMerge(TeamStore &store, MergePlan &plan, MergeOutcome &outcome, const MergeProgress &advance = {},
                const TeamStore::Batch::Listing &listing = {});

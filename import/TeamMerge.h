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
    qsizetype notes = 0;
    QList<EditTaken> edits;
    // Not changes: this record's texts stay.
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
// the notes here did not hold is appended, in order, once, and no empty one
// ("-"); an edit that is empty or still shows the layout's text takes the
// other's text, and two different texts keep this one's as a conflict.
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

    QStringList m_captions;
    QStringList m_editTexts;
    bool m_hasMemo;
};

// One team of a merge, as the preview shows it and the writer writes it.
struct MergeTeam
{
    enum class Outcome { New, Changed, Unchanged, Skipped };
    enum class Skip {
        // No bare name of a file in the program's folder.
        NameLeavesFolder,
        // Open in a team window with changes not saved, which the merge would overwrite.
        UnsavedChanges,
        // Listed in the other folder without a team file there.
        NoFileThere,
        // Its file here or there could not be read or written: failure says why.
        Failure,
    };

    QString name;
    // Its file here; empty for a name the folder refuses.
    QString path;
    // What its file here held when it was planned.
    TeamFileState read;
    Outcome outcome = Outcome::Skipped;
    Skip skip = Skip::Failure;
    QString failure;
    // The row it gets in the team list, when it is not listed yet.
    std::optional<QString> row;
    TeamChange change;
    // Changed: the record to write.
    TeamRecord record;
    // New: the lines of its file.
    LineBlock newFile;
    // The other folder's picture file to copy in as change.pictureHere; empty for none.
    QString pictureSource;
};

struct MergePlan
{
    Layout layout;
    QList<MergeTeam> teams;
    // The user stopped planning: nothing is to be written.
    bool cancelled = false;
    // Plans the team again, its name kept, against its file as it now stands.
    std::function<void(MergeTeam &team)> replan;

    qsizetype count(MergeTeam::Outcome outcome) const;
};

// What the program folder and its windows are like at the merge: the rows
// listed, and whether a team is open with changes not saved.
struct MergeContext
{
    QStringList listed;
    std::function<bool(const QString &teamName)> hasUnsavedChanges;
};

// Called after each team with the number of teams done; false stops there.
using MergeProgress = std::function<bool(qsizetype teamsDone)>;

// Plans the teams of a merge one by one, by what the program folder holds.
class MergePlanner
{
public:
    // Reads the folder's layout, failing as the layout reader does.
    MergePlanner(const ProgramFolder &folder, const MergeContext &context);

    // Starts the team anew, its name kept, for planning it again.
    static void reset(MergeTeam &team);

    // A team to plan, its path found: false when it is skipped, for its name or its unsaved changes.
    bool start(MergeTeam &team);
    // The team gets row in the team list, unless the list has it.
    void list(MergeTeam &team, const QString &row);
    // What the team's name holds here: a team file when it takes the name (a
    // link counts, so nothing is created through it).
    static FileServices::NameState fileOf(const MergeTeam &team);
    // The team whose name the file takes: its record, with the entries merged
    // in; more adds what else the merge takes. A failure to read the file, a
    // link or a file too large skips the team.
    void mergeIntoFile(MergeTeam &team, const FileServices::NameState &file, const QList<TeamFile::Entry> &entries,
                       const std::function<void(TeamRecord &record)> &more = {});
    // The team with no file here, to be written with these lines.
    void addNew(MergeTeam &team, LineBlock file);
    static void skip(MergeTeam &team, MergeTeam::Skip why, const QString &failure = {});

    const ProgramFolder &folder() const { return m_folder; }
    const RecordMerge &rules() const { return m_rules; }
    TeamRecordReader &reader() { return m_reader; }
    const Layout &layout() const { return m_reader.layout(); }

private:
    ProgramFolder m_folder;
    TeamFileLookup m_files;
    MergeContext m_context;
    TeamRecordReader m_reader;
    RecordMerge m_rules;
    QSet<QString> m_listed;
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
    // The rows listed, in the order of the teams.
    QStringList rows;
    // The teams whose file was written.
    QStringList written;
    // The teams whose file could not be written: skipped, the others merged.
    QList<TeamFailure> failed;
    qsizetype added = 0;
    qsizetype changed = 0;
    qsizetype unchanged = 0;
    bool cancelled = false;

    qsizetype merged() const { return added + changed + unchanged; }
};

// Writes the plan through the store, in batches that list their rows as
// they go: a new team's file appears whole under its name and never in place
// of a file that is there, a changed team's file is replaced only once the
// new one is whole and only while it is what the plan read (a file another
// program changed meanwhile is planned again as it now stands, so what it
// wrote stays), a picture is copied in before the file that names it, and an
// unchanged team's file is not touched. A team whose file cannot be written
// is skipped and named; a failure that stops the whole names the team it
// stopped at, and what was written before stays.
void writeMerge(TeamStore &store, MergePlan &plan, MergeOutcome &outcome, const MergeProgress &advance = {},
                const TeamStore::Batch::Listing &listing = {});

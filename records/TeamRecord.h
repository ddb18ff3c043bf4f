#pragma once

#include "platform/ProgramFolder.h"
#include "records/Layout.h"
#include "records/TeamFile.h"
#include "records/TeamFileLookup.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <functional>

// How a check box of a team's record stands: a marked one is ticked and bold.
enum class Mark { None, Ticked, Marked };

// The mark a check box has once a line ticks it, or marks it (bold): a mark,
// once there, stays.
inline Mark markedBy(Mark mark, bool bold) { return bold ? Mark::Marked : std::max(mark, Mark::Ticked); }

// The lines of a team's file, and the values the file could not hold.
struct TeamFileLines
{
    // The file's lines, end marker included.
    QStringList lines;
    // The controls whose values the format has no entry for, named for the user.
    QStringList unheld;
};

// One team's values as its panel shows them, read against a layout: check
// box n and edit n of the layout, the notes, the picture, and the lines of
// the file the layout has no place for.
struct TeamRecord
{
    // One per check box of the layout.
    QList<Mark> marks;
    // One per edit of the layout; the layout's text until the file gives another.
    QStringList edits;
    // The notes as the memo shows them: a line read keeps its "-".
    QStringList notes;
    // As the file holds it, whether or not its file is there: a relative name
    // means the program folder; empty for none.
    QString picture;
    // Lines of the file the layout cannot show, and those the format gives no
    // meaning (empty ones included), written back unchanged in the order read.
    QStringList keptLines;

    // The team's file for these values: each control's entry in slot order,
    // then the kept lines, then the end marker. A line break in a text becomes
    // a space. Fails, naming the edit or the notes line, for a character the
    // file cannot hold.
    TeamFileLines lines(const Layout &layout) const;
    // False for no picture and for the default one every team starts with.
    bool hasOwnPicture() const { return !picture.isEmpty() && picture != ProgramFolder::defaultPictureName; }

    bool operator==(const TeamRecord &) const = default;
};

// Reads teams' records in a program folder against one layout, as their
// panels read them.
class TeamRecordReader
{
public:
    // Reads the folder's layout file, failing as the layout reader does.
    explicit TeamRecordReader(const ProgramFolder &folder);
    TeamRecordReader(const ProgramFolder &folder, Layout layout);

    const Layout &layout() const { return m_layout; }
    // The picture a team shows before its file names one: "bksub.jpg" when the
    // layout has an image and the folder the picture, else none.
    QString defaultPicture() const { return m_layout.hasImage() ? m_defaultPicture : QString(); }

    // A team without a file: nothing ticked, the layout's edit texts and the default picture.
    TeamRecord blank() const;
    // The path of the team's file, as TeamFileLookup finds it.
    QString pathOf(const QString &teamName) { return m_files.pathOf(teamName); }
    // The team's record as a window shows it: blank(), then what its file
    // says, when it has one that can be read; fails as TeamFile::shownBytes() does.
    TeamRecord read(const QString &teamName);
    // blank(), then what the file at path says; fails as the file's reader
    // does, "NAME: File not found" for a file that is not there.
    TeamRecord readFile(const QString &path);
    // blank(), then what a file of these bytes says.
    TeamRecord readBytes(const QByteArray &bytes);
    // Handed a team's notes line by line, "-" kept, valid only during the call.
    using NoteSink = std::function<void(QStringView note)>;
    // readFile(), the notes handed to note instead of kept in the record: an
    // export of thousands of teams keeps no string per line.
    TeamRecord readFile(const QString &path, const NoteSink &note);
    // What one line of a team's file does to its record, as reading the file does.
    void take(TeamRecord &record, const TeamFile::Entry &entry);

private:
    void take(TeamRecord &record, const TeamFile::Entry &entry, const NoteSink &note);
    // Keeps a picture or edit line the layout cannot show in place of the one of its kind kept before.
    static void keepLatest(TeamRecord &record, const QString &line);

    TeamFileLookup m_files;
    Layout m_layout;
    // Looked up once, not for every line read.
    bool m_hasMemo;
    bool m_hasImage;
    QString m_defaultPicture;
    TeamRecord m_blank;
};

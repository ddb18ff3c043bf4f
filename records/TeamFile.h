#pragma once

#include "platform/FileServices.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class TextFileReader;

// The team data file: one entry per line, its kind in the first character.
namespace TeamFile {

// Check box n of a layout is written and read under keyword n.
inline constexpr std::array<QStringView, 14> checkBoxKeywords = {
    u"rup",       u"rdown",      u"bigball",    u"smallball", u"pushs",   u"onegoal", u"twogoal",
    u"balanceon", u"balanceoff", u"balancetwo", u"squish",    u"rampbot", u"rblock",  u"limbo",
};

// Edit n of a layout is written and read with prefix n.
inline constexpr std::array<char16_t, 4> editPrefixes = {u'$', u'%', u'^', u'&'};

inline constexpr QStringView endMarker = u"<**********>";

// The number of the last keyword, in table order, that occurs anywhere in the
// line (case-sensitive); 255 when none does.
std::uint8_t keywordIndex(QStringView line);

// Notes lines are stored with a "-" before their text; a line typed without
// one is its text already, and is stored with one.
inline bool isNoteLine(QStringView line) { return line.startsWith(u'-'); }
inline QStringView noteText(QStringView line) { return isNoteLine(line) ? line.mid(1) : line; }
inline QString noteLine(const QString &text) { return isNoteLine(text) ? text : u'-' + text; }

// What an edit holds that the scout typed: nothing while it still shows the
// layout's text, which is no value of the team's.
inline QString typedText(const QString &text, const QString &layoutText)
{
    return text == layoutText ? QString() : text;
}

// The text as one line of a file: each line break (CR LF, CR or LF) becomes
// a space, so that no entry ever spans two lines.
QString oneLine(QString text);

// Fails with "WHERE: the character → (U+2192) cannot be stored in a team
// file." for the first character of text the code page cannot hold. WHERE is
// made only then: a save checks thousands of notes lines.
void checkStorable(QStringView text, const std::function<QString()> &where);

// The confirmation of a save; it names what the file could not hold.
QString savedMessage(const QString &fileName, const QStringList &unheld);

// What one line of the file says.
struct Entry
{
    // Other: a line the format gives no meaning (an unknown first character,
    // an empty line, a mark without a keyword), kept as it stands. None: the
    // end marker, which the writer puts last anyway.
    enum class Kind { None, Mark, MemoLine, Picture, EditText, Other };

    Kind kind = Kind::None;
    // The check box (keyword) or edit number.
    int number = 0;
    bool bold = false;
    // A memo line keeps its "-"; a picture name or edit text loses its first character.
    QString text;
    // The whole line as read.
    QString line;
};

Entry parseLine(const QString &line);

// Reads the file line by line and hands on what each line says, the end
// marker left out; a failure stops it after the lines before it.
void read(const QString &fileName, const std::function<void(const Entry &)> &take);
// The bytes of the file at path, which is at most what a window shows:
// fails before reading for a larger file ("NAME is too large to show") and as
// reading does; nothing for a name that leads to no file.
std::optional<QByteArray> shownBytes(const QString &path);
// The same, what the name holds looked at already.
std::optional<QByteArray> shownBytes(const QString &path, const FileServices::NameState &name);
// Reads a file's bytes already read as read() reads the file.
void readBytes(const QByteArray &bytes, const std::function<void(const Entry &)> &take);

// A combined text file carries a team's marks and notes: its "!", "#" and "-" lines.
inline bool isCarriedLine(QByteArrayView line)
{
    return !line.isEmpty() && (line.front() == '!' || line.front() == '#' || line.front() == '-');
}

// Hands on the lines of the file a combined text file carries, as the bytes
// they are, so no character of the code page is altered.
void readCarriedLines(const QString &fileName, const std::function<void(QByteArrayView line)> &take);

// Reads a combined text file as Load Text and Merge Text read one. team is
// given the name of each "$" line, once the line is read, and where it
// starts; false from it stops the reading. carried is given each line the
// file carries for the team before it, a piece at a time, more set while
// the line goes on: a line of any length is read in little memory, and a "$"
// line longer than a window's file, which names no file any file system has
// room for, is cut there. False when team stopped it.
bool readCombined(TextFileReader &input, const std::function<bool(const QString &name, qint64 lineStart)> &team,
                  const std::function<void(QByteArrayView piece, bool more)> &carried);

// The bytes of a file of these lines, each ended with CR LF. Fails on a
// character the code page cannot hold.
QByteArray bytesOf(const QStringList &lines);

} // namespace TeamFile

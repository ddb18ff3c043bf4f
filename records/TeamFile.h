#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <functional>

// The team data file: one entry per line, its kind in the first character.
namespace TeamFile {

// Check box n of a layout is written and read under keyword n.
inline constexpr std::array<QStringView, 14> CheckboxKeywords = {
    u"rup",       u"rdown",  u"bigball", u"smallball", u"pushs",   u"onegoal", u"twogoal",
    u"balanceon", u"balanceoff", u"balancetwo", u"squish", u"rampbot", u"rblock", u"limbo",
};

// Edit n of a layout is written and read with prefix n.
inline constexpr std::array<char16_t, 4> EditPrefixes = {u'$', u'%', u'^', u'&'};

inline constexpr QStringView EndMarker = u"<**********>";

// The number of the last keyword, in table order, that occurs anywhere in the
// line (case-sensitive); 255 when none does.
std::uint8_t KeywordIndex(QStringView line);

enum class Mark { Unchecked, Checked, Bold };

// What one slot of a panel holds, as far as the file is concerned.
struct SlotValue
{
    enum class Kind { CheckBox, Image, Memo, Edit };

    static SlotValue checkBox(int number, Mark mark, const QString &caption);
    static SlotValue image(const QString &pictureFile);
    static SlotValue memo(const QStringList &lines);
    static SlotValue edit(int number, const QString &text);

    Kind kind;
    // The position among the layout's check boxes or among its edits.
    int number = 0;
    Mark mark = Mark::Unchecked;
    // The check box caption, the picture file or the edit text.
    QString text;
    QStringList memoLines;
};

struct Contents
{
    // The file's lines, end marker included.
    QStringList lines;
    // The controls whose values the format has no entry for, named for the user.
    QStringList unheld;
};

// The file for the values of a panel's filled slots, given in slot order,
// then the lines kept unchanged (read but not shown by the layout).
Contents format(const QList<SlotValue> &slotValues, const QStringList &keptLines = {});

// The confirmation of a save; it names what the file could not hold.
QString savedMessage(const QString &fileName, const QStringList &unheld);

// What one line of the file says.
struct Entry
{
    enum class Kind { None, Mark, MemoLine, Picture, EditText };

    Kind kind = Kind::None;
    // The check box (keyword) or edit number.
    int number = 0;
    bool bold = false;
    // A memo line keeps its "-"; a picture name or edit text loses its first character.
    QString text;
    // The whole line as read.
    QString line;
};

// Empty lines, unknown kinds and check box lines without a keyword say nothing.
Entry parseLine(const QString &line);

// Reads the file line by line and hands on what each line says, lines that
// say nothing left out; a failure stops it after the lines before it.
void read(const QString &fileName, const std::function<void(const Entry &)> &take);

} // namespace TeamFile

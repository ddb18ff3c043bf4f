#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// How a team on the pick list stands during alliance selection.
enum class PickState { Open, Picked, Declined };

struct PickEntry
{
    QString team;
    PickState state = PickState::Open;
    // Lines after this one that the program does not understand, written back after it.
    QStringList kept;

    bool operator==(const PickEntry &) const = default;
};

struct PickSection
{
    // Lines after the section line that the program does not understand.
    QStringList kept;
    QList<PickEntry> entries;

    bool operator==(const PickSection &) const = default;
};

// Where a team stands on the pick list: which list, which place (from 0).
struct PickPlace
{
    int list = 0;
    qsizetype index = 0;
};

// The pick lists and their file "picklist.txt": a section line per list,
// always all three in this order, each followed by its teams one a line,
// "=" (open), "x" (picked) or "d" (declined) and the team's name. A team is
// on at most one list; a second line for it, a section line out of order
// and any line the program does not understand is kept after the line it
// followed.
struct PickList
{
    static constexpr int firstPick = 0;
    static constexpr int secondPick = 1;
    static constexpr int doNotPick = 2;
    static constexpr int listCount = 3;
    // "First pick", "Second pick", "Do not pick".
    static QString heading(int list);

    // Lines before the first section line.
    QStringList leading;
    std::array<PickSection, listCount> sections;

    // Parses the file's lines.
    static PickList fromLines(const QStringList &lines);
    QStringList lines() const;
    // Reads the file into list line by line, so a failure leaves the lines
    // read before it; a missing file is an empty pick list. Fails with the
    // file's message, or for a file too large to be a pick list: the Pick
    // List shows it whole, so it has the bound of every shown file (1 MiB).
    static void read(const QString &path, PickList &list);
    // Reads a file's bytes already in memory as read() reads the file.
    static PickList fromBytes(const QByteArray &bytes);
    // Replaces the file only once it is written whole; refuses a link.
    void write(const QString &path) const;

    const QList<PickEntry> &entries(int list) const { return sections.at(list).entries; }
    std::optional<PickPlace> find(const QString &team) const;
    const PickEntry *entry(const QString &team) const;

    // Puts the teams in order at index of the list (past its end: at the
    // end), taking each from where it stood with its state and kept lines;
    // index counts the places as they were before.
    void place(const QStringList &teams, int list, qsizetype index);
    // Takes the team off; its kept lines then follow the line before it.
    void remove(const QString &team);
    void setState(const QString &team, PickState state);
    // The team's entry takes the new name, unless a team of that name is on
    // the list already: a team stays on one list only.
    void rename(const QString &oldName, const QString &newName);

    bool operator==(const PickList &) const = default;
};

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One change of the team list: a row added or a row removed.
struct ListChange
{
    enum class Kind { Add, Remove };

    Kind kind = Kind::Add;
    QString row;

    bool operator==(const ListChange &) const = default;
};

// Which list a list file holds, told apart from others without keeping it:
// its number of rows and a hash of them that does not depend on their order.
// The hash is the same on every machine, so a folder carried elsewhere after
// a crash still matches its change record.
struct ListIdentity
{
    qsizetype rows = 0;
    quint64 hash = 0;

    static ListIdentity of(const QStringList &rows);
    // Counts one more row of the list; the order rows come in does not matter.
    void add(QStringView row);

    bool operator==(const ListIdentity &) const = default;
};

// The change record "teams.chg": the changes of the list since "teams.bak" was
// last written, 8-bit text with CR LF line ends like the program's other files.
// Its first line names the list it changes ("=ROWS HASH", the hash in hex);
// then one line a row: "+name" added, "-name" removed, and "~name" removed
// as one change with the next line (a rename). A last change whose lines were
// cut off (a power cut in the middle of its write) is left out whole.
namespace ListChangeRecord {

QByteArray header(const ListIdentity &base);
// The lines of one change: the rows removed, then the rows added. Fails on a
// character the code page cannot hold, as the list file would.
QByteArray changeLines(const QStringList &removed, const QStringList &added);

struct Contents
{
    // The list the record changes; none when its first line is not a header.
    std::optional<ListIdentity> base;
    // Every change that was written whole, in order; a rename gives two.
    QList<ListChange> changes;
    // False when the record ends in a cut-off change or holds a line that is no
    // change (one with a lone CR or LF among them: no row holds a line break).
    bool whole = true;
};
Contents parse(QByteArrayView bytes);

} // namespace ListChangeRecord

#include "records/ListChangeRecord.h"

#include "platform/TextFile.h"

namespace {

constexpr QByteArrayView lineEnd("\r\n");

// FNV-1a style over the UTF-16 code units, four at a time: qHash is seeded
// differently in every process, so it cannot name a list on disk.
quint64 rowHash(QStringView row)
{
    constexpr quint64 prime = 0x100000001b3ULL;
    quint64 hash = 0xcbf29ce484222325ULL ^ quint64(row.size());
    const char16_t *units = row.utf16();
    const qsizetype size = row.size();
    qsizetype i = 0;
    for (; i + 4 <= size; i += 4) {
        const quint64 word =
            quint64(units[i]) | quint64(units[i + 1]) << 16 | quint64(units[i + 2]) << 32 | quint64(units[i + 3]) << 48;
        hash = (hash ^ word) * prime;
        hash ^= hash >> 29;
    }
    for (; i < size; ++i)
        hash = (hash ^ units[i]) * prime;
    // Mixed once more, so that the sum over the rows depends on every bit.
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdULL;
    hash ^= hash >> 33;
    return hash;
}

std::optional<ListIdentity> parseHeader(QByteArrayView line)
{
    if (!line.startsWith('='))
        return std::nullopt;
    const QList<QByteArray> fields = line.sliced(1).toByteArray().split(' ');
    if (fields.size() != 2)
        return std::nullopt;
    bool rowsOk = false;
    bool hashOk = false;
    ListIdentity identity{fields[0].toLongLong(&rowsOk), fields[1].toULongLong(&hashOk, 16)};
    if (!rowsOk || !hashOk || identity.rows < 0)
        return std::nullopt;
    return identity;
}

} // namespace

ListIdentity ListIdentity::of(const QStringList &rows)
{
    ListIdentity identity;
    for (const QString &row : rows)
        identity.add(row);
    return identity;
}

void ListIdentity::add(QStringView row)
{
    ++rows;
    // A sum does not depend on the order, so a list read unsorted names the same list sorted.
    hash += rowHash(row);
}

namespace ListChangeRecord {

QByteArray header(const ListIdentity &base)
{
    return '=' + QByteArray::number(base.rows) + ' ' + QByteArray::number(base.hash, 16) + lineEnd.toByteArray();
}

QByteArray changeLines(const QStringList &removed, const QStringList &added)
{
    QByteArray lines;
    for (qsizetype i = 0; i < removed.size(); ++i) {
        // Every line but a change's last carries on to the next.
        lines += i + 1 < removed.size() || !added.isEmpty() ? '~' : '-';
        Cp1252::append(lines, removed.at(i));
        lines += lineEnd;
    }
    for (const QString &row : added) {
        lines += '+';
        Cp1252::append(lines, row);
        lines += lineEnd;
    }
    return lines;
}

Contents parse(QByteArrayView bytes)
{
    Contents contents;
    qsizetype from = 0;
    const auto nextLine = [&](QByteArrayView &line) {
        const qsizetype end = bytes.indexOf(lineEnd, from);
        if (end < 0)
            return false;
        line = bytes.sliced(from, end - from);
        from = end + lineEnd.size();
        return true;
    };
    QByteArrayView line;
    if (!nextLine(line) || !(contents.base = parseHeader(line))) {
        contents.whole = bytes.isEmpty();
        return contents;
    }
    QList<ListChange> change;
    while (nextLine(line)) {
        // A row of the list holds no line break, so a line with a lone CR or LF is damage.
        if (line.isEmpty() || (line.front() != '+' && line.front() != '-' && line.front() != '~') || line.contains('\r')
            || line.contains('\n')) {
            contents.whole = false;
            return contents;
        }
        const bool added = line.front() == '+';
        change.append({added ? ListChange::Kind::Add : ListChange::Kind::Remove, Cp1252::decode(line.sliced(1))});
        if (line.front() != '~') {
            contents.changes += change;
            change.clear();
        }
    }
    contents.whole = change.isEmpty() && from == bytes.size();
    return contents;
}

} // namespace ListChangeRecord

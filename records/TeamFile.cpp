/*
 * Turns the lines of a team data file into entries, and lines back into the bytes of a file.
 * Reading from a path and from bytes in memory share one loop, which parses a line, drops the end
 * marker and hands the entry to the caller's function before the next line is read. The functions
 * for carried lines and combined files work on undecoded bytes instead, and decode only a team's
 * name. Nothing is kept between calls.
 */
#include "records/TeamFile.h"

#include "platform/Failure.h"
#include "platform/FileServices.h"
#include "platform/Names.h"
#include "platform/TextFile.h"

#include <algorithm>

namespace TeamFile {

std::uint8_t keywordIndex(QStringView line)
{
    // A number past the end of the table, so parseLine() needs only compare it with the table's
    // size to see that no keyword was found.
    std::uint8_t index = 255;
    for (std::size_t n = 0; n < checkBoxKeywords.size(); ++n) {
        // The search goes on after a match, so the table's order decides and not the line's:
        // "!limbo rup" gives 13, the place of "limbo", not 0.
        if (line.contains(checkBoxKeywords[n]))
            index = std::uint8_t(n);
    }
    return index;
}

QString oneLine(QString text)
{
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    // The pair CR LF goes first, or it would become two spaces instead of one.
    return text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
}

void checkStorable(QStringView text, const std::function<QString()> &where)
{
    const std::optional<char32_t> unheld = Cp1252::firstUnheld(text);
    if (!unheld)
        return;
    // Padded to four digits, so "E9" is shown as "00E9"; a longer code such as "1F600" keeps all
    // its digits.
    const QString code = QString::number(*unheld, 16).toUpper().rightJustified(4, u'0');
    throw Failure(QStringLiteral("%1: the character %2 (U+%3) cannot be stored in a team file.")
                      .arg(where(), QString::fromUcs4(&*unheld, 1), code));
}

QString savedMessage(const QString &fileName, const QStringList &unheld)
{
    QString message = fileName + QLatin1String(" successfully saved");
    if (!unheld.isEmpty())
        message += QLatin1String("\nNot saved, the file has no entry for: ") + unheld.join(QLatin1String(", "));
    return message;
}

Entry parseLine(const QString &line)
{
    Entry entry;
    // Only the exact marker counts. With anything before or after it, the line is parsed like the
    // others.
    if (line == endMarker)
        return entry;
    // Set before the first character is looked at, so each line that no case below claims, a mark
    // without a keyword included, is kept whole.
    entry.kind = Entry::Kind::Other;
    entry.line = line;
    if (line.isEmpty())
        return entry;
    const QChar first = line.front();
    if (first == u'!' || first == u'#') {
        const std::uint8_t keyword = keywordIndex(line);
        if (keyword < checkBoxKeywords.size()) {
            entry.kind = Entry::Kind::Mark;
            entry.number = keyword;
            entry.bold = first == u'!';
        }
    } else if (first == u'-') {
        entry.kind = Entry::Kind::MemoLine;
        entry.text = line;
    } else if (first == u'@') {
        entry.kind = Entry::Kind::Picture;
        entry.text = line.mid(1);
    } else if (const auto prefix = std::find(editPrefixes.begin(), editPrefixes.end(), first.unicode());
               prefix != editPrefixes.end()) {
        // The prefix's place in the table is the edit's number: "%abc" becomes edit 1 with the
        // text "abc".
        entry.kind = Entry::Kind::EditText;
        entry.number = int(prefix - editPrefixes.begin());
        entry.text = line.mid(1);
    }
    return entry;
}

namespace {

void readLines(TextFileReader &file, const std::function<void(const Entry &)> &take)
{
    // One line reused: the reader refills it in place once its entry is gone.
    QString line;
    while (file.readLine(line)) {
        const Entry entry = parseLine(line);
        if (entry.kind != Entry::Kind::None)
            take(entry);
    }
}

} // namespace

void read(const QString &fileName, const std::function<void(const Entry &)> &take)
{
    TextFileReader file(fileName);
    readLines(file, take);
}

void readBytes(const QByteArray &bytes, const std::function<void(const Entry &)> &take)
{
    TextFileReader file(bytes);
    readLines(file, take);
}

std::optional<QByteArray> shownBytes(const QString &path) { return shownBytes(path, FileServices::stateOf(path)); }

std::optional<QByteArray> shownBytes(const QString &path, const FileServices::NameState &name)
{
    using Kind = FileServices::NameState::Kind;
    // A folder in its place is no team without a file: nothing could save it.
    if (name.kind == Kind::Folder)
        throw Failure::accessDenied();
    // What else than a plain file is there is looked at again, through a link.
    if (name.kind == Kind::None || (name.kind != Kind::File && !FileServices::readableFileExists(path)))
        return std::nullopt;
    constexpr qint64 bound = FileServices::largestShownFile;
    // The size in name is relied on for a plain file only; what is reached through a link is
    // checked by its path.
    if (name.kind != Kind::File || name.size > bound)
        FileServices::refuseTooLarge(path);
    FileServices::ReadOnlyFile file(path);
    // A byte more than the file holds, to see its end in one read.
    QByteArray bytes(qMin(name.kind == Kind::File ? name.size : file.size(), bound) + 1, Qt::Uninitialized);
    qsizetype size = 0;
    for (;;) {
        // A full buffer means the file may hold more than was expected. One seen with 100 bytes
        // gets a buffer of 101; if it has grown to 150, the buffer fills and is doubled to 202,
        // never past one byte over the bound.
        if (size == bytes.size()) {
            // Grown past the bound since it was looked at.
            if (size > bound)
                FileServices::refuseTooLarge(path);
            bytes.resize(qMin(2 * size, bound + 1));
        }
        // One read may bring less than was asked for, so only a read of nothing counts as the end.
        const qint64 got = file.read(bytes.data() + size, bytes.size() - size);
        if (got == 0)
            break;
        size += got;
    }
    bytes.truncate(size);
    return bytes;
}

void readCarriedLines(const QString &fileName, const std::function<void(QByteArrayView line)> &take)
{
    TextFileReader file(fileName);
    QByteArrayView line;
    while (file.readLine(line)) {
        if (isCarriedLine(line))
            take(line);
    }
}

bool readCombined(TextFileReader &input, const std::function<bool(const QString &name, qint64 lineStart)> &team,
                  const std::function<void(QByteArrayView piece, bool more)> &carried)
{
    enum class Kind { Other, Carried, Team };
    Kind kind = Kind::Other;
    bool more = false;
    QByteArrayView piece;
    QString name;
    // A line's start stays put while its pieces come in, and moves to the reader's position once
    // the line is complete.
    for (qint64 lineStart = 0;; lineStart = more ? lineStart : input.position()) {
        const bool atLineStart = !more;
        if (!input.readPiece(piece, FileServices::largestShownFile, more))
            return true;
        // The kind is settled by a line's first piece and holds for the rest of it: a later piece
        // may happen to begin with "-" or "$" in the middle of the line.
        if (atLineStart) {
            kind = isCarriedLine(piece)                    ? Kind::Carried
                : !piece.isEmpty() && piece.front() == '$' ? Kind::Team
                                                           : Kind::Other;
            if (kind == Kind::Team)
                Cp1252::decode(piece.sliced(1), name);
        }
        // Carried lines go out piece by piece, those ahead of the first "$" line too. A team is
        // announced only at its line's last piece, with the name taken from the first.
        if (kind == Kind::Carried)
            carried(piece, more);
        else if (kind == Kind::Team && !more && !team(name, lineStart))
            return false;
    }
}

// Adds no end marker of its own, and no lines give no bytes. A line must hold no line break, or it
// would be read back as two entries.
QByteArray bytesOf(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        Cp1252::append(bytes, line);
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace TeamFile

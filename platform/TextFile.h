#pragma once

#include "platform/Failure.h"
#include "platform/FileServices.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringView>

#include <limits>
#include <memory>
#include <optional>

// The program's text files hold Windows-1252 bytes. The five bytes that code
// page leaves undefined decode to the C1 controls of the same value, so every
// byte of a file read comes back unchanged when written again.
namespace Cp1252 {
QString decode(QByteArrayView bytes);
// Decodes into text, reusing its storage when no other string shares it.
void decode(QByteArrayView bytes, QString &text);
// Fails with a clear message on a character the code page cannot hold.
QByteArray encode(QStringView text);
// The first character of text the code page cannot hold, whole (a character
// beyond U+FFFF takes two of a QString's); none when it can hold them all.
std::optional<char32_t> firstUnheld(QStringView text);
// Encodes onto the end of bytes, which is left as it was on a failure.
void append(QByteArray &bytes, QStringView text);
// True for the character one of the undefined bytes decodes to.
bool isUnassigned(QChar c);
} // namespace Cp1252

// Reads a text file line by line; a line ends at CR, LF or CR LF, and a last
// line without an end still counts.
class TextFileReader
{
public:
    // Fails with "NAME: File not found", "File access denied" or "I/O error %d".
    explicit TextFileReader(const QString &fileName);
    // Reads the lines of bytes already in memory.
    explicit TextFileReader(QByteArray bytes);

    // False at the end of the file.
    bool readLine(QByteArray &line);
    // A line given back unshared is refilled in place, so a loop that keeps
    // no copies of it allocates nothing per line.
    bool readLine(QString &line);
    // The line as a view into the reader's buffer, valid until the next call.
    bool readLine(QByteArrayView &line) { return nextLine(line, unbounded, nullptr); }
    // readLine(), but a line longer than longest comes in pieces of longest
    // bytes, more set for every piece but its last (which may be empty): a
    // line of any length is read without holding it.
    bool readPiece(QByteArrayView &piece, qsizetype longest, bool &more) { return nextLine(piece, longest, &more); }

    // How many bytes of the file the lines read so far took, and the file's size.
    qint64 position() const { return m_bytesRead - (m_buffer.size() - m_pos); }
    qint64 size() const { return m_file ? m_file->size() : m_bytesRead; }
    // Reads on from position, which is the start of a line.
    void seek(qint64 position);

private:
    static constexpr qsizetype unbounded = std::numeric_limits<qsizetype>::max();

    void fill();
    // The next line, or its next piece of at most longest bytes, as a view into
    // the buffer, valid until the next call; more, when given, tells whether
    // the line goes on.
    bool nextLine(QByteArrayView &line, qsizetype longest, bool *more);
    // The first LF in the buffer at or after from, or the buffer's end.
    qsizetype nextLf(qsizetype from);

    // None for bytes in memory.
    std::optional<FileServices::ReadOnlyFile> m_file;
    QByteArray m_buffer;
    qint64 m_bytesRead = 0;
    qsizetype m_pos = 0;
    // Found once for all the lines before it: a file of CR line ends has none to find.
    qsizetype m_nextLf = -1;
    bool m_atEnd = false;
    // A piece of a line was handed on, and its last piece is still to come.
    bool m_inLine = false;
};

// Writes a file through a staged file (see FileServices::StagedFile): text
// line by line with CR LF line ends, or bytes as they are (a copy, a PDF).
// Whole or absent: nothing is left behind when it goes uncommitted.
class StagedFileWriter
{
public:
    explicit StagedFileWriter(const QString &fileName, FileServices::Placing placing = FileServices::Placing::Replace,
                              FileServices::Sync sync = FileServices::Sync::ToDisk);

    void writeLine(QStringView line);
    void writeLine(QByteArrayView line);
    // Bytes as they are, no line end added: a file copied whole.
    void write(QByteArrayView bytes);
    // Writes out what is buffered, the file not yet in place.
    void flush();
    FileServices::StagedFile &stagedFile() { return m_staged; }
    // Flushes, closes and puts the file in place; the file it replaces goes
    // to replaced when given (see StagedFile).
    void commit(FileServices::ReplacedFiles *replaced = nullptr);

private:
    // Written out a chunk at a time.
    void flushWhenFull();

    FileServices::StagedFile m_staged;
    QByteArray m_buffer;
};

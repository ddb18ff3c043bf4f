#pragma once

#include "platform/Failure.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringView>

#include <memory>

// The program's text files hold Windows-1252 bytes. The five bytes that code
// page leaves undefined decode to the C1 controls of the same value, so every
// byte of a file read comes back unchanged when written again.
namespace Cp1252 {
QString decode(QByteArrayView bytes);
// Decodes into text, reusing its storage when no other string shares it.
void decode(QByteArrayView bytes, QString &text);
// Fails with a clear message on a character the code page cannot hold.
QByteArray encode(QStringView text);
// Encodes onto the end of bytes, which is left as it was on a failure.
void append(QByteArray &bytes, QStringView text);
} // namespace Cp1252

// Reads a text file line by line; a line ends at CR, LF or CR LF, and a last
// line without an end still counts.
class TextFileReader
{
public:
    // Fails with "File not found", "File access denied" or "I/O error %d".
    explicit TextFileReader(const QString &fileName);

    // False at the end of the file.
    bool readLine(QByteArray &line);
    // A line given back unshared is refilled in place, so a loop that keeps
    // no copies of it allocates nothing per line.
    bool readLine(QString &line);
    // The line as a view into the reader's buffer, valid until the next call.
    bool readLine(QByteArrayView &line) { return nextLine(line); }

    // How many bytes of the file the lines read so far took, and the file's size.
    qint64 position() const { return m_file.pos() - (m_buffer.size() - m_pos); }
    qint64 size() const { return m_file.size(); }

private:
    void fill();
    // The next line as a view into the buffer, valid until the next call.
    bool nextLine(QByteArrayView &line);
    // The first LF in the buffer at or after from, or the buffer's end.
    qsizetype nextLf(qsizetype from);

    QFile m_file;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    // Found once for all the lines before it: a file of CR line ends has none to find.
    qsizetype m_nextLf = -1;
    bool m_atEnd = false;
};

// Writes a text file line by line with CR LF line ends.
class TextFileWriter
{
public:
    enum class Mode {
        // Creates the file at once and writes straight into it.
        Direct,
        // Writes to a temporary file that replaces the named one only at commit(),
        // so a failure leaves the old file as it was.
        Atomic,
        // Writes a file without a name that appears under its name only at
        // commit(), and never in place of an existing file: whole or absent
        // after a failure or a kill, with no temporary file left behind. Not
        // synced to disk, which would make a thousand small files slow.
        NewFile,
    };

    explicit TextFileWriter(const QString &fileName, Mode mode = Mode::Atomic);
    ~TextFileWriter();

    void writeLine(QStringView line);
    void writeLine(QByteArrayView line);
    // Bytes as they are, no line end added: for a file that is not text, such as a PDF.
    void write(QByteArrayView bytes);
    // Flushes, closes and, in atomic mode, puts the file in place.
    void commit();

private:
    void endLine();
    void flush();

    std::unique_ptr<QFileDevice> m_file;
    // The name a NewFile write appears under at commit().
    QString m_newName;
    QByteArray m_buffer;
    bool m_committed = false;
};

#include "platform/TextFile.h"

#include "platform/Failure.h"
#include "platform/FileServices.h"

#include <QScopeGuard>

#include <array>
#include <cerrno>
#include <cstring>

namespace {

constexpr qsizetype chunkSize = 64 * 1024;
constexpr QByteArrayView lineEnd("\r\n");

// Bytes 0x80 to 0x9F, eight to a row; the rest of the code page is Latin-1.
// clang-format off
constexpr std::array<char16_t, 32> highControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
// clang-format on

int encodeChar(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (std::size_t i = 0; i < highControls.size(); ++i) {
        if (highControls[i] == c)
            return int(0x80 + i);
    }
    return -1;
}

// Encodes text and then end onto the end of bytes, which is left as it was on a failure.
void appendEncoded(QByteArray &bytes, QStringView text, QByteArrayView end)
{
    const qsizetype start = bytes.size();
    // One resize for the text and its end: bytes' capacity is kept, so a buffer reused line after line grows once.
    bytes.resize(start + text.size() + end.size());
    char *out = bytes.data() + start;
    if (!end.isEmpty())
        std::memcpy(out + text.size(), end.data(), size_t(end.size()));
    // ASCII, the usual text, is copied in a loop the compiler vectorizes.
    char16_t seen = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        out[i] = char(c);
        seen |= c;
    }
    if (seen < 0x80)
        return;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const int b = encodeChar(c.unicode());
        if (b < 0) {
            bytes.resize(start);
            // Name the whole character, not half of a surrogate pair.
            char32_t codePoint = c.unicode();
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                codePoint = QChar::surrogateToUcs4(c, text[i + 1]);
            const QString code = QString::number(codePoint, 16).toUpper().rightJustified(4, QLatin1Char('0'));
            throw Failure(QStringLiteral("The character U+%1 cannot be stored in an 8-bit text file").arg(code));
        }
        out[i] = char(b);
    }
}

} // namespace

void Cp1252::decode(QByteArrayView bytes, QString &text)
{
    const qsizetype size = bytes.size();
    if (text.isDetached() && text.capacity() >= size)
        text.resize(size);
    else
        text = QString(size, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    // Latin-1 but for 0x80 to 0x9F: widened in a loop the compiler vectorizes,
    // then mended where a byte needs it.
    unsigned char seen = 0;
    for (qsizetype i = 0; i < size; ++i) {
        out[i] = in[i];
        seen |= in[i];
    }
    if (seen < 0x80)
        return;
    for (qsizetype i = 0; i < size; ++i) {
        if (in[i] >= 0x80 && in[i] < 0xA0)
            out[i] = highControls[in[i] - 0x80];
    }
}

std::optional<char32_t> Cp1252::firstUnheld(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (encodeChar(c.unicode()) >= 0)
            continue;
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            return QChar::surrogateToUcs4(c, text[i + 1]);
        return c.unicode();
    }
    return std::nullopt;
}

QString Cp1252::decode(QByteArrayView bytes)
{
    QString text;
    decode(bytes, text);
    return text;
}

void Cp1252::append(QByteArray &bytes, QStringView text) { appendEncoded(bytes, text, {}); }

bool Cp1252::isUnassigned(QChar c)
{
    // Those the table maps to themselves.
    const char16_t code = c.unicode();
    return code >= 0x80 && code < 0xA0 && highControls[code - 0x80] == code;
}

QByteArray Cp1252::encode(QStringView text)
{
    QByteArray bytes;
    append(bytes, text);
    return bytes;
}

TextFileReader::TextFileReader(const QString &fileName)
    : m_file(std::in_place, fileName)
{
}

TextFileReader::TextFileReader(QByteArray bytes)
    : m_buffer(std::move(bytes))
    , m_bytesRead(m_buffer.size())
    , m_atEnd(true)
{
}

void TextFileReader::fill()
{
    if (!m_file) {
        m_atEnd = true;
        return;
    }
    m_buffer.remove(0, m_pos);
    m_pos = 0;
    m_nextLf = -1;
    const qsizetype old = m_buffer.size();
    m_buffer.resize(old + chunkSize);
    qint64 got = 0;
    try {
        got = m_file->read(m_buffer.data() + old, chunkSize);
    } catch (const Failure &) {
        m_buffer.resize(old);
        throw;
    }
    m_buffer.resize(old + got);
    m_bytesRead += got;
    m_atEnd = got == 0;
}

qsizetype TextFileReader::nextLf(qsizetype from)
{
    if (m_nextLf < from) {
        const qsizetype size = m_buffer.size();
        const void *found = std::memchr(m_buffer.constData() + from, '\n', size_t(size - from));
        m_nextLf = found ? static_cast<const char *>(found) - m_buffer.constData() : size;
    }
    return m_nextLf;
}

bool TextFileReader::nextLine(QByteArrayView &line, qsizetype longest, bool *more)
{
    qsizetype scanFrom = m_pos;
    for (;;) {
        const char *data = m_buffer.constData();
        const qsizetype size = m_buffer.size();
        const qsizetype lf = nextLf(scanFrom);
        const void *cr = std::memchr(data + scanFrom, '\r', size_t(lf - scanFrom));
        const qsizetype i = cr ? static_cast<const char *>(cr) - data : lf;
        // Bytes of the line no line end follows within longest: a piece of it.
        if (i - m_pos > longest) {
            line = QByteArrayView(data + m_pos, longest);
            m_pos += longest;
            m_inLine = true;
            *more = true;
            return true;
        }
        // A CR at the end of the bytes read so far may be the first half of CR LF.
        const bool complete = i < size && !(data[i] == '\r' && i + 1 == size && !m_atEnd);
        // The last line may lack its end, and the last piece of a line may be empty.
        if (complete || (m_atEnd && i == size && (m_pos < size || m_inLine))) {
            line = QByteArrayView(data + m_pos, i - m_pos);
            m_pos = i < size ? i + 1 : size;
            if (i < size && data[i] == '\r' && m_pos < size && data[m_pos] == '\n')
                ++m_pos;
            m_inLine = false;
            if (more)
                *more = false;
            return true;
        }
        if (m_atEnd)
            return false;
        const qsizetype scanned = i - m_pos;
        fill();
        scanFrom = m_pos + scanned;
    }
}

void TextFileReader::seek(qint64 position)
{
    const qint64 bufferStart = m_bytesRead - m_buffer.size();
    // Within what was read: as the next teams of a file read in order are.
    if (position >= bufferStart && position <= m_bytesRead) {
        m_pos = qsizetype(position - bufferStart);
        m_nextLf = -1;
        m_inLine = false;
        return;
    }
    m_file->seek(position);
    m_buffer.clear();
    m_pos = 0;
    m_nextLf = -1;
    m_bytesRead = position;
    m_atEnd = false;
    m_inLine = false;
}

bool TextFileReader::readLine(QByteArray &line)
{
    QByteArrayView view;
    if (!readLine(view))
        return false;
    line = view.toByteArray();
    return true;
}

bool TextFileReader::readLine(QString &line)
{
    QByteArrayView view;
    if (!readLine(view))
        return false;
    Cp1252::decode(view, line);
    return true;
}

StagedFileWriter::StagedFileWriter(const QString &fileName, FileServices::Placing placing, FileServices::Sync sync)
    : m_staged(fileName, placing, sync)
{
}

void StagedFileWriter::writeLine(QByteArrayView line)
{
    m_buffer.append(line);
    m_buffer.append(lineEnd);
    flushWhenFull();
}

void StagedFileWriter::write(QByteArrayView bytes)
{
    m_buffer.append(bytes);
    flushWhenFull();
}

void StagedFileWriter::writeLine(QStringView line)
{
    appendEncoded(m_buffer, line, lineEnd);
    flushWhenFull();
}

void StagedFileWriter::flushWhenFull()
{
    if (m_buffer.size() >= chunkSize)
        flush();
}

void StagedFileWriter::flush()
{
    // Emptied whatever comes of the write, so a failed one is never written a second time; its
    // storage is kept for the next chunk.
    const auto emptied = qScopeGuard([this] { m_buffer.resize(0); });
    m_staged.write(m_buffer);
}

void StagedFileWriter::commit(FileServices::ReplacedFiles *replaced)
{
    flush();
    m_staged.commit(replaced);
}

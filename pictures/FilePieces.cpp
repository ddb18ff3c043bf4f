/*
 * Maps positions in one continuous stream onto scattered ranges of a file and a tail held in
 * memory. The constructor records where each range starts, and a read searches those starts to
 * find its first piece.
 */
#include "pictures/FilePieces.h"

#include <QFile>

#include <algorithm>
#include <cstring>

void FilePieces::append(FileRange range)
{
    if (range.length <= 0)
        return;
    if (!ranges.isEmpty() && ranges.last().end() == range.offset)
        ranges.last().length += range.length;
    else
        ranges.append(range);
}

FilePiecesDevice::FilePiecesDevice(QFile &file, FilePieces pieces)
    : m_file(file)
    , m_pieces(std::move(pieces))
{
    for (const FileRange &range : m_pieces.ranges) {
        m_starts.append(m_size);
        m_size += range.length;
    }
    m_size += m_pieces.tail.size();
    // Unbuffered, so pos() in readData() is where the reader is.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 FilePiecesDevice::readData(char *data, qint64 maxSize)
{
    qint64 at = pos();
    qint64 done = 0;
    // From the last range starting at or before the position, to the tail.
    for (qsizetype index = std::upper_bound(m_starts.cbegin(), m_starts.cend(), at) - m_starts.cbegin() - 1;
         index >= 0 && index < m_pieces.ranges.size() && done < maxSize; ++index) {
        const FileRange &range = m_pieces.ranges[index];
        // With ranges of 10 and 5 bytes, position 12 gives index 1 and within 2.
        const qint64 within = at - m_starts[index];
        // A position in the tail still finds the last range, and passes it here.
        if (within >= range.length)
            continue;
        const qint64 count = std::min(maxSize - done, range.length - within);
        // A short read fails the whole call, even after earlier ranges were copied.
        if (!m_file.seek(range.offset + within) || m_file.read(data + done, count) != count)
            return -1;
        done += count;
        at += count;
    }
    const qint64 tailStart = m_size - m_pieces.tail.size();
    // Zero when the ranges already filled the buffer.
    const qint64 count = std::clamp<qint64>(m_size - at, 0, maxSize - done);
    if (count > 0)
        std::memcpy(data + done, m_pieces.tail.constData() + (at - tailStart), size_t(count));
    return done + count;
}

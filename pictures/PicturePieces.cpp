#include "pictures/PicturePieces.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <QtNumeric>

#include <algorithm>
#include <limits>
#include <span>
#include <vector>

#define ZLIB_CONST
#include <zlib.h>

namespace {

constexpr char pngSignature[] = "\x89PNG\r\n\x1a\n";
// An IEND chunk: no data, and its CRC.
constexpr char pngEnd[] = "\0\0\0\0IEND\xae\x42\x60\x82";
// Beyond any file: row counts saturate here, so sums of them cannot overflow.
constexpr qint64 beyondAnyFile = std::numeric_limits<qint64>::max() / 4;

// The file's bytes at offset; fewer at its end.
QByteArray bytesAt(QFile &file, qint64 offset, qint64 count)
{
    return file.seek(offset) ? file.read(count) : QByteArray();
}

bool isPngColourChunk(QByteArrayView type)
{
    return type == "tRNS" || type == "gAMA" || type == "cHRM" || type == "sRGB" || type == "iCCP";
}

qint64 saturatedProduct(qint64 a, qint64 b)
{
    qint64 product = 0;
    return qMulOverflow(a, b, &product) || product > beyondAnyFile ? beyondAnyFile : product;
}

// The bytes of the rows of every pass of a PNG picture, each with its filter byte.
qint64 pngRowBytes(qint64 width, qint64 height, int bitsPerPixel, bool interlaced)
{
    struct Pass
    {
        int x, y, dx, dy;
    };
    constexpr Pass whole[] = {{0, 0, 1, 1}};
    constexpr Pass adam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    qint64 total = 0;
    for (const Pass &pass : interlaced ? std::span<const Pass>(adam7) : std::span<const Pass>(whole)) {
        const qint64 columns = (width - pass.x + pass.dx - 1) / pass.dx;
        const qint64 rows = (height - pass.y + pass.dy - 1) / pass.dy;
        if (columns > 0 && rows > 0)
            total = std::min(beyondAnyFile, total + saturatedProduct(rows, 1 + (columns * bitsPerPixel + 7) / 8));
    }
    return total;
}

// Bits a pixel of a PNG colour type and depth; 0 for a colour type or depth PNG does not have.
int pngBitsPerPixel(int colourType, int depth)
{
    const int channelsByType[] = {1, 0, 3, 1, 2, 0, 4};
    const int channels = colourType >= 0 && colourType <= 6 ? channelsByType[colourType] : 0;
    const bool depthExists = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    return depthExists ? channels * depth : 0;
}

// Reads the headers of a PNG file's chunks from offset to end in order, skipping their data.
class PngChunkWalker
{
public:
    PngChunkWalker(QFile &file, qint64 offset, qint64 end)
        : m_file(file)
        , m_pos(offset)
        , m_end(end)
    {
    }

    // The next chunk's header; false at the end, or when the chunk does not
    // fit (libpng allocates what a length claims before reading it).
    bool next()
    {
        m_start = m_pos;
        const QByteArray header = bytesAt(m_file, m_pos, 8);
        if (header.size() < 8)
            return false;
        m_length = qFromBigEndian<quint32>(header.constData());
        m_type = header.sliced(4);
        m_pos += 12 + m_length;
        return m_pos <= m_end;
    }

    // The whole chunk: length, type, data and CRC.
    FileRange chunk() const { return {m_start, 12 + m_length}; }
    FileRange data() const { return {m_start + 8, m_length}; }
    const QByteArray &type() const { return m_type; }
    // Critical chunks (an upper-case first letter) are never left out: libpng refuses those it does not know.
    bool isCritical() const { return (m_type.front() & 0x20) == 0; }

private:
    QFile &m_file;
    qint64 m_pos;
    qint64 m_end;
    qint64 m_start = 0;
    qint64 m_length = 0;
    QByteArray m_type;
};

// Ends inflateEnd() whatever way the check leaves.
struct Inflater
{
    z_stream stream{};
    bool ready = inflateInit(&stream) == Z_OK;
    ~Inflater()
    {
        if (ready)
            inflateEnd(&stream);
    }
};

// The end of a GIF extension's sub-blocks from offset, after their
// terminator; nullopt when the file ends first or there are more than count.
std::optional<qint64> gifSubBlocksEnd(QFile &file, qint64 offset, qint64 &count)
{
    file.seek(offset);
    char size = 0;
    while (--count >= 0 && file.getChar(&size)) {
        if (size == 0)
            return file.pos();
        file.skip(uchar(size));
    }
    return std::nullopt;
}

int gifColourTableBytes(char flags) { return flags & 0x80 ? 3 << ((flags & 7) + 1) : 0; }

} // namespace

std::optional<PngPieces> pngPieces(QFile &file, FileRange range)
{
    if (bytesAt(file, range.offset, 8) != QByteArrayView(pngSignature, 8))
        return std::nullopt;
    PngPieces png;
    png.pieces.append({range.offset, 8});
    PngChunkWalker chunks(file, range.offset + 8, range.end());
    if (!chunks.next() || chunks.type() != "IHDR" || chunks.data().length != 13)
        return std::nullopt;
    const QByteArray header = bytesAt(file, chunks.data().offset, 13);
    const int bitsPerPixel = pngBitsPerPixel(header[9], header[8]);
    if (bitsPerPixel == 0)
        return std::nullopt;
    png.pixelData.rowBytes =
        pngRowBytes(qFromBigEndian<quint32>(header.constData()), qFromBigEndian<quint32>(header.constData() + 4),
                    bitsPerPixel, header[12] != 0);
    png.pieces.append(chunks.chunk());
    QList<QByteArray> typesGiven;
    // The walk's bound grows with the rows, for picture data in small chunks.
    const qint64 maxChunks = maxPngChunks + png.pixelData.rowBytes / 1024;
    qint64 count = 1;
    for (; chunks.next() && count <= maxChunks; ++count) {
        if (chunks.type() == "IEND")
            return std::nullopt;
        if (chunks.type() == "IDAT") {
            const qint64 maxBytes = png.pixelData.rowBytes + png.pixelData.rowBytes / 8 + 1024 * 1024;
            FileRange &data = png.pixelData.chunks;
            data.offset = chunks.chunk().offset;
            do {
                data.length = chunks.chunk().end() - data.offset;
                if (data.length > maxBytes || ++count > maxChunks)
                    return std::nullopt;
            } while (chunks.next() && chunks.type() == "IDAT");
            png.pieces.append(data);
            png.pieces.tail = QByteArray(pngEnd, sizeof pngEnd - 1);
            return png;
        }
        const bool firstColours = isPngColourChunk(chunks.type()) && !typesGiven.contains(chunks.type());
        if (chunks.isCritical() || firstColours) {
            if (chunks.chunk().length > maxPngChunkBytes)
                return std::nullopt;
            png.pieces.append(chunks.chunk());
            typesGiven.append(chunks.type());
        }
    }
    return std::nullopt;
}

bool pngPixelDataFitsRows(QFile &file, const PngPixelData &pixelData)
{
    Inflater inflater;
    if (!inflater.ready)
        throw std::bad_alloc();
    z_stream &stream = inflater.stream;
    constexpr qint64 step = 64 * 1024;
    std::vector<char> out(step);
    qint64 inflated = 0;
    PngChunkWalker chunks(file, pixelData.chunks.offset, pixelData.chunks.end());
    while (chunks.next()) {
        const FileRange data = chunks.data();
        for (qint64 at = data.offset; at < data.end();) {
            const QByteArray bytes = bytesAt(file, at, std::min(step, data.end() - at));
            if (bytes.isEmpty())
                return true;
            at += bytes.size();
            stream.next_in = reinterpret_cast<const Bytef *>(bytes.constData());
            stream.avail_in = uInt(bytes.size());
            do {
                stream.next_out = reinterpret_cast<Bytef *>(out.data());
                stream.avail_out = uInt(out.size());
                const int status = inflate(&stream, Z_NO_FLUSH);
                inflated += qint64(out.size() - stream.avail_out);
                if (inflated > pixelData.rowBytes)
                    return false;
                if (status != Z_OK && status != Z_BUF_ERROR)
                    return true;
            } while (stream.avail_in > 0 || stream.avail_out == 0);
        }
    }
    return true;
}

std::optional<FilePieces> gifPieces(QFile &file)
{
    const QByteArray header = bytesAt(file, 0, 13);
    if (header.size() < 13 || !header.startsWith("GIF"))
        return std::nullopt;
    FilePieces gif;
    gif.append({0, 13 + gifColourTableBytes(header[10])});
    qint64 at = gif.ranges.last().end();
    std::optional<FileRange> control;
    qint64 blocksLeft = maxGifBlocksBeforePicture;
    for (QByteArray introducer; (introducer = bytesAt(file, at, 2)).startsWith('\x21');) {
        const std::optional<qint64> end = gifSubBlocksEnd(file, at + 2, blocksLeft);
        if (!end)
            return std::nullopt;
        if (introducer[1] == '\xf9')
            control = FileRange{at, *end - at};
        at = *end;
    }
    const QByteArray descriptor = bytesAt(file, at, 10);
    if (descriptor.size() < 10 || descriptor[0] != '\x2c')
        return std::nullopt;
    if (control)
        gif.append(*control);
    const qint64 pixels = qint64(qFromLittleEndian<quint16>(descriptor.constData() + 5))
        * qFromLittleEndian<quint16>(descriptor.constData() + 7);
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024 / 4;
    const qint64 maxDataBytes = 2 * (limit > 0 ? std::min(pixels, limit) : pixels) + 64 * 1024;
    // The descriptor, the local colour table and the code size come before the data.
    const qint64 dataStart = at + 10 + gifColourTableBytes(descriptor[9]) + 1;
    gif.append({at, std::min(file.size(), dataStart + maxDataBytes) - at});
    return gif;
}

FilePieces bitmapPieces(QFile &file)
{
    FilePieces pieces = wholeFile(file);
    const QByteArray header = bytesAt(file, 0, 26);
    if (header.size() < 26)
        return pieces;
    const qint64 pixelsStart = qFromLittleEndian<quint32>(header.constData() + 10);
    // An OS/2 header has 16-bit sides; a Windows one 32-bit, the height negative for rows from the top.
    const bool os2 = qFromLittleEndian<quint32>(header.constData() + 14) == 12;
    const qint64 width = os2 ? qFromLittleEndian<quint16>(header.constData() + 18)
                             : qAbs(qint64(qFromLittleEndian<qint32>(header.constData() + 18)));
    const qint64 height = os2 ? qFromLittleEndian<quint16>(header.constData() + 20)
                              : qAbs(qint64(qFromLittleEndian<qint32>(header.constData() + 22)));
    const qint64 end = pixelsStart + saturatedProduct(4, saturatedProduct(width, height)) + 4 * height + 64 * 1024;
    pieces.ranges.first().length = std::min(pieces.ranges.first().length, end);
    return pieces;
}

std::optional<FileRange> iconPngImage(QFile &file)
{
    // The directory's header (reserved, icon or cursor, count), then the
    // first image's entry: its size and offset last.
    const QByteArray directory = bytesAt(file, 0, 6 + 16);
    if (directory.size() < 22)
        return std::nullopt;
    const quint16 type = qFromLittleEndian<quint16>(directory.constData() + 2);
    if (qFromLittleEndian<quint16>(directory.constData()) != 0 || (type != 1 && type != 2)
        || qFromLittleEndian<quint16>(directory.constData() + 4) == 0)
        return std::nullopt;
    const FileRange image{qFromLittleEndian<quint32>(directory.constData() + 18),
                          qFromLittleEndian<quint32>(directory.constData() + 14)};
    if (bytesAt(file, image.offset, 8) != QByteArrayView(pngSignature, 8))
        return std::nullopt;
    return FileRange{image.offset, std::min(image.length, file.size() - image.offset)};
}

FilePieces wholeFile(const QFile &file)
{
    FilePieces pieces;
    pieces.append({0, file.size()});
    return pieces;
}

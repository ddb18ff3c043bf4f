/*
 * Builds picture files whose reading takes far more memory or time than their pixels call for,
 * each paired with a plain file of the same pixels. Small helpers write numbers, chunks and
 * segments in their format's byte order, larger ones join these into whole files, and
 * hostilePictures() lists the results. The list holds functions, not bytes, so a file is built
 * only when its entry is called, and built again at each call. The helpers work out lengths and
 * checksums from the data, while some entries write theirs by hand.
 */
#include "tests/support/HostilePictures.h"

#include "tests/support/JpegFixtures.h"

#include <QtEndian>

#include <zlib.h>

#include <jpeglib.h>
#include <jerror.h>

namespace {

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, 0);
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray littleEndian16(quint16 value)
{
    QByteArray bytes(2, 0);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// zlib's stream of start and count bytes of a value, made a mebibyte at a time.
QByteArray deflated(qint64 count, char value = 0, const QByteArray &start = {})
{
    // Zeroed fields make zlib use its own allocator.
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    QByteArray out;
    // start goes in ahead of the first piece. With count 0 the first pass is also the last, so
    // deflated(0, 0, data) compresses just data.
    QByteArray in = start;
    const QByteArray piece(1024 * 1024, value);
    qint64 left = count;
    // A count of 7,900,000 takes eight passes: seven whole pieces and a last one of 559,968 bytes.
    // in is cleared between passes, so a pass has to use up all its input.
    for (bool last = false; !last; in.clear()) {
        const qint64 step = qMin<qint64>(left, piece.size());
        in += piece.left(step);
        left -= step;
        last = left == 0;
        stream.next_in = reinterpret_cast<Bytef *>(in.data());
        stream.avail_in = uInt(in.size());
        // A full buffer may mean that more output is waiting, so deflate() is called until it
        // leaves room. Room left means that the input is used up and, with Z_FINISH, that the end
        // of the stream is written.
        do {
            char buffer[64 * 1024];
            stream.next_out = reinterpret_cast<Bytef *>(buffer);
            stream.avail_out = sizeof buffer;
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

QByteArray pngSignature() { return QByteArray("\x89PNG\r\n\x1a\n", 8); }

QByteArray onePixelHeader()
{
    // The length is given because the literal holds zero bytes, at which a plain C string would
    // end. The same goes for the other binary literals here.
    return pngChunk("IHDR", bigEndian32(1) + bigEndian32(1) + QByteArray("\x08\x02\x00\x00\x00", 5));
}

// Text of 7.9 MB deflated, just under the 8,000,000 bytes libpng inflates of a chunk.
const QByteArray &deflatedText()
{
    // Compressed on first use and then kept, since several entries repeat this text 40 times.
    static const QByteArray text = deflated(7'900'000, 'a');
    return text;
}

// A colour profile of that size for RGB pictures, with a header libpng accepts and a single tag.
QByteArray colourProfile(quint32 size)
{
    // size must be at least 144: a header of 128 bytes, 4 for the tag count and 12 for the one tag
    // entry.
    QByteArray header =
        bigEndian32(size) + "none" + QByteArray("\x02\x10\x00\x00", 4) + "mntrRGB XYZ " + QByteArray(12, 0) + "acsp";
    header += QByteArray(68 - header.size(), 0);
    // The D50 illuminant, as s15.16 numbers.
    header += bigEndian32(63190) + bigEndian32(65536) + bigEndian32(54061);
    header += QByteArray(128 - header.size(), 0);
    // The tag's data starts right behind its entry and fills the rest, so the size in the header
    // is the true one. A profile of 7,000,000 bytes ends in 6,999,856 zeros.
    return header + bigEndian32(1) + "desc" + bigEndian32(144) + bigEndian32(size - 144)
        + QByteArray(qsizetype(size) - 144, 0);
}

QByteArray gifScreen()
{
    return "GIF89a" + littleEndian16(1) + littleEndian16(1) + QByteArray("\x80\x00\x00\x00\x00\x00\xff\xff\xff", 9);
}

// A graphic control block and a 1 x 1 picture.
QByteArray gifFrame()
{
    // The very last byte ends the picture's data sub-blocks; data.gif cuts it off to put more of
    // them there.
    return QByteArray("\x21\xf9\x04\x00\x00\x00\x00\x00"
                      "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00",
                      18)
        + QByteArray("\x02\x02\x4c\x01\x00", 5);
}

QByteArray onePixelGif() { return gifScreen() + gifFrame() + ";"; }

// An icon of entries all naming one 1 x 1 bitmap of 32 bits a pixel and its mask.
QByteArray icon(int entries)
{
    // A bitmap inside an icon has no file header, so those 14 bytes are dropped. Its height counts
    // the colour row and the mask row, hence 2, and the 8 zero bytes are these two rows of 4 bytes
    // each.
    const QByteArray bitmap = bmpHeader(QSize(1, 2), 32).mid(14) + QByteArray(8, 0);
    QByteArray directory = QByteArray("\x00\x00\x01\x00", 4) + littleEndian16(quint16(entries));
    // The bitmap lies behind the 6-byte header and 16 bytes per entry: at 22 for one icon, at
    // 1,048,566 for 65,535, the most the 16-bit count can hold.
    const quint32 offset = 6 + 16 * quint32(entries);
    for (int i = 0; i < entries; ++i)
        directory += QByteArray("\x01\x01\x00\x00\x01\x00\x20\x00", 8) + littleEndian32(quint32(bitmap.size()))
            + littleEndian32(offset);
    return directory + bitmap;
}

QByteArray iconOfPng(const QByteArray &png)
{
    // The PNG starts at 22, after 6 bytes of header and a single entry of 16.
    return QByteArray("\x00\x00\x01\x00\x01\x00"
                      "\x01\x01\x00\x00\x01\x00\x20\x00",
                      14)
        + littleEndian32(quint32(png.size())) + littleEndian32(22) + png;
}

// A 1 x 1 bitmap of 8-bit run-length codes: these, then the end of the bitmap.
QByteArray runLengthBitmap(const QByteArray &codes)
{
    // The end code is added here, so empty codes still make a complete bitmap.
    const QByteArray data = codes + QByteArray("\x00\x01", 2);
    QByteArray info = littleEndian32(40) + littleEndian32(1) + littleEndian32(1) + QByteArray("\x01\x00\x08\x00", 4)
        + littleEndian32(1) + littleEndian32(quint32(data.size())) + littleEndian32(2835) + littleEndian32(2835)
        + littleEndian32(2) + littleEndian32(0);
    const QByteArray palette("\x00\x00\x00\x00\xff\xff\xff\x00", 8);
    // File header, info header and two palette colours of 4 bytes put the codes at byte 62.
    const quint32 offset = 14 + 40 + 8;
    return "BM" + littleEndian32(offset + quint32(data.size())) + littleEndian32(0) + littleEndian32(offset) + info
        + palette + data;
}

QByteArray smallJpeg() { return encodeJpeg(solidPicture(QSize(16, 16), QColor(200, 40, 60))); }

// Bits, most significant first, as a JPEG scan's bytes: the last one padded
// with ones, a 0 stuffed after every 0xFF.
QByteArray scanBytes(const QString &bits)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < bits.size(); i += 8) {
        // A last group of a single 0 becomes 01111111, which is 0x7F.
        const QString byte = bits.mid(i, 8).leftJustified(8, u'1');
        bytes += char(byte.toInt(nullptr, 2));
        // In a scan 0xFF announces a marker. Eight 1 bits therefore go out as FF 00, which a
        // decoder reads as the data byte FF.
        if (bytes.endsWith('\xff'))
            bytes += '\0';
    }
    return bytes;
}

} // namespace

QByteArray littleEndian32(quint32 value)
{
    QByteArray bytes(4, 0);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    const QByteArray body = type + data;
    // The CRC covers the type and the data but not the length, while the length counts the data
    // alone.
    return bigEndian32(quint32(data.size())) + body
        + bigEndian32(quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))));
}

QByteArray onePixelPng(const QByteArray &before, const QByteArray &after)
{
    // The picture data is one row of four zeros: the filter byte and a black RGB pixel. before and
    // after go in unchecked, so they need not be whole chunks; claim.png passes only a length and
    // a type.
    return pngSignature() + onePixelHeader() + before + pngChunk("IDAT", deflated(0, 0, QByteArray(4, 0))) + after
        + pngChunk("IEND", {});
}

QByteArray bmpHeader(QSize size, int bitsPerPixel)
{
    const quint32 palette = bitsPerPixel == 1 ? 8 : 0;
    // Rows are padded to 4 bytes: at one bit per pixel, a width of 1 takes 4 bytes and a width of
    // 33 takes 8.
    const quint32 rowBytes = (quint32(size.width()) * quint32(bitsPerPixel) + 31) / 32 * 4;
    // The sizes written here count the pixel rows too, which the caller has to append.
    QByteArray header = "BM" + littleEndian32(14 + 40 + palette + rowBytes * quint32(size.height())) + littleEndian32(0)
        + littleEndian32(14 + 40 + palette);
    header += littleEndian32(40) + littleEndian32(quint32(size.width())) + littleEndian32(quint32(size.height()));
    header += QByteArray("\x01\x00", 2) + char(bitsPerPixel) + QByteArray(1, 0);
    header += littleEndian32(0) + littleEndian32(rowBytes * quint32(size.height())) + littleEndian32(2835)
        + littleEndian32(2835) + littleEndian32(0) + littleEndian32(0);
    if (palette)
        header += QByteArray("\x00\x00\x00\x00\xff\xff\xff\x00", 8);
    return header;
}

QByteArray jpegSegment(uchar marker, const QByteArray &body)
{
    QByteArray length(2, 0);
    // The length counts its own two bytes but not the marker, so a body can have at most 65,533
    // bytes.
    qToBigEndian(quint16(body.size() + 2), length.data());
    return QByteArray(1, '\xff') + char(marker) + length + body;
}

QByteArray withMarkersAfterStart(const QByteArray &jpeg, const QByteArray &segments)
{
    // The first two bytes are the start-of-image marker, which must stay in front.
    return jpeg.left(2) + segments + jpeg.mid(2);
}

QByteArray progressiveGreyJpeg(QSize size, int emptyScans, const QByteArray &beforeRefinement)
{
    // Partial blocks at the right and bottom edges count as whole ones: 1000 x 1000 pixels make
    // 125 x 125, or 15,625 blocks.
    const int blocks = ((size.width() + 7) / 8) * ((size.height() + 7) / 8);
    QByteArray jpeg("\xff\xd8", 2);
    // The largest quantizer, so the last DC bit lifts the grey by 255 / 8.
    jpeg += jpegSegment(0xdb, QByteArray(1, 0) + QByteArray(DCTSIZE2, '\xff'));
    QByteArray frame(1, 8);
    // Height comes before width, high byte first: 1000 is written as 03 E8. Neither may exceed
    // 65,535.
    frame += char(size.height() >> 8) + QByteArray(1, char(size.height())) + char(size.width() >> 8)
        + QByteArray(1, char(size.width())) + QByteArray("\x01\x01\x11\x00", 4);
    jpeg += jpegSegment(0xc2, frame);
    // One code each, a single 0 bit: a DC difference of nothing, and a run of 32,767 empty blocks.
    const QByteArray oneCode = QByteArray(1, 1) + QByteArray(15, 0);
    jpeg += jpegSegment(0xc4, QByteArray(1, 0x00) + oneCode + QByteArray(1, 0x00));
    jpeg += jpegSegment(0xc4, QByteArray(1, 0x10) + oneCode + QByteArray(1, '\xe0'));
    const auto scan = [](const char *spectrum, const QByteArray &data) {
        return jpegSegment(0xda, QByteArray("\x01\x01\x00", 3) + QByteArray(spectrum, 3)) + data;
    };
    // Spectral selection 0 to 0, the last bit left for later.
    jpeg += scan("\x00\x00\x01", scanBytes(QString(blocks, u'0')));
    // The code 0 is followed by 14 extra bits, all ones, and the run is 16,384 + 16,383 = 32,767
    // blocks.
    const QString emptyRun = QStringLiteral("0") + QString::number(16383, 2);
    // The number of runs is rounded up, so the last may reach past the final block. For 15,625
    // blocks one run is enough, and its 15 bits become the bytes 7F FF 00.
    const QByteArray emptyBlocks = scanBytes(emptyRun.repeated((blocks + 32766) / 32767));
    // At 1000 x 1000 pixels each pass adds only 13 bytes, 10 of segment and 3 of data, yet stands
    // for a scan over 15,625 blocks.
    for (int i = 0; i < emptyScans; ++i)
        jpeg += scan("\x01\x3f\x00", emptyBlocks);
    // The refinement: a 1 bit for every block.
    jpeg += beforeRefinement + scan("\x00\x00\x10", scanBytes(QString(blocks, u'1')));
    return jpeg + QByteArray("\xff\xd9", 2);
}

QList<HostilePicture> hostilePictures()
{
    // A pointer to onePixelPng() would lose its default arguments, so a lambda calls it;
    // onePixelGif() takes none and is passed as it is.
    const auto plainPng = [] { return onePixelPng(); };
    // The key, its terminator and a zero for the deflate method precede the text. Forty such
    // chunks inflate to 316 MB, though each one alone stays below libpng's limit.
    const auto zText = [] { return pngChunk("zTXt", QByteArray("k\0\0", 3) + deflatedText()); };
    const auto plainJpeg = [] { return smallJpeg(); };
    const QSize scanned(1000, 1000);
    const QString invalidPng = QStringLiteral("PNG image is not valid");
    // The functions are called after this one has returned, so the lambdas capture by value.
    return {
        {"ztxt.png",
         "40 zTXt chunks of 7.9 MB text each",
         [=] { return onePixelPng(zText().repeated(40)); },
         plainPng,
         {}},
        {"itxt.png",
         "40 compressed iTXt chunks of 7.9 MB text each",
         [] { return onePixelPng(pngChunk("iTXt", QByteArray("k\0\1\0\0\0", 6) + deflatedText()).repeated(40)); },
         plainPng,
         {}},
        {"text.png",
         "a tEXt chunk of 30 MB",
         [] { return onePixelPng(pngChunk("tEXt", QByteArray("k\0", 2) + QByteArray(30'000'000, 'x'))); },
         plainPng,
         {}},
        {"text-after.png",
         "40 zTXt chunks of 7.9 MB text each after the picture data",
         [=] { return onePixelPng({}, zText().repeated(40)); },
         plainPng,
         {}},
        {"profiles.png",
         "200 colour profiles (iCCP) of 7 MB each",
         [] {
             // With count 0 deflated() compresses only the profile. The 200 chunks inflate to 1.4
             // GB.
             return onePixelPng(
                 pngChunk("iCCP", "icc" + QByteArray(2, 0) + deflated(0, 0, colourProfile(7'000'000))).repeated(200));
         },
         plainPng,
         {}},
        {"profile.png", "a colour profile chunk of 17 MB",
         [] { return onePixelPng(pngChunk("iCCP", "icc" + QByteArray(2, 0) + QByteArray(17'000'000, 'p'))); }, plainPng,
         invalidPng},
        {"bomb.png", "picture data inflating to 200 MB beyond its pixel",
         [] {
             // The one row the picture needs comes first, and the 200 MB of zeros follow in the
             // same stream.
             return pngSignature() + onePixelHeader() + pngChunk("IDAT", deflated(200'000'000, 0, QByteArray(4, 0)))
                 + pngChunk("IEND", {});
         },
         plainPng, invalidPng},
        {"blocks.png", "2 MiB of empty deflate blocks for one pixel",
         [] {
             const QByteArray row(4, 0);
             // After the zlib header come stored blocks of length 0, five bytes each and 2,100,000
             // in all, which yield no output. Only the final block carries the row's 4 bytes.
             const QByteArray data = QByteArray("\x78\x01", 2) + QByteArray("\x00\x00\x00\xff\xff", 5).repeated(420'000)
                 + QByteArray("\x01\x04\x00\xfb\xff", 5) + row
                 + bigEndian32(quint32(adler32(1, reinterpret_cast<const Bytef *>(row.constData()), 4)));
             return pngSignature() + onePixelHeader() + pngChunk("IDAT", data) + pngChunk("IEND", {});
         },
         plainPng, invalidPng},
        {"chunks.png", "100,001 empty private chunks before the picture data",
         [] { return onePixelPng(pngChunk("ruSt", {}).repeated(100'001)); }, plainPng, invalidPng},
        {"claim.png", "a chunk before the picture data claiming 1.5 GB",
         [] { return onePixelPng(bigEndian32(0x60000000) + "ruSt"); }, plainPng, invalidPng},
        {"frames.gif",
         "300,000 frames",
         [] { return gifScreen() + gifFrame().repeated(300'000) + ";"; },
         onePixelGif,
         {}},
        {"comment.gif", "a comment of 100,001 sub-blocks before the picture",
         [] {
             // A sub-block is a length byte and 255 characters, about 25.6 MB together; the zero
             // after them ends the comment.
             return gifScreen() + "\x21\xfe" + (QByteArray(1, '\xff') + QByteArray(255, 'c')).repeated(100'001)
                 + QByteArray(1, 0) + gifFrame() + ";";
         },
         onePixelGif, QStringLiteral("GIF image is not valid")},
        {"data.gif",
         "one pixel with 10 MB of picture data",
         [] {
             const QByteArray frame = gifFrame();
             // Without its terminator the frame's data runs on through 40,000 more sub-blocks,
             // until the zero added behind them.
             return gifScreen() + frame.chopped(1) + (QByteArray(1, '\xff') + QByteArray(255, 0)).repeated(40'000)
                 + QByteArray(1, 0) + ";";
         },
         onePixelGif,
         {}},
        {"png.ico",
         "an icon whose PNG image holds 40 zTXt chunks of 7.9 MB text each",
         [=] { return iconOfPng(onePixelPng(zText().repeated(40))); },
         [] { return iconOfPng(onePixelPng()); },
         {}},
        {"icons.ico", "65,535 icons", [] { return icon(65535); }, [] { return icon(1); }, {}},
        {"runs.bmp",
         "20 MB of run-length codes that draw nothing",
         [] { return runLengthBitmap(QByteArray("\x00\x02\x00\x00", 4).repeated(5'000'000)); },
         [] { return runLengthBitmap({}); },
         {}},
        {"exif.jpg",
         "1,500 EXIF blocks of 64 KB",
         [] {
             const QByteArray exif = exifOrientation(1);
             // The padding brings each body to 65,533 bytes, the most a segment can hold.
             return withMarkersAfterStart(smallJpeg(),
                                          jpegSegment(0xe1, exif + QByteArray(65533 - exif.size(), 0)).repeated(1500));
         },
         plainJpeg,
         {}},
        {"comments.jpg", "64 MiB of empty comment markers",
         [] { return withMarkersAfterStart(smallJpeg(), QByteArray("\xff\xfe\x00\x02", 4).repeated(17'000'000)); },
         plainJpeg, QStringLiteral("JPEG error #%1").arg(JERR_NO_IMAGE)},
        {"scans.jpeg",
         "10,000 progressive scans over 1000 x 1000 pixels",
         [=] { return progressiveGreyJpeg(scanned, 10'000); },
         [=] { return progressiveGreyJpeg(scanned, 0); },
         {}},
    };
}

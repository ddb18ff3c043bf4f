#include "pictures/ExifOrientation.h"

#include <QTransform>

namespace {

quint32 readUnsigned(QByteArrayView bytes, qsizetype at, int size, bool bigEndian)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i) {
        const quint32 byte = uchar(bytes[at + (bigEndian ? i : size - 1 - i)]);
        value = value << 8 | byte;
    }
    return value;
}

// The orientation tag (0x0112) of IFD0 in a TIFF block, 1 to 8; 0 when the
// block holds none or anything about it is out of bounds or out of range.
int tiffOrientation(QByteArrayView tiff)
{
    if (tiff.size() < 8 || (!tiff.startsWith("II") && !tiff.startsWith("MM")))
        return 0;
    const bool big = tiff.startsWith("MM");
    const auto read = [&](qint64 at, int size) { return readUnsigned(tiff, qsizetype(at), size, big); };
    if (read(2, 2) != 42)
        return 0;
    const qint64 ifd = read(4, 4);
    if (ifd + 2 > tiff.size())
        return 0;
    // Only IFD0's own entries are read, so no chain of IFDs can loop.
    const qint64 entries = read(ifd, 2);
    for (qint64 entry = ifd + 2; entry < ifd + 2 + 12 * entries && entry + 12 <= tiff.size(); entry += 12) {
        if (read(entry, 2) != 0x0112)
            continue;
        // One SHORT, held in the first two bytes of the value field.
        const quint32 value = read(entry + 8, 2);
        return read(entry + 2, 2) == 3 && read(entry + 4, 4) == 1 && value >= 1 && value <= 8 ? int(value) : 0;
    }
    return 0;
}

} // namespace

int exifOrientation(QByteArrayView app1)
{
    if (!app1.startsWith(QByteArrayView("Exif\0\0", 6)))
        return 0;
    return tiffOrientation(app1.sliced(6));
}

QImage upright(const QImage &stored, int orientation)
{
    const auto turned = [&stored](int degrees) { return stored.transformed(QTransform().rotate(degrees)); };
    switch (orientation) {
    case 2:
        return stored.mirrored(true, false);
    case 3:
        return stored.mirrored(true, true);
    case 4:
        return stored.mirrored(false, true);
    case 5:
        return turned(90).mirrored(true, false);
    case 6:
        return turned(90);
    case 7:
        return turned(270).mirrored(true, false);
    case 8:
        return turned(270);
    default:
        return stored;
    }
}

QSize turnedSize(QSize size, int orientation) { return orientation >= 5 ? size.transposed() : size; }

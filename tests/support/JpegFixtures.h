#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QSysInfo>

#include <functional>

// How a fixture is coded: YCbCr from RGB (the usual photo), grey, or
// Adobe-style inverted CMYK stored as such or as YCCK.
enum class JpegColours { Rgb, Gray, Cmyk, Ycck };

// One scan holding every component, libjpeg's usual progression, or one
// sequential scan per component.
enum class JpegScans { Interleaved, Progressive, ComponentPerScan };

struct JpegOptions
{
    JpegColours colours = JpegColours::Rgb;
    JpegScans scans = JpegScans::Interleaved;
    int quality = 95;
    // The body of an APP1 marker written after the header; none when empty.
    QByteArray app1{};
};

// Encodes picture with libjpeg. For CMYK the inks are chosen so that the
// usual inverted reading gives the picture's colours back.
QByteArray encodeJpeg(const QImage &picture, JpegOptions options = {});

// Fills row y of an RGB picture, three bytes a pixel.
using JpegRows = std::function<void(int y, uchar *rgb)>;

// Writes an RGB picture to a file row by row, so it is never held whole.
// libjpeg's own error handler ends the program on a failure.
void writeJpegFile(const QString &fileName, QSize size, const JpegRows &rows, JpegOptions options = {});

QImage solidPicture(QSize size, QColor colour);

// Red, green over blue, yellow: a turn or a mirror of it is told apart by its corners.
QImage quadrantPicture(QSize size);

// The JPEG with the size in its frame header replaced: the scan data stays
// that of the original, far too little for the claimed size.
QByteArray withClaimedSize(QByteArray jpeg, QSize claimed);

// An APP1 body "Exif\0\0" with a TIFF header in the given byte order and an
// IFD0 holding the one orientation tag.
QByteArray exifOrientation(int orientation, QSysInfo::Endian order = QSysInfo::LittleEndian);

#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// How a fixture is coded: YCbCr from RGB (the usual photo), grey, or
// Adobe-style inverted CMYK stored as such or as YCCK.
enum class JpegColours { Rgb, Gray, Cmyk, Ycck };

struct JpegOptions
{
    JpegColours colours = JpegColours::Rgb;
    bool progressive = false;
    int quality = 95;
};

// Encodes picture with libjpeg. For CMYK the inks are chosen so that the
// usual inverted reading gives the picture's colours back.
QByteArray encodeJpeg(const QImage &picture, JpegOptions options = {});

QImage solidPicture(QSize size, QColor colour);

// The JPEG with the size in its frame header replaced: the scan data stays
// that of the original, far too little for the claimed size.
QByteArray withClaimedSize(QByteArray jpeg, QSize claimed);

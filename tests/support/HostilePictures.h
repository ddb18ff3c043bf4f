#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>

QByteArray littleEndian32(quint32 value);

// A PNG chunk: its length, type, data and CRC.
QByteArray pngChunk(const QByteArray &type, const QByteArray &data);

// A 1 x 1 RGB PNG file with these chunks before its picture data and after it.
QByteArray onePixelPng(const QByteArray &before = {}, const QByteArray &after = {});

// A bitmap file header and info header; one bit per pixel has a two-colour palette.
QByteArray bmpHeader(QSize size, int bitsPerPixel);

// A JPEG marker segment: the marker, its length and body.
QByteArray jpegSegment(uchar marker, const QByteArray &body);

// The JPEG with these marker segments just after its start.
QByteArray withMarkersAfterStart(const QByteArray &jpeg, const QByteArray &segments);

// A progressive grey JPEG: a first DC scan that leaves the last bit of every
// block's DC coefficient to come (each block at grey 128), emptyScans scans of
// the AC coefficients that change nothing, these bytes, then the refinement
// that sets that bit in every block, which lifts the grey to 160.
QByteArray progressiveGreyJpeg(QSize size, int emptyScans, const QByteArray &beforeRefinement = {});

// A picture file made to cost far more than its pixels, in memory or in time,
// and a plain file of the same pixels, for what the pixels cost themselves.
struct HostilePicture
{
    // Its extension picks the reader.
    QString name;
    QString what;
    std::function<QByteArray()> bytes;
    std::function<QByteArray()> plainBytes;
    // The message it is refused with; null when it shows.
    QString message;
};

// The hostile pictures tried, of every format the program reads.
QList<HostilePicture> hostilePictures();

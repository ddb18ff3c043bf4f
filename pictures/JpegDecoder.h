#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Pictures larger than this are refused before decoding: a header alone can
// claim 65,500 x 65,500 pixels, and even an eighth-scale decode of that takes
// long; a real picture this large still decodes in about a second.
inline constexpr qint64 maxJpegPixels = 300'000'000;
// libjpeg holds every coefficient of a picture in several scans (progressive,
// or a scan per component; two bytes each, one per pixel and component) while
// decoding it; this bounds that memory, so that with the largest picture Qt's
// allocation limit lets it hold whole (128 MiB) a decode stays below 400 MiB.
inline constexpr qint64 maxJpegCoefficientBytes = 256LL * 1024 * 1024;

// True when a picture of this size and depth (at least 32 bits a pixel
// counted) is beyond the limit Qt's image readers keep to.
bool beyondAllocationLimit(QSize size, int bitsPerPixel = 32);

// The rectangle a picture is drawn into when fitted into a client area with
// its proportions: the client size times the smaller of the two ratios, with
// the fractions cut off.
QSize fittedSize(QSize picture, QSize client);

// The numerator N of the smallest DCT scale N/8 at which libjpeg's output
// (each side rounded up) still covers target; 8 when even the full size does not.
int jpegScaleNumerator(QSize picture, QSize target);

// The numerator of the DCT scale a picture is decoded at to be reduced to
// target. A reduction from a scale that only just covers target keeps the
// DCT scaling's blur and aliasing (against a full-size reduction, an error of
// about 1.4 levels in 255 where twice the size gives 0.5), so it is the
// smallest scale whose output is at least twice target each way where that
// costs at most 1.3 times the covering scale's decode: where the file's coded
// data, whose decoding every scale pays, outweighs the added pixels. Else,
// and for a progressive file at an eighth (read only until its first scans
// are in), the covering scale.
int jpegDecodeNumerator(QSize picture, QSize target, qint64 fileBytes, bool progressive);
// True for a file read as a JPEG whatever its extension: its own name (not
// its folders') holds ".jpg" in any case ("team.jpg.bmp" too).
bool showsAsJpeg(const QString &fileName);

// Decodes a JPEG file upright (turned and mirrored as its EXIF orientation
// says) and fitted by its upright size into client (see fittedSize). It is
// decoded at the DCT scale jpegDecodeNumerator() gives and reduced in one step
// as its lines come (see LineResampler), so memory stays near the fitted
// picture (a file in several scans adds libjpeg's coefficients). Null when the fitted
// rectangle is empty. Fails with the file's error, "JPEG error #n" or
// "Picture too large".
QImage decodeJpegFitted(const QString &fileName, QSize client);

// Decodes a JPEG file upright at its natural size, within QImageReader's
// allocation limit: a phone's photo shows the same way up whatever its name.
QImage decodeJpeg(const QString &fileName);

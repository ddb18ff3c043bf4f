#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QSize>

// The orientation (1 to 8) an APP1 block "Exif\0\0" gives in its IFD0; 0 when
// it is no EXIF block, holds no orientation, or anything about it is out of
// bounds or out of range.
int exifOrientation(QByteArrayView app1);

// Turns and mirrors a picture stored with an EXIF orientation so that it stands upright.
QImage upright(const QImage &stored, int orientation);

// The size of a stored picture once upright: orientations 5 to 8 swap its sides.
QSize turnedSize(QSize size, int orientation);

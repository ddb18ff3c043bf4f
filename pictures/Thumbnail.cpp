/*
 * Files that showsAsJpeg() accepts go to the JPEG decoder with the size wanted; others are loaded
 * whole, flattened and then resampled.
 */
#include "pictures/Thumbnail.h"

#include "pictures/JpegDecoder.h"
#include "pictures/PictureLoader.h"
#include "pictures/Resampler.h"

#include <QPainter>

QImage thumbnail(const QString &fileName, QSize size)
{
    if (showsAsJpeg(fileName))
        return decodeJpegFitted(fileName, size);
    const QImage picture = loadPicture(fileName);
    const QSize fitted = fittedSize(picture.size(), size);
    if (fitted.isEmpty())
        return QImage();
    // LineResampler reads four bytes a pixel as Format_RGB32, so transparency is blended onto
    // white first.
    QImage opaque(picture.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter(&opaque).drawImage(0, 0, picture);
    return resampled(opaque, fitted);
}

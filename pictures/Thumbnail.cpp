/*
 * Fits the picture within size over white, leaving loading and failures to loadFittedPicture.
 */
#include "pictures/Thumbnail.h"

#include "pictures/PictureLoader.h"

QImage thumbnail(const QString &fileName, QSize size) { return loadFittedPicture(fileName, size, qRgb(255, 255, 255)); }

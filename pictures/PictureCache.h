#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// decodeJpegFitted, remembering the last few results by absolute file name,
// file size, modification time and client size, so panels showing the same
// picture decode it once.
QImage cachedJpegFitted(const QString &fileName, QSize client);

// Forgets every remembered picture.
void clearPictureCache();

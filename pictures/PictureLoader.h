#pragma once

#include <QImage>
#include <QString>

// Loads a picture file at its natural size by its extension, in any case:
// "jpg" and "jpeg" upright as their EXIF orientation says, "bmp", "ico",
// "gif" and "png" through Qt's readers. Fails with the platform's picture and
// file messages: "Unknown picture file extension (.x)", the metafile message,
// "Picture too large", or the format's own "... image is not valid".
QImage loadPicture(const QString &fileName);

#pragma once

#include <QImage>
#include <QString>

// Loads a picture file at its natural size by its extension, in any case:
// "jpg" and "jpeg" upright as their EXIF orientation says, "bmp", "ico",
// "gif" and "png" through Qt's readers, which are given only the pieces of
// the file its first picture's pixels need (see PicturePieces.h). Fails with
// the platform's picture and file messages: "Unknown picture file extension
// (.x)", the metafile message, "Picture too large", or the format's own
// "... image is not valid", also for a file beyond those pieces' bounds.
QImage loadPicture(const QString &fileName);

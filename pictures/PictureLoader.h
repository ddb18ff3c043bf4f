#pragma once

#include <QImage>
#include <QRgb>
#include <QSize>
#include <QString>

// Loads a picture file at its natural size by its extension, in any case:
// "jpg" and "jpeg" upright as their EXIF orientation says, "bmp", "ico",
// "gif" and "png" through Qt's readers, which are given only the pieces of
// the file its first picture's pixels need (see PicturePieces.h). Fails with
// the platform's picture and file messages: "Unknown picture file extension
// (.x)", the metafile message, "Picture too large", or the format's own
// "... image is not valid", also for a file beyond those pieces' bounds.
QImage loadPicture(const QString &fileName);

// A picture file fitted into client with its proportions (see fittedSize),
// its transparent parts on background: a JPEG (see showsAsJpeg, and ".jpeg")
// decoded at the scale it needs, any other picture loaded and then reduced
// or enlarged. Null when the fitted size is empty. Fails as loadPicture() does.
QImage loadFittedPicture(const QString &fileName, QSize client, QRgb background);

#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// A picture file as a thumbnail fitted into size with its proportions: a
// JPEG (see showsAsJpeg) decoded at the small scale it needs, any other
// picture loaded and reduced, transparency on white. Null when the fitted
// size is empty. Fails as loading the picture does.
QImage thumbnail(const QString &fileName, QSize size);

#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// A picture file as a thumbnail fitted into size with its proportions, its
// transparency on white (see loadFittedPicture). Null when the fitted size is
// empty. Fails as loading the picture does.
QImage thumbnail(const QString &fileName, QSize size);

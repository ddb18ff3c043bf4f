#pragma once

#include <QString>

class ImageControl;

// Shows a picture file in the image as the team panel does. A name whose
// upper-case form contains ".JPG" is decoded as JPEG and drawn fitted, with
// its proportions, from the top-left corner on grey, stretching switched off;
// any other name is loaded by its extension and shown with the image's
// stretch setting. Fails with the platform's picture and file messages.
void showPictureFile(ImageControl &image, const QString &fileName);

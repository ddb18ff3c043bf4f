#pragma once

#include "platform/ProgramFolder.h"

#include <QHash>
#include <QString>

// Where a picture file goes in a program folder.
struct PicturePlace
{
    QString name;
    // A file of the same bytes was there before.
    bool alreadyHere = false;
    // The picture is to be copied in under the name, unless the folder holds it by then.
    bool copy = false;
};

// The names pictures are copied into a program folder under, those planned
// so far included, so that two pictures planned at once never share a name.
class PictureNames
{
public:
    explicit PictureNames(const ProgramFolder &folder);

    // Where the picture file at source goes in the folder, wanted under name:
    // the first of name, NAME-2.EXT, NAME-3.EXT, ... (EXT as pictureExtension()
    // gives it) that is free or holds the same bytes, and is no name the
    // folder keeps. Fails as ProgramFolder::filePath() does for a name that is
    // not bare, and for a team file's name.
    PicturePlace place(const QString &source, const QString &name);

private:
    ProgramFolder m_folder;
    // Name here -> the file to be copied there.
    QHash<QString, QString> m_planned;
};

// The end of a picture file's name that says how the program reads it: from
// its last ".", or, for a name read as a JPEG, from the ".jpg" that makes it
// one ("robot.jpg.bmp"), so that a copy under another name reads the same.
QString pictureExtension(const QString &fileName);

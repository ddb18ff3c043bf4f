#pragma once

#include "tests/support/TestFolder.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The bytes the team panel saved for every team file of data/teams read
// against every layout of data/layouts, before the panel's values moved into
// records/: data/saved-by-panel.txt, made by that panel, and changed since
// only where a save now keeps a picture line as it stands whether or not its
// file is there (a picture that cannot be shown refuses no team), keeps the
// lines the format gives no meaning, and drops a picture or edit line a later
// one supersedes (each changed case checked to differ by those alone).
struct GoldenCase
{
    QString layout;
    QString team;
    // "bare": the folder holds only the layout and the team's file.
    // "pictures": also bksub.jpg and every picture named in data/pictures.txt.
    QString state;
    // The save's message, or the failure that refused the team.
    QString message;
    bool refused = false;
    QByteArray bytes;
};

// What saving one case gave: the message and the bytes saved, or the failure that refused it.
struct GoldenResult
{
    bool refused = false;
    QString message;
    QByteArray bytes;
};

// Saves every case in its folder the given way (nothing: the case does not
// apply) and compares with the golden file; empty when every case matched,
// else how many did not, with the first few.
QString compareWithGolden(
    const std::function<std::optional<GoldenResult>(const GoldenCase &golden, const TestFolder &folder)> &save);

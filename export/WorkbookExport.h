#pragma once

#include "export/ExportTarget.h"

#include <QSize>
#include <QString>
#include <QStringList>

// A sheet's rows, the header's among them, and the characters a cell holds.
inline constexpr qsizetype workbookRowLimit = 1048576;
inline constexpr qsizetype workbookCellLimit = 32767;
// A photo's thumbnail: small enough for a row of a sheet, large enough to
// tell robots apart; a JPEG of this quality.
inline constexpr QSize workbookThumbnailSize(80, 60);
inline constexpr int workbookThumbnailQuality = 90;

// Writes an .xlsx workbook of the listed teams that have a file, in list
// order: one sheet "Teams" with the CSV's columns and a last column "Photo",
// the header row frozen and filtered. A ticked ability holds "✓", a marked
// one a bold "✓"; every other cell is a string, the notes wrapped; each
// team's picture is a thumbnail in "Photo", made once for all the teams that
// show a picture of the same bytes. Text longer than a cell holds is
// cut (notes at a line) and NUL bytes are dropped; the outcome names those
// teams and the teams whose picture could not be read. A list longer than a
// sheet is refused. The file is made in a work folder beside the target (see
// FileServices::WorkFolder), nothing in the system's temporary folder, and
// put in place only when it is whole; a cancelled export writes nothing.
void exportWorkbook(const ProgramFolder &folder, const QStringList &rows, const QString &targetPath,
                    ExportOutcome &outcome, const ExportProgress &advance = {});

#pragma once

#include "export/ExportTarget.h"

// Writes the combined text file that Load Text reads: for each listed team
// with a file, "$" and its name, then its file's "!", "#" and "-" lines as
// they are stored. The file is put in place only when it is whole; a
// cancelled export writes nothing.
void exportCombinedText(const ProgramFolder &folder, const QStringList &rows, const QString &targetPath,
                        ExportOutcome &outcome, const ExportProgress &advance = {});

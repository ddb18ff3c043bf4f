#pragma once

#include "platform/ProgramFolder.h"

#include <QString>

#include <optional>

// The file an export writes: the name as the user typed it, and its path.
struct ExportFile
{
    QString name;
    QString path;
};

// Asks for an export's file at the input prompt: nothing on Cancel or an
// empty name. A bare name means the program folder; extension (".pdf") is
// added to a name that does not end in it, in any case. Fails for a file
// checkExportTarget() refuses; an existing file is taken only when the user
// answers Yes to replacing it.
std::optional<ExportFile> askExportFile(const ProgramFolder &folder, const QString &caption, const QString &prompt,
                                        const QString &extension = QString());

#pragma once

#include "ProgramFolder.h"

#include <QString>
#include <QStringList>

#include <functional>

// Splits the combined text file inputPath into team files in the program
// folder. addRow is called with each team's row as soon as its "$" line is
// met. Returns the names of teams skipped because they are no bare file names.
QStringList importCombinedText(const ProgramFolder &folder, const QString &inputPath,
                               const std::function<void(const QString &)> &addRow);

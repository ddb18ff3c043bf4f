#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Splits the combined text file inputName (taken as typed, against the working
// directory) into team data files in the working directory. addRow is called
// with each team's row as soon as its "$" line is met. Returns the names of
// teams skipped because they name a path.
QStringList ImportCombinedText(const QString &inputName, const std::function<void(const QString &)> &addRow);

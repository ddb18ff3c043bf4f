#pragma once

#include "export/ExportTarget.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// One field of a CSV row as RFC 4180 writes it: in double quotes, its quotes
// doubled, when it holds a comma, a quote or a line break. A field that
// starts with "=", "+", "-", "@", a tab or a CR and is no plain number
// starts with an apostrophe, so that no spreadsheet reads it as a formula.
QByteArray csvField(const QString &text);

// Writes a spreadsheet of the listed teams that have a file, in list order:
// a header row, then per team its name, one column per check box of the
// layout ("checked", "marked" or empty), one per edit (the text its panel
// shows), its notes and its picture. UTF-8 with a byte-order mark, CR LF
// between rows. The file is put in place only when it is whole; a cancelled
// export writes nothing.
void exportCsv(const ProgramFolder &folder, const QStringList &rows, const QString &targetPath, ExportOutcome &outcome,
               const ExportProgress &advance = {});

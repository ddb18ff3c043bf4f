#include "export/CsvExport.h"

#include "export/TeamColumns.h"
#include "platform/TextFile.h"
#include "records/TeamRecord.h"

#include <algorithm>

namespace {

QByteArray csvRow(const QStringList &fields)
{
    QByteArray row;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            row += ',';
        row += csvField(fields.at(i));
    }
    return row;
}

QString markText(Mark mark)
{
    switch (mark) {
    case Mark::Ticked:
        return QStringLiteral("checked");
    case Mark::Marked:
        return QStringLiteral("marked");
    case Mark::None:
        break;
    }
    return QString();
}

} // namespace

QByteArray csvField(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    if (std::none_of(bytes.cbegin(), bytes.cend(),
                     [](char c) { return c == ',' || c == '"' || c == '\n' || c == '\r'; }))
        return bytes;
    // Quotes doubled in one pass: a team's notes, with their line breaks, are quoted whole.
    QByteArray quoted;
    quoted.reserve(bytes.size() + 8);
    quoted += '"';
    qsizetype from = 0;
    for (qsizetype quote; (quote = bytes.indexOf('"', from)) >= 0; from = quote + 1) {
        quoted.append(bytes.constData() + from, quote + 1 - from);
        quoted += '"';
    }
    quoted.append(bytes.constData() + from, bytes.size() - from);
    quoted += '"';
    return quoted;
}

void exportCsv(const ProgramFolder &folder, const QStringList &rows, const QString &targetPath, ExportOutcome &outcome,
               const ExportProgress &advance)
{
    TeamRecordReader records(folder);
    const Layout &layout = records.layout();

    TextFileWriter output(targetPath, TextFileWriter::Mode::Atomic);
    const QStringList header = teamColumnsHeader(layout);
    // The byte-order mark tells spreadsheets the file is UTF-8.
    output.writeLine(QByteArrayView("\xEF\xBB\xBF" + csvRow(header)));
    QStringList fields;
    forEachTeamFile(folder, rows, outcome, advance, [&](const QString &team, const QString &path) {
        const TeamRecord record = records.readFile(path);
        fields = {team};
        for (Mark mark : record.marks)
            fields.append(markText(mark));
        fields += record.edits;
        fields.append(notesText(record.notes));
        fields.append(record.picture);
        output.writeLine(QByteArrayView(csvRow(fields)));
    });
    if (!outcome.cancelled)
        output.commit();
}

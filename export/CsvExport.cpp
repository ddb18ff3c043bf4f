#include "export/CsvExport.h"

#include "export/TeamColumns.h"
#include "platform/TextFile.h"
#include "records/PlainNumber.h"
#include "records/TeamFile.h"
#include "records/TeamRecord.h"

#include <QStringEncoder>

#include <algorithm>

namespace {

// What a spreadsheet would take for a formula, or run as one (=HYPERLINK(...)),
// where the field is not a number it reads as written.
bool readAsFormula(QByteArrayView field)
{
    return !field.isEmpty() && QByteArrayView("=+-@\t\r").contains(field.front()) && !isPlainNumber(field);
}

QByteArrayView markText(Mark mark)
{
    switch (mark) {
    case Mark::Ticked:
        return "checked";
    case Mark::Marked:
        return "marked";
    case Mark::None:
        break;
    }
    return {};
}

// One row built in storage reused from team to team, so a row of thousands
// costs no string per field.
class CsvRow
{
public:
    void clear()
    {
        m_bytes.resize(0);
        m_fields = 0;
    }
    QByteArrayView bytes() const { return m_bytes; }

    void add(QStringView text)
    {
        m_field.resize(0);
        appendUtf8(m_field, text);
        add(QByteArrayView(m_field));
    }

    // A field of UTF-8 bytes, quoted as RFC 4180 writes it.
    void add(QByteArrayView field)
    {
        if (m_fields++ > 0)
            m_bytes += ',';
        const bool quoted = std::any_of(field.cbegin(), field.cend(),
                                        [](char c) { return c == ',' || c == '"' || c == '\n' || c == '\r'; });
        if (quoted)
            m_bytes += '"';
        if (readAsFormula(field))
            m_bytes += '\'';
        if (!quoted) {
            m_bytes += field;
            return;
        }
        // Quotes doubled in one pass: a team's notes, with their line breaks, are quoted whole.
        qsizetype from = 0;
        for (qsizetype quote; (quote = field.indexOf('"', from)) >= 0; from = quote + 1) {
            m_bytes += field.sliced(from, quote + 1 - from);
            m_bytes += '"';
        }
        m_bytes += field.sliced(from);
        m_bytes += '"';
    }

    void appendUtf8(QByteArray &bytes, QStringView text)
    {
        const qsizetype start = bytes.size();
        bytes.resize(start + m_encoder.requiredSpace(text.size()));
        char *end = m_encoder.appendToBuffer(bytes.data() + start, text);
        bytes.resize(end - bytes.constData());
    }

private:
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    QByteArray m_bytes;
    QByteArray m_field;
    qsizetype m_fields = 0;
};

} // namespace

QByteArray csvField(const QString &text)
{
    CsvRow row;
    row.add(text);
    return row.bytes().toByteArray();
}

void exportCsv(const ProgramFolder &folder, const QStringList &rows, const QString &targetPath, ExportOutcome &outcome,
               const ExportProgress &advance)
{
    TeamRecordReader records(folder);
    const Layout &layout = records.layout();

    StagedFileWriter output(targetPath);
    CsvRow row;
    for (const QString &caption : teamColumnsHeader(layout))
        row.add(caption);
    // The byte-order mark tells spreadsheets the file is UTF-8.
    output.writeLine(QByteArrayView("\xEF\xBB\xBF" + row.bytes().toByteArray()));
    // The notes column as notesText() gives it, in UTF-8.
    QByteArray notes;
    forEachTeamFile(folder, rows, outcome, advance, [&](const QString &team, const QString &path) {
        notes.resize(0);
        qsizetype noteLines = 0;
        const TeamRecord record = records.readFile(path, [&](QStringView note) {
            if (noteLines++ > 0)
                notes += '\n';
            row.appendUtf8(notes, TeamFile::noteText(note));
        });
        row.clear();
        row.add(team);
        for (Mark mark : record.marks)
            row.add(markText(mark));
        for (const QString &edit : record.edits)
            row.add(edit);
        row.add(QByteArrayView(notes));
        row.add(record.picture);
        output.writeLine(row.bytes());
    });
    if (!outcome.cancelled)
        output.commit();
}

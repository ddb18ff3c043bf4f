#include "CsvExport.h"

#include "FileServices.h"
#include "Layout.h"
#include "TeamFile.h"
#include "TextFile.h"

#include <QList>

#include <algorithm>

namespace {

// What a team's panel would show, from the layout and the team's file.
struct TeamValues
{
    QList<TeamFile::Mark> marks;
    QStringList edits;
    QStringList notes;
    QString picture;
};

struct LayoutColumns
{
    QStringList checkBoxCaptions;
    QStringList editTexts;
    bool hasImage = false;
};

LayoutColumns readLayout(const ProgramFolder &folder)
{
    LayoutColumns columns;
    LayoutReader layout(folder.filePath(ProgramFolder::layoutName));
    while (const std::optional<LayoutRecord> record = layout.next()) {
        switch (record->kind) {
        case LayoutRecord::Kind::CheckBox:
            columns.checkBoxCaptions.append(record->text);
            break;
        case LayoutRecord::Kind::Edit:
            columns.editTexts.append(record->text);
            break;
        case LayoutRecord::Kind::Image:
            columns.hasImage = true;
            break;
        case LayoutRecord::Kind::Memo:
        case LayoutRecord::Kind::None:
            break;
        }
    }
    return columns;
}

// As the panel reads the file: a mark only for a check box the layout has,
// "!" making it bold for good; an edit line replacing the layout's text; a
// picture line only with an image in the layout and only when its file is
// there, else the default picture the panel starts with.
TeamValues readTeam(const ProgramFolder &folder, const LayoutColumns &layout, const QString &defaultPicture,
                    const QString &path)
{
    TeamValues values;
    values.marks.fill(TeamFile::Mark::Unchecked, layout.checkBoxCaptions.size());
    values.edits = layout.editTexts;
    values.picture = layout.hasImage ? defaultPicture : QString();
    TeamFile::read(path, [&](const TeamFile::Entry &entry) {
        switch (entry.kind) {
        case TeamFile::Entry::Kind::Mark:
            if (entry.number < values.marks.size()) {
                TeamFile::Mark &mark = values.marks[entry.number];
                mark = entry.bold || mark == TeamFile::Mark::Bold ? TeamFile::Mark::Bold : TeamFile::Mark::Checked;
            }
            break;
        case TeamFile::Entry::Kind::MemoLine:
            values.notes.append(entry.text.mid(1));
            break;
        case TeamFile::Entry::Kind::Picture:
            if (layout.hasImage && FileServices::readableFileExists(folder.resolve(entry.text)))
                values.picture = entry.text;
            break;
        case TeamFile::Entry::Kind::EditText:
            if (entry.number < values.edits.size())
                values.edits[entry.number] = entry.text;
            break;
        case TeamFile::Entry::Kind::None:
            break;
        }
    });
    return values;
}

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

QString markText(TeamFile::Mark mark)
{
    switch (mark) {
    case TeamFile::Mark::Checked:
        return QStringLiteral("checked");
    case TeamFile::Mark::Bold:
        return QStringLiteral("marked");
    case TeamFile::Mark::Unchecked:
        break;
    }
    return QString();
}

} // namespace

QByteArray csvField(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    if (std::none_of(bytes.cbegin(), bytes.cend(), [](char c) { return c == ',' || c == '"' || c == '\n' || c == '\r'; }))
        return bytes;
    QByteArray quoted;
    quoted.reserve(bytes.size() + 8);
    quoted += '"';
    for (const char c : bytes) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    quoted += '"';
    return quoted;
}

void exportCsv(const ProgramFolder &folder, const QStringList &rows, const QString &targetPath,
               ExportOutcome &outcome, const ExportProgress &advance)
{
    const LayoutColumns layout = readLayout(folder);
    const QString defaultPicture =
        FileServices::readableFileExists(folder.filePath(ProgramFolder::defaultPictureName))
        ? ProgramFolder::defaultPictureName
        : QString();

    TextFileWriter output(targetPath, TextFileWriter::Mode::Atomic);
    const QStringList header = QStringList{QStringLiteral("Team")} + layout.checkBoxCaptions + layout.editTexts
        + QStringList{QStringLiteral("Notes"), QStringLiteral("Picture")};
    // The byte-order mark tells spreadsheets the file is UTF-8.
    output.writeLine(QByteArrayView("\xEF\xBB\xBF" + csvRow(header)));
    QStringList fields;
    forEachTeamFile(folder, rows, outcome, advance, [&](const QString &team, const QString &path) {
        const TeamValues values = readTeam(folder, layout, defaultPicture, path);
        fields = {team};
        for (TeamFile::Mark mark : values.marks)
            fields.append(markText(mark));
        fields += values.edits;
        fields.append(values.notes.join(u'\n'));
        fields.append(values.picture);
        output.writeLine(QByteArrayView(csvRow(fields)));
    });
    if (!outcome.cancelled)
        output.commit();
}

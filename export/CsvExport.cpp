#include "export/CsvExport.h"

#include "platform/FileServices.h"
#include "records/Layout.h"
#include "records/TeamFile.h"
#include "platform/TextFile.h"

#include <QHash>
#include <QList>

#include <algorithm>

namespace {

// What a team's panel would show, from the layout and the team's file.
struct TeamValues
{
    QList<TeamFile::Mark> marks;
    QStringList edits;
    // The memo lines without their "-", one per line.
    QString notes;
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
// Whether each picture named so far is there: most teams show the same one.
class PictureFiles
{
public:
    explicit PictureFiles(const ProgramFolder &folder)
        : m_folder(folder)
    {
    }

    bool exist(const QString &name)
    {
        const auto known = m_exist.constFind(name);
        if (known != m_exist.cend())
            return *known;
        return *m_exist.insert(name, FileServices::readableFileExists(m_folder.resolve(name)));
    }

private:
    const ProgramFolder &m_folder;
    QHash<QString, bool> m_exist;
};

TeamValues readTeam(PictureFiles &pictures, const LayoutColumns &layout, const QString &defaultPicture,
                    const QString &path)
{
    TeamValues values;
    values.marks.fill(TeamFile::Mark::Unchecked, layout.checkBoxCaptions.size());
    values.edits = layout.editTexts;
    values.picture = layout.hasImage ? defaultPicture : QString();
    int noteLines = 0;
    TeamFile::read(path, [&](const TeamFile::Entry &entry) {
        switch (entry.kind) {
        case TeamFile::Entry::Kind::Mark:
            if (entry.number < values.marks.size()) {
                TeamFile::Mark &mark = values.marks[entry.number];
                mark = entry.bold || mark == TeamFile::Mark::Bold ? TeamFile::Mark::Bold : TeamFile::Mark::Checked;
            }
            break;
        case TeamFile::Entry::Kind::MemoLine:
            if (noteLines++ > 0)
                values.notes += u'\n';
            values.notes += QStringView(entry.text).mid(1);
            break;
        case TeamFile::Entry::Kind::Picture:
            if (layout.hasImage && pictures.exist(entry.text))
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
    QByteArray bytes = text.toUtf8();
    if (std::none_of(bytes.cbegin(), bytes.cend(), [](char c) { return c == ',' || c == '"' || c == '\n' || c == '\r'; }))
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
    PictureFiles pictures(folder);
    QStringList fields;
    forEachTeamFile(folder, rows, outcome, advance, [&](const QString &team, const QString &path) {
        const TeamValues values = readTeam(pictures, layout, defaultPicture, path);
        fields = {team};
        for (TeamFile::Mark mark : values.marks)
            fields.append(markText(mark));
        fields += values.edits;
        fields.append(values.notes);
        fields.append(values.picture);
        output.writeLine(QByteArrayView(csvRow(fields)));
    });
    if (!outcome.cancelled)
        output.commit();
}

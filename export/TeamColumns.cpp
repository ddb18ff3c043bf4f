/*
 * Builds the spreadsheet exports' header row and joins stored notes into one text.
 */
#include "export/TeamColumns.h"

QStringList teamColumnsHeader(const Layout &layout)
{
    return QStringList{QStringLiteral("Team")} + layout.checkBoxCaptions() + layout.editTexts()
        + QStringList{QStringLiteral("Notes"), QStringLiteral("Picture")};
}

QString notesText(const QStringList &notes)
{
    QString text;
    for (qsizetype i = 0; i < notes.size(); ++i) {
        if (i > 0)
            text += u'\n';
        // An empty line stays empty here and still keeps its place.
        text += QStringView(notes.at(i)).mid(1);
    }
    return text;
}

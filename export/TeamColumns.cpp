/*
 * Builds the header row and the notes cell text for the exports that write one row per team.
 */
#include "export/TeamColumns.h"

#include "records/TeamFile.h"

QStringList teamColumnsHeader(const Layout &layout)
{
    return QStringList{QStringLiteral("Team")} + layout.checkBoxCaptions() + layout.editTexts()
        + QStringList{QStringLiteral("Notes"), QStringLiteral("Picture")};
}

QString notesText(const QStringList &notes)
{
    QString text;
    for (qsizetype i = 0; i < notes.size(); ++i) {
        // Breaks go between lines only: three notes give two.
        if (i > 0)
            text += u'\n';
        text += TeamFile::noteText(notes.at(i));
    }
    return text;
}

#include "records/PictureNames.h"

#include "platform/Failure.h"
#include "platform/FileServices.h"

#include <QFileInfo>

PictureNames::PictureNames(const ProgramFolder &folder)
    : m_folder(folder)
{
}

PicturePlace PictureNames::place(const QString &source, const QString &name)
{
    // Every name of the form NAME-2.rob would be one too.
    if (ProgramFolder::isTeamFileName(name))
        throw Failure(
            QStringLiteral("%1 is a team file's name, which no picture takes").arg(ProgramFolder::printable(name)));
    const QString extension = pictureExtension(name);
    const QString stem = name.chopped(extension.size());
    for (int n = 1;; ++n) {
        const QString candidate = n == 1 ? name : QStringLiteral("%1-%2%3").arg(stem).arg(n).arg(extension);
        if (m_folder.isKeptName(candidate))
            continue;
        const auto planned = m_planned.constFind(candidate);
        // What the folder holds counts first: a file put under a planned name since takes it.
        const QString here = m_folder.filePath(candidate);
        const QFileInfo info(here);
        if (info.exists() || info.isSymLink()) {
            if (info.isFile() && FileServices::sameContents(source, here))
                return {candidate, planned == m_planned.cend(), false};
            continue;
        }
        if (planned == m_planned.cend()) {
            m_planned.insert(candidate, source);
            return {candidate, false, true};
        }
        // A picture another one planned copies in is copied by this one too, so it arrives whichever is written:
        // the second copy finds it there.
        if (QFileInfo(*planned).isFile() && FileServices::sameContents(source, *planned))
            return {candidate, false, true};
    }
}

QString pictureExtension(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    qsizetype from = name.indexOf(QLatin1String(".jpg"), 0, Qt::CaseInsensitive);
    if (from < 0)
        from = name.lastIndexOf(u'.');
    return from < 0 ? QString() : name.mid(from);
}

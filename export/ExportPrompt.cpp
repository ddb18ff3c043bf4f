/*
 * Turns a typed name into a checked export path, asking before an existing file is replaced.
 */
#include "export/ExportPrompt.h"

#include "export/ExportTarget.h"
#include "widgets/Dialogs.h"

#include <QFileInfo>

std::optional<ExportFile> askExportFile(const ProgramFolder &folder, const QString &caption, const QString &prompt,
                                        const QString &extension)
{
    std::optional<QString> name = dialogs().inputQuery(caption, prompt, QString());
    if (!name || name->isEmpty())
        return std::nullopt;
    // Done before the path is resolved, so the target check and the replace question both see the
    // final name.
    if (!name->endsWith(extension, Qt::CaseInsensitive))
        *name += extension;
    const QString path = folder.resolve(*name);
    checkExportTarget(folder, path);
    if (QFileInfo::exists(path)
        && dialogs().ask(QStringLiteral("%1 already exists. Replace it?").arg(*name), false, Answer::Yes) == Answer::No)
        return std::nullopt;
    return ExportFile{*name, path};
}

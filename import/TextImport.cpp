#include "TextImport.h"

#include "FileServices.h"
#include "Names.h"
#include "TextFile.h"

#include <optional>

QStringList ImportCombinedText(const QString &inputName, const std::function<void(const QString &)> &addRow)
{
    TextFileReader input(inputName);
    // Empty while lines are dropped: before the first team, and for a team
    // whose file already exists or whose name was refused.
    std::optional<TextFileWriter> output;
    QStringList skipped;
    QByteArray line;
    while (input.readLine(line)) {
        if (line.isEmpty())
            continue;
        switch (line.front()) {
        case '!':
        case '#':
        case '-':
            // Copied as bytes, so no character of the code page is altered.
            if (output)
                output->writeLine(QByteArrayView(line));
            break;
        case '$': {
            if (output) {
                output->commit();
                output.reset();
            }
            const QString name = DropFirstChar(Cp1252::decode(line));
            // A name with a folder or a drive in it would write outside the program's folder.
            if (!FileServices::isBareFileName(name)) {
                skipped.append(name);
                break;
            }
            const QString target = name + QLatin1String(".rob");
            if (!FileServices::fileExists(target))
                output.emplace(target, TextFileWriter::Mode::Direct);
            addRow(TeamNameOf(target));
            break;
        }
        default:
            break;
        }
    }
    if (output)
        output->commit();
    return skipped;
}

#include "TextImport.h"

#include "FileServices.h"
#include "Names.h"
#include "TextFile.h"

#include <optional>

QStringList importCombinedText(const ProgramFolder &folder, const QString &inputPath,
                               const std::function<void(const QString &)> &addRow)
{
    TextFileReader input(inputPath);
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
            const QString name = Cp1252::decode(line).mid(1);
            if (!ProgramFolder::isBareName(name)) {
                skipped.append(name);
                break;
            }
            const QString target = folder.teamFilePath(name);
            if (!FileServices::fileExists(target))
                output.emplace(target, TextFileWriter::Mode::Direct);
            addRow(teamNameOf(name + QLatin1String(".rob")));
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

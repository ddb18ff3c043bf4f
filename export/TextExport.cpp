#include "export/TextExport.h"

#include "platform/TextFile.h"

void exportCombinedText(const ProgramFolder &folder, const QStringList &rows, const QString &targetPath,
                        ExportOutcome &outcome, const ExportProgress &advance)
{
    TextFileWriter output(targetPath, TextFileWriter::Mode::Atomic);
    forEachTeamFile(folder, rows, outcome, advance, [&](const QString &team, const QString &path) {
        output.writeLine(QString(u'$' + team));
        TextFileReader input(path);
        // Copied as bytes, as Load Text copies them in.
        QByteArrayView line;
        while (input.readLine(line)) {
            if (!line.isEmpty() && (line.front() == '!' || line.front() == '#' || line.front() == '-'))
                output.writeLine(line);
        }
    });
    if (!outcome.cancelled)
        output.commit();
}

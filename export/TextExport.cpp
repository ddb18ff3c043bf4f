/*
 * Streams each team's name line and stored lines into a staged file, one team at a time.
 */
#include "export/TextExport.h"

#include "platform/TextFile.h"
#include "records/TeamFile.h"

void exportCombinedText(const ProgramFolder &folder, const QStringList &rows, const QString &targetPath,
                        ExportOutcome &outcome, const ExportProgress &advance)
{
    StagedFileWriter output(targetPath);
    forEachTeamFile(folder, rows, outcome, advance, [&](const QString &team, const QString &path) {
        output.writeLine(QString(u'$' + team));
        TeamFile::readCarriedLines(path, [&](QByteArrayView line) { output.writeLine(line); });
    });
    // A cancel, or a Failure thrown above, never reaches commit().
    if (!outcome.cancelled)
        output.commit();
}

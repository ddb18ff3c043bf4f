#include "import/TextImport.h"

#include "platform/Failure.h"
#include "platform/FileServices.h"
#include "platform/Names.h"
#include "platform/TextFile.h"
#include "records/TeamFile.h"

#include <QFileInfo>
#include <QSet>

#include <optional>

namespace {

// A team being written: its file appears only once the team has ended.
struct OpenTeam
{
    OpenTeam(const QString &name, const QString &path)
        : name(name)
        , fileName(QFileInfo(path).fileName())
        , file(path, TextFileWriter::Mode::UnsyncedNewFile)
    {
    }

    QString name;
    QString fileName;
    TextFileWriter file;
};

Failure teamFailure(const Failure &failure, const QString &name, const QString &fileName)
{
    return Failure(QStringLiteral("%1: %2 could not be written, so the import stopped at team %3")
                       .arg(failure.message(), fileName, ProgramFolder::printable(name)));
}

// A team's row is its file's name up to the first ".", so "$a.b" lists "a".
QString rowOf(const QString &teamName) { return teamNameOf(ProgramFolder::teamFileName(teamName)); }

} // namespace

void importCombinedText(const ProgramFolder &folder, const QString &inputPath, ImportOutcome &outcome,
                        const std::function<bool(qint64 bytesRead)> &advance)
{
    TextFileReader input(inputPath);
    // Empty while lines are dropped: before the first team, and for a team
    // whose file already exists or whose name was refused.
    std::optional<OpenTeam> team;
    QSet<QString> leftAlone;
    QSet<QString> created;
    const auto endTeam = [&] {
        if (team) {
            try {
                team->file.commit();
            } catch (const Failure &failure) {
                throw teamFailure(failure, team->name, team->fileName);
            }
            outcome.rows.append(rowOf(team->name));
            created.insert(team->name);
            ++outcome.created;
            team.reset();
        }
    };
    QByteArray line;
    // lineStart: where the line just read starts, so a stop at a "$" line counts the bytes before it.
    for (qint64 lineStart = 0; input.readLine(line); lineStart = input.position()) {
        if (line.isEmpty())
            continue;
        if (TeamFile::isCarriedLine(line)) {
            if (team) {
                try {
                    team->file.writeLine(QByteArrayView(line));
                } catch (const Failure &failure) {
                    throw teamFailure(failure, team->name, team->fileName);
                }
            }
            continue;
        }
        if (line.front() != '$')
            continue;
        endTeam();
        if (outcome.teams > 0 && advance && !advance(lineStart)) {
            outcome.cancelled = true;
            return;
        }
        ++outcome.teams;
        const QString name = Cp1252::decode(line).mid(1);
        if (!ProgramFolder::isBareName(name)) {
            outcome.skipped.append(name);
            continue;
        }
        const QString target = folder.teamFilePath(name);
        // A link counts as a file that is there, so nothing is written through it.
        if (FileServices::fileExists(target)) {
            // A file this import wrote is no file that was there before it.
            QStringList &named = created.contains(name) ? outcome.repeated : outcome.leftAlone;
            if (!leftAlone.contains(name)) {
                leftAlone.insert(name);
                named.append(name);
            }
            outcome.rows.append(rowOf(name));
            continue;
        }
        try {
            team.emplace(name, target);
        } catch (const Failure &failure) {
            throw teamFailure(failure, name, QFileInfo(target).fileName());
        }
    }
    endTeam();
    if (advance)
        advance(input.position());
}

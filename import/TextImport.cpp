#include "import/TextImport.h"

#include "platform/Failure.h"
#include "platform/Names.h"
#include "platform/TextFile.h"
#include "records/TeamFile.h"
#include "records/TeamFileLookup.h"

#include <QFileInfo>
#include <QSet>

QString loadedRowOf(const QString &teamName)
{
    return teamName.contains(u'.') ? teamNameOf(ProgramFolder::teamFileName(teamName)) : teamName;
}

namespace {

Failure teamFailure(const QString &message, const QString &name)
{
    return Failure(QStringLiteral("%1: %2 could not be written, so the import stopped at team %3")
                       .arg(message, ProgramFolder::teamFileName(name), ProgramFolder::printable(name)));
}

// Load Text's teams, written a batch at a time.
class Import
{
public:
    Import(TeamStore &store, ImportOutcome &outcome, const TeamStore::Batch::Listing &listing)
        : m_files(store.folder())
        , m_batch(store, FileServices::Sync::None, listing)
        , m_outcome(outcome)
    {
    }

    // Starts the team of a "$" line; the lines after it go to its file when it has none.
    void startTeam(const QString &name)
    {
        endTeam();
        if (!ProgramFolder::isBareName(name)) {
            m_outcome.skipped.append(name);
            return;
        }
        // A link counts as a file that is there, so nothing is written through it.
        if (m_staged.contains(name) || FileServices::fileExists(m_files.pathOf(name))) {
            leaveAlone(name);
            m_batch.addRow(loadedRowOf(name));
            m_outcome.rows.append(loadedRowOf(name));
            return;
        }
        try {
            m_file = &m_batch.addNew(name, loadedRowOf(name));
        } catch (const Failure &failure) {
            throw teamFailure(failure.message(), name);
        }
        m_outcome.rows.append(loadedRowOf(name));
        m_team = name;
        m_staged.insert(name);
    }

    // A piece of a line the current team's file receives; more when the line goes on.
    void write(QByteArrayView piece, bool more)
    {
        if (!m_file)
            return;
        try {
            if (more)
                m_file->write(piece);
            else
                m_file->writeLine(piece);
        } catch (const Failure &failure) {
            m_batch.discardLast();
            m_file = nullptr;
            m_outcome.rows.removeLast();
            throw teamFailure(failure.message(), m_team);
        }
    }

    void endTeam()
    {
        if (!m_file)
            return;
        m_file = nullptr;
        m_order.append(m_team);
        if (m_batch.isFull())
            place();
    }

    // Puts the batch's files in place. A file another program made meanwhile is left alone; one that
    // cannot take its name stops the import, the batch's others placed.
    void place()
    {
        const QStringList teams = std::exchange(m_order, {});
        QList<TeamStore::Batch::Placed> placed;
        try {
            // As a file that cannot be written stops the import at its team.
            placed = m_batch.place(TeamStore::Batch::AtFailure::Stop);
        } catch (const Failure &failure) {
            // The batch's files could not go to the disk, or its rows into the list: no file of theirs.
            throw Failure(QStringLiteral("%1, so the import stopped at team %2")
                              .arg(failure.message(), ProgramFolder::printable(teams.value(0))));
        }
        // The teams after one that failed are not imported.
        for (qsizetype k = placed.size(); k < teams.size(); ++k)
            unlist(teams.at(k));
        std::optional<Failure> stop;
        for (const TeamStore::Batch::Placed &team : std::as_const(placed)) {
            switch (team.result) {
            case TeamStore::Batch::Placed::Result::Written:
                ++m_outcome.created;
                break;
            case TeamStore::Batch::Placed::Result::Changed:
                // Listed all the same, as a team whose file was there before.
                m_staged.remove(team.teamName);
                leaveAlone(team.teamName);
                m_batch.addRow(loadedRowOf(team.teamName));
                break;
            case TeamStore::Batch::Placed::Result::Failed:
                unlist(team.teamName);
                if (!stop)
                    stop = teamFailure(team.failure->message(), team.teamName);
                break;
            }
        }
        if (stop)
            throw *stop;
    }

private:
    void unlist(const QString &name) { m_outcome.rows.removeAt(m_outcome.rows.lastIndexOf(loadedRowOf(name))); }

    void leaveAlone(const QString &name)
    {
        // A file this import wrote is no file that was there before it.
        QStringList &named = m_staged.contains(name) ? m_outcome.repeated : m_outcome.leftAlone;
        if (!m_leftAlone.contains(name)) {
            m_leftAlone.insert(name);
            named.append(name);
        }
    }

    TeamFileLookup m_files;
    TeamStore::Batch m_batch;
    ImportOutcome &m_outcome;
    // The team whose lines are read now, and its file; none while lines are dropped.
    QString m_team;
    StagedFileWriter *m_file = nullptr;
    // The teams staged in the batch, in order.
    QStringList m_order;
    QSet<QString> m_staged;
    QSet<QString> m_leftAlone;
};

} // namespace

void importCombinedText(TeamStore &store, const QString &inputPath, ImportOutcome &outcome,
                        const std::function<bool(qint64 bytesRead)> &advance, const TeamStore::Batch::Listing &listing)
{
    TextFileReader input(inputPath);
    Import import(store, outcome, listing);
    try {
        const auto team = [&](const QString &name, qint64 lineStart) {
            import.endTeam();
            // The bytes before the "$" line are done.
            if (outcome.teams > 0 && advance && !advance(lineStart)) {
                outcome.cancelled = true;
                return false;
            }
            ++outcome.teams;
            import.startTeam(name);
            return true;
        };
        TeamFile::readCombined(input, team, [&](QByteArrayView piece, bool more) { import.write(piece, more); });
        import.endTeam();
    } catch (const Failure &) {
        // The teams written whole before the failure stay imported and listed, if they can.
        try {
            import.place();
        } catch (const Failure &) {
        }
        throw;
    }
    import.place();
    // The rows of teams left alone at the end wait for no file.
    import.place();
    if (advance && !outcome.cancelled)
        advance(input.position());
}

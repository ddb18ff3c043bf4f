#include "commands/TeamListCommands.h"

#include "commands/TeamListModel.h"
#include "commands/TeamNames.h"
#include "platform/Failure.h"
#include "widgets/Guard.h"

TeamListCommands::TeamListCommands(TeamListContext context)
    : m_context(std::move(context))
{
    m_addFileDialog.defaultExtension = QStringLiteral("rob");
    m_addFileDialog.initialName = QStringLiteral("6810");
    m_addFileDialog.filter =
        QStringLiteral("Robot Files|*.rob|Text Files|*.txt|All Files|*.*|Brennic Sucks Files|TOE*.sux");
    m_addFileDialog.directory = m_context.store.folder().path();
    m_addFileDialog.fileMustExist = true;
    m_addFileDialog.resizable = true;
}

void TeamListCommands::openAt(int i)
{
    if (i == -1)
        return;
    const QString row = m_context.rows.row(i);
    if (row.isEmpty())
        return;
    // Refused for a row that is no bare name, so nothing is read or written for it.
    if (!ProgramFolder::isBareName(row))
        throw Failure(ProgramFolder::refusalMessage(row));
    // A team listed without a file yet opens blank, as a new one does.
    m_context.openTeam(row);
}

std::optional<QString> TeamListCommands::askTeamName(const QString &caption, const QString &prompt, QString value,
                                                     bool explainRefusal)
{
    for (;;) {
        const std::optional<QString> answer = dialogs().inputQuery(caption, prompt, value);
        if (!answer)
            return std::nullopt;
        value = *answer;
        const TeamNameJudgement judgement = judgeTeamName(m_context.store, value, explainRefusal);
        for (const QString &message : judgement.messages)
            dialogs().showMessage(message);
        if (judgement.accepted)
            return value;
    }
}

void TeamListCommands::newTeam()
{
    const std::optional<QString> name =
        askTeamName(QStringLiteral("FileName"), QStringLiteral("Type file name"), QString(), true);
    if (!name)
        return;
    m_context.rows.addRow(*name);
    m_context.openTeam(*name);
}

void TeamListCommands::addFile()
{
    const std::optional<QString> chosen = dialogs().openFile(m_addFileDialog);
    if (!chosen)
        return;
    const auto [step, text, teamName, seen] = copyInOf(m_context.store, *chosen);
    if (step == CopyIn::Step::Refuse) {
        dialogs().showMessage(text);
        return;
    }
    if (step == CopyIn::Step::Copy
        || (step == CopyIn::Step::AskReplace && dialogs().ask(text, false, Answer::Yes) == Answer::Yes))
        m_context.store.copyIn(*chosen, teamName, seen);
    m_context.rows.addRow(teamName);
    m_context.openTeam(teamName);
}

void TeamListCommands::renameAt(int i)
{
    if (i == -1)
        return;
    TeamStore &store = m_context.store;
    const QString row = m_context.rows.row(i);
    const std::optional<QString> value =
        askTeamName(QStringLiteral("Rename file"), QStringLiteral("New name"), row, false);
    if (!value)
        return;
    // A team never saved has no file yet; only its row is renamed then.
    const bool moved = store.rename(row, *value);
    // A rename the list cannot record is undone, file and row, so that after a kill they still agree.
    bool undone = false;
    const auto moveBack = [&] {
        try {
            if (moved)
                store.rename(*value, row);
            undone = true;
        } catch (const Failure &) {
        }
        return undone;
    };
    try {
        m_context.rows.renameRowAt(i, *value, moveBack);
    } catch (const Failure &) {
        // Where the file could not go back, the rename stands, its row's change pending.
        guarded([&] { m_context.renamed(row, undone ? row : *value); });
        throw;
    }
    m_context.renamed(row, *value);
}

void TeamListCommands::deleteAt(int i)
{
    if (i != -1)
        m_context.rows.removeRowAt(i);
}

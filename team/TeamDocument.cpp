#include "team/TeamDocument.h"

#include "platform/Failure.h"
#include "records/TeamFile.h"
#include "widgets/Dialogs.h"
#include "widgets/Guard.h"

#include <QFileInfo>
#include <QScopedValueRollback>

namespace {

// No, the default, keeps what the other window or program wrote.
bool mayReplaceChangedFile(const QString &fileName)
{
    const QString question =
        QStringLiteral("%1 was changed since this window read it. Replace it with this window's record?").arg(fileName);
    return dialogs().ask(question, false, Answer::No) == Answer::Yes;
}

} // namespace

TeamDocument::TeamDocument(TeamStore &store, const QString &teamName, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_teamName(teamName)
{
    connect(&m_store, &TeamStore::teamsWritten, this, &TeamDocument::follow);
}

QString TeamDocument::fileName() const { return QFileInfo(m_store.pathOf(m_teamName)).fileName(); }

void TeamDocument::read()
{
    TeamRecordReader reader(m_store.folder(), m_layout);
    m_defaultPicture = reader.defaultPicture();
    TeamStore::Shown shown = m_store.read(m_teamName, reader);
    m_record = std::move(shown.record);
    m_fileState = shown.state;
}

void TeamDocument::setPicture(const QString &picture)
{
    m_record.picture = picture;
    m_modified = true;
}

void TeamDocument::follow(const QStringList &written)
{
    // A document with changes keeps them; its next Save asks before replacing the file.
    // A name in another letter case may have written this team's file ("ALPHA" into alpha.rob): the file tells.
    if (m_saving || !m_complete || m_modified || !written.contains(m_teamName, Qt::CaseInsensitive))
        return;
    guarded([this] {
        if (m_fileState.changedAt(m_store.pathOf(m_teamName)))
            emit changedOnDisk();
    });
}

bool TeamDocument::save(const TeamRecord &shown)
{
    const QString name = fileName();
    if (!m_complete)
        throw Failure(QStringLiteral("%1 was not saved: its record could not be shown whole").arg(name));
    const TeamFileLines file = shown.lines(m_layout);
    // Its own write is nothing to show anew.
    const QScopedValueRollback saving(m_saving, true);
    // What another window or program wrote would be lost without a word.
    std::optional<TeamFileState> saved = m_store.save(m_teamName, file.lines, m_fileState, TeamStore::IfChanged::Keep);
    if (!saved) {
        if (!mayReplaceChangedFile(name))
            return false;
        saved = m_store.save(m_teamName, file.lines, m_fileState, TeamStore::IfChanged::Replace);
    }
    m_fileState = *saved;
    m_record = shown;
    m_modified = false;
    dialogs().showMessage(TeamFile::savedMessage(name, file.unheld));
    return true;
}

#include "picklist/PickListDocument.h"

#include "platform/Failure.h"

#include <QUndoCommand>

#include <utility>

// One change: the pick list before and after it. A pick list is a few dozen
// lines, so keeping it whole is simpler than undoing each kind of change.
class PickListDocument::Change : public QUndoCommand
{
public:
    Change(PickListDocument &document, PickList before, PickList after)
        : m_document(document)
        , m_before(std::move(before))
        , m_after(std::move(after))
    {
    }

    void undo() override { m_document.setPicks(m_before); }
    void redo() override { m_document.setPicks(m_after); }

    void rename(const QString &oldName, const QString &newName)
    {
        m_before.rename(oldName, newName);
        m_after.rename(oldName, newName);
    }

private:
    PickListDocument &m_document;
    PickList m_before;
    PickList m_after;
};

PickListDocument::PickListDocument(const ProgramFolder &folder, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
{
}

PickListDocument::~PickListDocument() = default;

void PickListDocument::load()
{
    try {
        PickList::read(m_folder.filePath(ProgramFolder::pickListName), m_picks);
    } catch (const Failure &failure) {
        m_readOnlyReason = QStringLiteral("%1 could not be read (%2); the pick list is read-only and the file is "
                                          "left as it is")
                               .arg(ProgramFolder::pickListName, failure.message());
        emit changed();
        throw Failure(m_readOnlyReason);
    }
    emit changed();
}

void PickListDocument::change(PickList after)
{
    if (isReadOnly())
        throw Failure(m_readOnlyReason);
    if (after == m_picks)
        return;
    // The stack runs the change at once; a failure to write it is raised once
    // the stack is done, since Qt's code is not to be unwound by an exception.
    m_undo.push(new Change(*this, m_picks, std::move(after)));
    raiseWriteFailure();
}

void PickListDocument::setPicks(const PickList &picks)
{
    m_picks = picks;
    try {
        write();
    } catch (const Failure &failure) {
        m_writeFailure = failure.message();
    }
    emit changed();
}

void PickListDocument::write()
{
    m_unsaved = true;
    m_picks.write(m_folder.filePath(ProgramFolder::pickListName));
    m_unsaved = false;
}

void PickListDocument::raiseWriteFailure()
{
    if (!m_writeFailure.isEmpty())
        throw Failure(std::exchange(m_writeFailure, QString()));
}

void PickListDocument::place(const QStringList &teams, int list, qsizetype index)
{
    PickList after = m_picks;
    after.place(teams, list, index);
    change(std::move(after));
}

void PickListDocument::remove(const QString &team)
{
    PickList after = m_picks;
    after.remove(team);
    change(std::move(after));
}

void PickListDocument::toggle(const QString &team, PickState state)
{
    const PickEntry *entry = m_picks.entry(team);
    if (!entry)
        return;
    PickList after = m_picks;
    after.setState(team, entry->state == state ? PickState::Open : state);
    change(std::move(after));
}

void PickListDocument::togglePicked(const QString &team) { toggle(team, PickState::Picked); }

void PickListDocument::toggleDeclined(const QString &team) { toggle(team, PickState::Declined); }

void PickListDocument::undo()
{
    m_undo.undo();
    raiseWriteFailure();
}

void PickListDocument::redo()
{
    m_undo.redo();
    raiseWriteFailure();
}

void PickListDocument::followRename(const QString &oldName, const QString &newName)
{
    for (int i = 0; i < m_undo.count(); ++i) {
        // Every command on the stack is a Change, made here; the stack hands them out const only.
        const_cast<Change *>(static_cast<const Change *>(m_undo.command(i)))->rename(oldName, newName);
    }
    PickList after = m_picks;
    after.rename(oldName, newName);
    if (after == m_picks)
        return;
    m_picks = std::move(after);
    emit changed();
    // Never on a read-only pick list: its file is left as it is.
    if (!isReadOnly())
        write();
}

void PickListDocument::saveUnsaved()
{
    if (m_unsaved)
        write();
}

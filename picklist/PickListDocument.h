#pragma once

#include "platform/ProgramFolder.h"
#include "records/PickList.h"

#include <QObject>
#include <QUndoStack>

// The program's one pick list, its file "picklist.txt" and its undo history.
class PickListDocument : public QObject
{
    Q_OBJECT

public:
    explicit PickListDocument(const ProgramFolder &folder, QObject *parent = nullptr);
    ~PickListDocument() override;

    // At start. A file that cannot be read is left as it is: the pick list
    // then holds what was read of it, takes no change and never writes the
    // file. Fails saying so.
    void load();
    bool isReadOnly() const { return !m_readOnlyReason.isEmpty(); }
    // Why the pick list takes no change; empty when it does.
    QString readOnlyReason() const { return m_readOnlyReason; }
    const PickList &picks() const { return m_picks; }

    // Each change below is one step of undo, and "picklist.txt" is rewritten
    // once it is made. A failed write is raised with the change made; the
    // next change, or saveUnsaved(), writes it again. On a read-only pick
    // list they fail.

    // Puts the teams at index of the list (past its end: at its end), see PickList::place().
    void place(const QStringList &teams, int list, qsizetype index);
    void remove(const QString &team);
    // Picked and declined exclude each other; the same again makes the team open.
    void togglePicked(const QString &team);
    void toggleDeclined(const QString &team);
    void undo();
    void redo();
    const QUndoStack &undoStack() const { return m_undo; }

    // A renamed team keeps its place, also in the steps undo goes back to.
    void followRename(const QString &oldName, const QString &newName);
    // Writes the file again when the last write failed, as at Exit.
    void saveUnsaved();
    bool isUnsaved() const { return m_unsaved; }

signals:
    void changed();

private:
    class Change;

    void change(PickList after);
    void toggle(const QString &team, PickState state);
    // What undo and redo go back to; a failed write is kept for the caller to raise.
    void setPicks(const PickList &picks);
    void write();
    void raiseWriteFailure();

    ProgramFolder m_folder;
    PickList m_picks;
    QString m_readOnlyReason;
    QUndoStack m_undo;
    bool m_unsaved = false;
    QString m_writeFailure;
};

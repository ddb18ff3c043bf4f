#pragma once

#include "records/Layout.h"
#include "records/TeamFileState.h"
#include "records/TeamRecord.h"
#include "records/TeamStore.h"

#include <QObject>
#include <QString>
#include <QStringList>

// One open team, without its widgets: the record as last read or saved, what
// its file held then, and whether the user changed it since. It reads and
// writes through the store, and tells its panel when the store wrote its
// file while it holds no change.
class TeamDocument : public QObject
{
    Q_OBJECT

public:
    TeamDocument(TeamStore &store, const QString &teamName, QObject *parent = nullptr);

    TeamStore &store() const { return m_store; }
    const QString &teamName() const { return m_teamName; }
    // The team was renamed: the document now saves to the new name's file.
    void setTeamName(const QString &teamName) { m_teamName = teamName; }
    // The name of the team's file, which may differ from NAME.rob in letter case.
    QString fileName() const;

    // The layout the record is read against; the panel fills it as it builds its controls.
    Layout &layout() { return m_layout; }
    const QString &defaultPicture() const { return m_defaultPicture; }

    // Reads the team's file against the layout, as it now stands.
    void read();
    // True once the panel showing it was built whole: only then may it save or
    // be shown anew.
    bool isComplete() const { return m_complete; }
    void setComplete() { m_complete = true; }

    const TeamRecord &record() const { return m_record; }
    // The picture the user chose, copied in already; a change of the user's.
    void setPicture(const QString &picture);
    // What the team's file held when the document read it or last wrote it.
    const TeamFileState &fileState() const { return m_fileState; }

    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // Writes the record the panel shows to the team's file and confirms with
    // a message. When the file has changed since the document read or wrote it
    // (another window or program wrote it, made it or removed it), it asks
    // before replacing it; false when the user keeps the file as it is.
    bool save(const TeamRecord &shown);

signals:
    // The store wrote the team's file, which now holds other bytes than the
    // document read, and the document holds no change: show it anew.
    void changedOnDisk();

private:
    void follow(const QStringList &written);

    TeamStore &m_store;
    QString m_teamName;
    Layout m_layout;
    QString m_defaultPicture;
    TeamRecord m_record;
    TeamFileState m_fileState;
    bool m_complete = false;
    bool m_modified = false;
    // True while the document writes its team's file.
    bool m_saving = false;
};

#pragma once

#include "platform/ProgramFolder.h"

#include <QList>
#include <QMainWindow>

class QAction;
class QDropEvent;
class QListWidget;
class TeamPanel;

// A window showing one team's panel, or an alliance of several side by side
// with a list of their names below.
class TeamWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Builds and shows a window for the team. When building fails, the window
    // is discarded and the failure propagates.
    static TeamWindow *create(const ProgramFolder &folder, const QString &teamName);
    ~TeamWindow() override;

    // The first team's name, which the Window menu lists the window by.
    QString entryName() const { return m_entryName; }
    // Restores the window if minimised, builds the panels still to build,
    // sizes the window to them and brings it to the front.
    void bringToFront();
    // Adds the team as a new panel, as a drop from the main list does. A
    // team whose panel fails to build leaves again with its row, so nothing
    // can save it half-built; the failure propagates.
    void addTeam(const QString &teamName);
    // The team was renamed: every panel of it saves to the new name's file,
    // and the captions and the list follow.
    void followRename(const QString &oldName, const QString &newName);
    // Saves the one team, or in an alliance the teams selected in the list.
    void save();

    // The list of names takes drags of team names from this program only: a
    // second copy on another folder sends the same kind of drag.
    static bool acceptsDrag(const QDropEvent &drag);
    bool isModified() const;
    // Asks whether to save changed teams; false when the user cancels.
    bool maybeSave();

signals:
    // The window has closed, or is being deleted without closing (as at Exit).
    void closed();
    // A team's file was saved from the window.
    void teamSaved(const QString &teamName);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TeamWindow(const ProgramFolder &folder, const QString &teamName);
    TeamPanel *appendPanel(const QString &teamName);
    void removePanel(TeamPanel *panel);
    // "Viewing: " and the team, or "Viewing: Alliance" for several.
    void updateCaption();
    // Adds the teams the drag carries.
    void drop(const QDropEvent &drop);
    void setClientSize(int width, int height);

    ProgramFolder m_folder;
    QString m_entryName;
    QWidget *m_client;
    QListWidget *m_teamNames;
    QAction *m_saveAction;
    QAction *m_exitAction;
    // Panel k shows the team of row k of the list of names.
    QList<TeamPanel *> m_panels;
};

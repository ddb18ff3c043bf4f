#pragma once

#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QPoint>

class QAction;
class QDropEvent;
class QListWidget;
class TeamPanel;
class TeamStore;

// A command of a team window's File menu.
struct TeamWindowCommand
{
    QString objectName;
    QString caption;
    QKeySequence key;
};

// A window showing one team's panel, or an alliance of several side by side
// with a list of their names below.
class TeamWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Where the window's frame shows until it is placed, and stays in a
    // direction the screen has no room for it.
    static constexpr QPoint designPosition{437, 115};

    // Builds and shows a window for the team. When building fails, the window
    // is discarded and the failure propagates.
    static TeamWindow *create(TeamStore &store, const QString &teamName);
    // Save and Exit, as the File menu and Help › Index list them.
    static QList<TeamWindowCommand> fileCommands();
    ~TeamWindow() override;

    // The first team's name, which the Window menu lists the window by.
    QString entryName() const { return m_entryName; }
    // Restores the window if minimised, builds the panels still to build,
    // sizes the window to them and brings it to the front.
    void bringToFront();
    // Adds the team as a new panel, as a drop from the main list does. A
    // team whose panel fails to build leaves again with its row, so nothing
    // can save it half-built; the failure propagates. Refused for a team the
    // window shows already, and when the window would be wider than
    // widestWindow device pixels or its pictures would take more than
    // pictureBudget bytes.
    void addTeam(const QString &teamName);
    // The team was renamed: every panel of it saves to the new name's file,
    // and the captions and the list follow.
    void followRename(const QString &oldName, const QString &newName);
    // Whether a panel shows the team, under its name or one that finds its file, with changes not saved.
    bool hasUnsavedChanges(const QString &teamName) const;
    // Saves the one team, or in an alliance the teams selected in the list;
    // with none selected it says so and saves nothing.
    void save();

    bool isModified() const;
    // Asks whether to save changed teams; false when the user cancels, or
    // keeps a file another window or program changed as it is.
    bool maybeSave();
    // The bytes of the pictures the panels' images hold.
    qint64 pictureBytes() const;

    // X11 cuts a window beyond this width; Qt does not say so.
    static constexpr qint64 widestWindow = 32767;
    // What a window's pictures may take together: as much as Qt lets one
    // picture take, far beyond thirty panels of the shipped layout
    // (bench_alliance; its figures are in bench/RESULTS.md).
    static constexpr qint64 pictureBudget = 256 * 1024 * 1024;

signals:
    // The window has closed, or is being deleted without closing (as at Exit).
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TeamWindow(TeamStore &store, const QString &teamName);
    TeamPanel *appendPanel(const QString &teamName);
    void removePanel(TeamPanel *panel);
    // The width of the client area holding that many panels.
    int clientWidth(qsizetype panels) const;
    // "Viewing: " and the team, or "Viewing: Alliance" for several.
    void updateCaption();
    // Adds the teams the drag carries.
    void drop(const QDropEvent &drop);
    void setClientSize(int width, int height);

    TeamStore &m_store;
    QString m_entryName;
    QWidget *m_client;
    QListWidget *m_teamNames;
    // Panel k shows the team of row k of the list of names.
    QList<TeamPanel *> m_panels;
};

#pragma once

#include "commands/TeamListCommands.h"
#include "commands/TransferCommands.h"
#include "platform/ProgramFolder.h"
#include "records/TeamStore.h"
#include "widgets/Dialogs.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <optional>

class AboutDialog;
class FixedRowList;
class PickListDocument;
class PickListWindow;
class QAction;
class QMenu;
class TeamListModel;
class TeamTableWindow;
class TeamWindow;

// The main window: the sorted team list and the commands on it, and the
// Window menu of the open team windows.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Creation loads the team list from the program folder.
    explicit MainWindow(const ProgramFolder &folder, QWidget *parent = nullptr);
    ~MainWindow() override;

    void setAboutDialog(AboutDialog *aboutDialog);
    // The open team windows, in the order they were opened.
    QList<TeamWindow *> teamWindows() const;

    void openSelectedTeam();
    void exitProgram();
    void showAllWindows();
    void showTeamTable();
    void showPickList();
    void showAbout();
    void showHelpIndex();

signals:
    // The window has closed and the program is to end.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The menus and their commands, each run inside guarded().
    void createMenus();
    void loadTeamList();
    void saveTeamList();
    int selectedRow() const;
    // Brings the team's window to the front, or opens one when none is open.
    void showTeamAt(int i);
    void openTeamWindow(const QString &teamName);
    // Puts a window of the pick-list day to the right of this one, left pixels further.
    void placeBeside(QWidget *window, int left) const;
    // Where the next team window goes: right of this window, further right
    // and down for every team window shown now.
    void computeNextWindowPosition();
    void placeTeamWindow(TeamWindow *window) const;
    void updateWindowMenu();
    // The row stands under newName after a Rename (oldName when it did not stand): selected, and followed.
    void followRename(const QString &oldName, const QString &newName);
    // Adds an import's rows in one go, keeping the selected row selected; and takes them off again.
    void addImportedRows(const QStringList &rows);
    void removeImportedRows(const QStringList &rows);
    // How Load Text and the merges list the teams they write, as they go.
    TeamStore::Batch::Listing importListing();

    ProgramFolder m_folder;
    TeamStore *m_store;
    TeamListModel *m_teamRows;
    FixedRowList *m_teamView;
    QMenu *m_windowMenu;
    QAction *m_windowSeparator;
    // Each leaves the list when it closes or is deleted.
    QList<TeamWindow *> m_teamWindows;
    QPoint m_nextWindowPos;
    QPointer<AboutDialog> m_aboutDialog;
    PickListDocument *m_pickList;
    // Each is deleted when it closes.
    QPointer<TeamTableWindow> m_teamTable;
    QPointer<PickListWindow> m_pickListWindow;
    TeamListCommands m_teamCommands;
    TransferCommands m_transfers;
};

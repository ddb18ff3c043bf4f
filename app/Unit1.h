#pragma once

#include "Dialogs.h"

#include <QMainWindow>
#include <QPointer>

class QAction;
class QListView;
class QMenu;
class TAboutBox;
class TTeamForm;
class TeamListModel;

// The main window: the sorted team list, its file and the commands on it.
class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    // programFolder is where the program keeps its files; creation loads the team list.
    explicit TForm1(const QString &programFolder, QWidget *parent = nullptr);
    ~TForm1() override;

    void setAboutBox(TAboutBox *aboutBox);

    QListView *Teams;
    TeamListModel *TeamRows;
    QMenu *File1;
    QAction *AddFile1;
    QAction *NewTeam1;
    QAction *Open1;
    QAction *LoadText1;
    QAction *Rename1;
    QAction *Delete1;
    QAction *Exit1;
    QMenu *Window1;
    QAction *ShowAll1;
    QMenu *Help1;
    QAction *Index1;
    QAction *About1;
    FileOpenOptions OpenDialog1;

    // Where the next team window goes.
    int NextLeft = 0;
    int NextTop = 0;

    int SelectedTeamIndex() const;
    // Team windows that exist now, in no particular order.
    static QList<TTeamForm *> teamWindows();

    void LoadTeamList();
    void FormCreate();
    void FormClose();
    void Exit1Click();
    void About1Click();

    void TeamsDblClick();
    void Open1Click();
    void ComputeNextWindowPosition();
    void PlaceTeamWindow(TTeamForm *window);

    void NewTeam1Click();
    void AddFile1Click();
    void Rename1Click();
    void Delete1Click();
    void ShowAll1Click();
    void LoadText1Click();

signals:
    // The window has closed and the program is to end.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *addCommand(QMenu *menu, const QString &caption, QKeySequence shortcut, void (TForm1::*command)());
    void openTeamWindow(const QString &fileName);
    // The team windows of the Window menu's entries, in menu order.
    QList<TTeamForm *> windowsInMenuOrder() const;
    // Asks a name at the prompt until it is acceptable; nothing on Cancel.
    std::optional<QString> askTeamName(const QString &caption, const QString &prompt, QString value,
                                       bool explainRefusal);
    // Makes sure the chosen file is in the program's folder, copying it in when needed.
    void bringIntoProgramFolder(const QString &chosen, const QString &name);

    QString m_programFolder;
    QPointer<TAboutBox> m_aboutBox;
    // False while the team list file has not been read since start.
    bool m_teamListRead = false;
};

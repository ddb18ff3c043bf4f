#pragma once

#include "Checked.h"

#include <QMainWindow>
#include <QMenu>
#include <QPointer>

#include <memory>

class QAbstractItemView;
class QAction;
class QGroupBox;
class QListWidget;
class tTeam;

// The menu group number that marks team window entries in the Window menu.
constexpr int TeamWindowGroup = 42;

// A window showing one team's panel, or an alliance of several side by side.
class TTeamForm : public QMainWindow
{
    Q_OBJECT

public:
    // Builds and shows a window for the team data file fileName, listed in
    // windowMenu. When building fails, the window and its entry are discarded
    // and the failure propagates.
    static TTeamForm *create(const QString &programFolder, const QString &fileName, QMenu *windowMenu);
    ~TTeamForm() override;

    QListWidget *ListBox1;
    QMenu *file1;
    QAction *Save1;
    QAction *Exit1;
    GrowList<QGroupBox *> Panels;
    GrowList<std::shared_ptr<tTeam>> TeamRecords;
    QAction *WindowEntry;
    QPointer<QMenu> WindowMenu;

    void FormShow();
    bool ListBox1DragOver(const QObject *source) const;
    // Adds the row selected in the dragged-from list as a new panel.
    void FormDragDrop(const QAbstractItemView *source);
    void Save1Click();
    void Exit1Click();

    bool isModified() const;
    // Asks whether to save changed records; false when the user cancels.
    bool maybeSave();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TTeamForm(const QString &programFolder, const QString &fileName, QMenu *windowMenu);
    void addTeam(const QString &fileName, const QString &row);
    void setClientSize(int width, int height);
    void removeWindowEntry();

    QString m_programFolder;
    QWidget *m_client;
};

#pragma once

#include "platform/ProgramFolder.h"

#include <QMainWindow>

#include <functional>
#include <optional>

class PickListDocument;
class QAbstractItemModel;
class QLabel;
class QLineEdit;
class QTableView;
class TeamTableModel;

// What the main window does with a row of its team list, by the row's index.
struct TeamRowCommands
{
    std::function<void(int row)> open;
    std::function<void(int row)> rename;
    std::function<void(int row)> remove;
};

// The Team Table: every listed team's values at once, sorted by a click on a
// column's heading, filtered by the words typed above it.
class TeamTableWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Reads every listed team; fails as reading the layout does.
    TeamTableWindow(const ProgramFolder &folder, const QAbstractItemModel &teamList, PickListDocument &picks,
                    TeamRowCommands commands, QWidget *parent = nullptr);
    ~TeamTableWindow() override;

    void bringToFront();
    // As wide as its columns need, at most most pixels.
    void fitWidth(int most);
    // The teams' files changed: their rows show them anew.
    void reread(const QStringList &teams);
    std::optional<QString> selectedTeam() const;

    // Open, Rename and Delete on the table's selected team, not the main list's.
    void openSelected();
    void renameSelected();
    void deleteSelected();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The list row of the selected team; -1 when none is.
    int selectedListRow() const;
    void run(const std::function<void(int)> &command);
    void rememberSelection();
    void restoreSelection();

    TeamRowCommands m_commands;
    TeamTableModel *m_model;
    QLineEdit *m_filter;
    QTableView *m_view;
    QLabel *m_status;
    // Keys the main window's commands also have, which here act on the table.
    QList<QAction *> m_ownKeys;
    std::optional<QString> m_selected;
};

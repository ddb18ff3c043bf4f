#pragma once

#include "picklist/PickSheet.h"
#include "platform/ProgramFolder.h"

#include <QMainWindow>
#include <QSet>

#include <array>
#include <optional>

class PickListDocument;
class PickListModel;
class QAbstractItemModel;
class QAction;
class QLabel;
class QListView;

// The pick list's window: the three lists side by side, teams dragged in
// from the main list or the Team Table, between the lists and within one,
// and the printed pick sheet.
class PickListWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The team list tells which teams are listed.
    PickListWindow(const ProgramFolder &folder, PickListDocument &document, const QAbstractItemModel &teamList,
                   QWidget *parent = nullptr);
    ~PickListWindow() override;

    static constexpr int defaultWidth = 360;

    std::optional<QString> selectedTeam() const { return m_selected; }
    void bringToFront();

    void takeOff();
    void togglePicked();
    void toggleDeclined();
    void undo();
    void redo();
    void print();
    void exportPdf();

private:
    void followTeamList();
    void refresh();
    void selectionChanged(int list);
    QList<PickSheetList> sheet() const;

    ProgramFolder m_folder;
    PickListDocument &m_document;
    const QAbstractItemModel &m_teamList;
    QSet<QString> m_listed;
    QLabel *m_readOnly;
    std::array<PickListModel *, 3> m_models{};
    std::array<QListView *, 3> m_views{};
    // Kept by name across changes, which show the lists anew.
    std::optional<QString> m_selected;
    bool m_refreshing = false;
};

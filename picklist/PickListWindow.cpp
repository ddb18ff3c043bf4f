/*
 * Shows the three pick lists side by side, with menu commands to change, print and export them. A
 * command or drop changes the document, whose changed signal runs refresh(); that reloads the
 * three models and selects the team again by its name. m_selected holds that name and is shared by
 * the commands, the drops and the selection handlers, so the three views act as one list with one
 * selection. Changes of the team list come in through followTeamList(), which renews the set of
 * listed names before it refreshes.
 */
#include "picklist/PickListWindow.h"

#include "export/ExportPrompt.h"
#include "export/ExportTarget.h"
#include "picklist/PickCommands.h"
#include "picklist/PickListDocument.h"
#include "picklist/PickListModel.h"
#include "widgets/Dialogs.h"
#include "widgets/Guard.h"
#include "widgets/TeamDrag.h"
#include "widgets/WindowCommands.h"

#include <QBoxLayout>
#include <QDragMoveEvent>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QPrinter>

namespace {

// Indexed by list number, in the order of the pick list's lists.
const char *const listObjectNames[] = {"firstPick", "secondPick", "doNotPick"};

// Takes drags of team names from this program only, as a team window does.
class PickListView : public QListView
{
public:
    using QListView::QListView;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (carriesTeams(*event))
            QListView::dragEnterEvent(event);
        else
            event->ignore();
    }

    void dragMoveEvent(QDragMoveEvent *event) override
    {
        if (carriesTeams(*event))
            QListView::dragMoveEvent(event);
        else
            event->ignore();
    }

    void dropEvent(QDropEvent *event) override
    {
        if (carriesTeams(*event))
            QListView::dropEvent(event);
        else
            event->ignore();
    }
};

} // namespace

PickListWindow::PickListWindow(const ProgramFolder &folder, PickListDocument &document,
                               const QAbstractItemModel &teamList, QWidget *parent)
    : QMainWindow(parent)
    , m_folder(folder)
    , m_document(document)
    , m_teamList(teamList)
    , m_readOnly(new QLabel)
{
    setWindowTitle(QStringLiteral("Pick List"));
    // The window deletes itself when closed, so it must be created with new, and no pointer to it
    // may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(defaultWidth, 480);

    auto *client = new QWidget;
    auto *layout = new QVBoxLayout(client);
    m_readOnly->setObjectName(QStringLiteral("readOnly"));
    m_readOnly->setWordWrap(true);
    m_readOnly->setText(document.readOnlyReason());
    m_readOnly->setVisible(document.isReadOnly());
    layout->addWidget(m_readOnly);
    auto *lists = new QHBoxLayout;
    layout->addLayout(lists);
    for (int list = 0; list < PickList::listCount; ++list) {
        auto *column = new QVBoxLayout;
        auto *heading = new QLabel(PickList::heading(list));
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        column->addWidget(heading);
        m_models[list] = new PickListModel(document, list, this);
        m_views[list] = new PickListView;
        QListView *view = m_views[list];
        view->setObjectName(QString::fromLatin1(listObjectNames[list]));
        view->setModel(m_models[list]);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setDragDropMode(QAbstractItemView::DragDrop);
        view->setDefaultDropAction(Qt::CopyAction);
        view->setDragDropOverwriteMode(false);
        view->setDropIndicatorShown(true);
        column->addWidget(view);
        lists->addLayout(column);
        // Connected after setModel(), which gives the view the selection model listened to here.
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, list] { selectionChanged(list); });
        // teams is not empty, as the model returns before the signal when a drop has no names.
        // Noting the last team now lets the refresh() that place() sets off select it in its new
        // row; the focus is moved here because refresh() moves it only between the lists.
        connect(m_models[list], &PickListModel::dropping, this, [this, view](const QStringList &teams) {
            m_selected = teams.constLast();
            view->setFocus();
        });
    }
    setCentralWidget(client);

    QMenu *fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    addWindowCommand(this, fileMenu, QStringLiteral("print"), QStringLiteral("&Print\u2026"), Qt::CTRL | Qt::Key_P,
                     &PickListWindow::print);
    addWindowCommand(this, fileMenu, QStringLiteral("exportPdf"), QStringLiteral("&Export PDF\u2026"),
                     Qt::CTRL | Qt::Key_E, &PickListWindow::exportPdf);
    QMenu *editMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    QAction *undoAction = addWindowCommand(this, editMenu, QStringLiteral("undo"), QStringLiteral("&Undo"),
                                           Qt::CTRL | Qt::Key_Z, &PickListWindow::undo);
    QAction *redoAction = addWindowCommand(this, editMenu, QStringLiteral("redo"), QStringLiteral("&Redo"),
                                           Qt::CTRL | Qt::SHIFT | Qt::Key_Z, &PickListWindow::redo);
    editMenu->addSeparator();
    addPickCommands(*this, editMenu, document, [this] { return selectedTeam(); });
    editMenu->addSeparator();
    addWindowCommand(this, editMenu, QStringLiteral("takeOff"), QStringLiteral("&Take off"), Qt::Key_Delete,
                     &PickListWindow::takeOff);
    addWindowCommand(this, editMenu, QStringLiteral("togglePicked"), QStringLiteral("&Picked"), Qt::Key_Space,
                     &PickListWindow::togglePicked);
    addWindowCommand(this, editMenu, QStringLiteral("toggleDeclined"), QStringLiteral("&Declined"), Qt::Key_D,
                     &PickListWindow::toggleDeclined);
    // A read-only pick list takes no change.
    for (QAction *action : editMenu->actions())
        action->setEnabled(!document.isReadOnly());
    // Set after the loop above, which would otherwise leave both enabled with nothing to undo or
    // redo. From here on the stack's signals keep them right.
    const QUndoStack &undo = document.undoStack();
    undoAction->setEnabled(undo.canUndo());
    redoAction->setEnabled(undo.canRedo());
    connect(&undo, &QUndoStack::canUndoChanged, undoAction, &QAction::setEnabled);
    connect(&undo, &QUndoStack::canRedoChanged, redoAction, &QAction::setEnabled);

    connect(&document, &PickListDocument::changed, this, &PickListWindow::refresh);
    connect(&teamList, &QAbstractItemModel::rowsInserted, this, &PickListWindow::followTeamList);
    connect(&teamList, &QAbstractItemModel::rowsRemoved, this, &PickListWindow::followTeamList);
    connect(&teamList, &QAbstractItemModel::modelReset, this, &PickListWindow::followTeamList);
    // Fills the lists for the first time; the models are empty until they are refreshed.
    followTeamList();
}

PickListWindow::~PickListWindow() = default;

void PickListWindow::bringToFront() { bringWindowToFront(*this); }

void PickListWindow::followTeamList()
{
    // The set is built anew from all rows, so inserted rows, removed rows and a reset need no
    // handling of their own.
    const QStringList teams = teamsOf(m_teamList);
    m_listed = QSet<QString>(teams.cbegin(), teams.cend());
    refresh();
}

void PickListWindow::refresh()
{
    // While this is set selectionChanged() does nothing, so whatever the resets do to the views'
    // selections cannot change m_selected, which is needed below.
    m_refreshing = true;
    for (PickListModel *model : m_models)
        model->refresh(m_listed);
    m_refreshing = false;
    // Looked up by name, not by row, so the selection follows a team that moved within its list or
    // to another one. A team no longer on a list ends the selection.
    const std::optional<PickPlace> place = m_selected ? m_document.picks().find(*m_selected) : std::nullopt;
    if (!place) {
        m_selected.reset();
        return;
    }
    QListView *view = m_views[place->list];
    const QModelIndex index = m_models[place->list]->index(int(place->index));
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    // The focus follows the team only if one of the lists had it, so a refresh does not take it
    // from another widget.
    if (m_views[0]->hasFocus() || m_views[1]->hasFocus() || m_views[2]->hasFocus())
        view->setFocus();
}

void PickListWindow::selectionChanged(int list)
{
    if (m_refreshing)
        return;
    const QModelIndexList selected = m_views[list]->selectionModel()->selectedIndexes();
    // Reached also when the loop below clears another list. Say a team is chosen in list 0 while
    // list 2 had one: clearing list 2 calls this again for 2, list 0 still has a selection, and
    // m_selected stays. It is reset only when no list has a selection left.
    if (selected.isEmpty()) {
        const bool none = std::none_of(m_views.cbegin(), m_views.cend(),
                                       [](const QListView *view) { return view->selectionModel()->hasSelection(); });
        if (none)
            m_selected.reset();
        return;
    }
    m_selected = selected.constFirst().data(PickListModel::teamRole).toString();
    // One team is selected in the three lists together.
    for (int other = 0; other < PickList::listCount; ++other) {
        if (other != list)
            m_views[other]->selectionModel()->clearSelection();
    }
}

// The document emits changed before remove() returns; refresh() then no longer finds the team and
// resets m_selected, so a second press does nothing.
void PickListWindow::takeOff()
{
    if (m_selected)
        m_document.remove(*m_selected);
}

// refresh() selects the same team again afterwards, so the key can be pressed repeatedly: an open
// team becomes picked, then open again.
void PickListWindow::togglePicked()
{
    if (m_selected)
        m_document.togglePicked(*m_selected);
}

void PickListWindow::toggleDeclined()
{
    if (m_selected)
        m_document.toggleDeclined(*m_selected);
}

void PickListWindow::undo() { m_document.undo(); }

void PickListWindow::redo() { m_document.redo(); }

// Built at each call from the document's picks and the listed names, not from what the views show.
QList<PickSheetList> PickListWindow::sheet() const { return pickSheetOf(m_folder, m_document.picks(), m_listed); }

void PickListWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    // Without a printer the dialog offers a file, on the paper the locale uses.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        printer.setPageSize(localPageSize());
    if (!dialogs().choosePrinter(printer))
        return;
    // The sheet is made after the dialog closes, so it has the pick list as it is at that moment.
    paintPickSheet(printer, sheet());
}

void PickListWindow::exportPdf()
{
    const std::optional<ExportFile> file =
        askExportFile(m_folder, QStringLiteral("Export PDF"), QStringLiteral("Enter name of PDF file"),
                      QStringLiteral(".pdf"));
    if (!file)
        return;
    // Taken once, so the total given to the progress and the lists that are painted belong
    // together.
    const QList<PickSheetList> lists = sheet();
    const qsizetype teams = pickSheetTeamCount(lists);
    qsizetype done = 0;
    bool whole = false;
    {
        // The block ends the progress before the message below is shown.
        const std::unique_ptr<Progress> progress =
            dialogs().startProgress(QStringLiteral("Export PDF: ") + file->name, teams);
        whole = writePickSheetPdf(lists, file->path, [&](qsizetype painted) {
            // Noted before advance() is asked, so a stop is reported with the teams painted up to
            // then: stopped at 10 of 24, done is 10.
            done = painted;
            return progress->advance(painted);
        });
    }
    dialogs().showMessage(whole ? QStringLiteral("Pick sheet written to ") + file->name
                                : exportCancelledMessage(QStringLiteral("Export PDF"), done, teams, file->name));
}

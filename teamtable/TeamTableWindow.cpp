/*
 * Shows the team table between a filter line and a status line, and runs commands on the selected
 * team. Commands get the team's row in the team list, not its row on screen, which filter and sort
 * change. The selection is kept by team name: it is saved before each model reset and looked up
 * again afterwards. The window's own function keys are claimed in event() and then run from
 * keyPressEvent().
 */
#include "teamtable/TeamTableWindow.h"

#include "picklist/PickCommands.h"
#include "teamtable/TeamTableModel.h"
#include "widgets/Guard.h"
#include "widgets/WindowCommands.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

namespace {

constexpr int headingLines = 3;
constexpr int rowHeight = TeamTableModel::thumbnailSize.height() + 2;

// Headings wrapped onto three lines, so the captions of narrow ability
// columns can be read; a longer one shows whole as the heading's tool tip.
int columnWidth(TeamTableColumn::Kind kind)
{
    switch (kind) {
    case TeamTableColumn::Kind::Ability:
        // A tick, and a caption's words on three lines.
        return 60;
    case TeamTableColumn::Kind::Notes:
        return 44;
    case TeamTableColumn::Kind::Picture:
        return TeamTableModel::thumbnailSize.width() + 8;
    case TeamTableColumn::Kind::Team:
    case TeamTableColumn::Kind::Edit:
        return 80;
    case TeamTableColumn::Kind::Pick:
        break;
    }
    return 96;
}

// Makes the header tall enough for three lines and paints each wrapped caption over a section the
// style drew without text.
class WrappingHeader : public QHeaderView
{
public:
    WrappingHeader()
        : QHeaderView(Qt::Horizontal)
    {
        // A header made by hand is not clickable by default, and without this a click on a heading
        // would not sort.
        setSectionsClickable(true);
    }

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
        // With a line spacing of 15 this gives at least 15 * 3 + 6 = 51; the 6 matches the 3
        // pixels paintSection() leaves free above and below.
        size.setHeight(qMax(size.height(), fontMetrics().lineSpacing() * headingLines + 6));
        return size;
    }

    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        // The option's text stays empty, so the style draws no caption of its own under the
        // wrapped one.
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.section = logicalIndex;
        if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex)
            option.sortIndicator =
                sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown : QStyleOptionHeader::SortUp;
        // The style draws the section and the sort arrow; the text goes on top, wrapped.
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
        const QString text = model()->headerData(logicalIndex, orientation()).toString();
        painter->save();
        // A caption longer than three lines would otherwise run over the section's edges.
        painter->setClipRect(rect);
        painter->drawText(rect.adjusted(3, 3, -3, -3), Qt::AlignCenter | Qt::TextWordWrap, text);
        painter->restore();
    }
};

} // namespace

// The model is the window's child, while the picks and the team list must outlive both.
TeamTableWindow::TeamTableWindow(const ProgramFolder &folder, const QAbstractItemModel &teamList,
                                 PickListDocument &picks, TeamRowCommands commands, QWidget *parent)
    : QMainWindow(parent)
    , m_commands(std::move(commands))
    , m_model(new TeamTableModel(folder, teamList, picks, this))
    , m_filter(new QLineEdit)
    , m_view(new QTableView)
    , m_status(new QLabel)
{
    setWindowTitle(QStringLiteral("Team Table"));
    // Closing the window deletes it and its model, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(600, 480);

    auto *client = new QWidget;
    auto *layout = new QVBoxLayout(client);
    m_filter->setObjectName(QStringLiteral("filter"));
    m_filter->setPlaceholderText(QStringLiteral("Filter: words to find"));
    m_filter->setClearButtonEnabled(true);
    layout->addWidget(m_filter);
    m_view->setObjectName(QStringLiteral("teamTable"));
    m_view->setHorizontalHeader(new WrappingHeader);
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setDragEnabled(true);
    m_view->setDragDropMode(QAbstractItemView::DragOnly);
    m_view->setDefaultDropAction(Qt::CopyAction);
    m_view->setWordWrap(false);
    m_view->setIconSize(TeamTableModel::thumbnailSize);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(rowHeight);
    // List order until a heading is clicked.
    m_view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Enabling sorting sorts at once by the indicator's column, so the indicator has to be cleared
    // before this call.
    m_view->setSortingEnabled(true);
    // Widths are kept by the header's sections, which exist only once header and model are set.
    for (int column = 0; column < m_model->columnCount(); ++column)
        m_view->setColumnWidth(column, columnWidth(m_model->columns().at(column).kind));
    layout->addWidget(m_view);
    m_status->setObjectName(QStringLiteral("status"));
    layout->addWidget(m_status);
    setCentralWidget(client);

    QMenu *teamMenu = menuBar()->addMenu(QStringLiteral("&Team"));
    m_ownKeys = {
        addWindowCommand(this, teamMenu, QStringLiteral("openSelected"), QStringLiteral("&Open"), Qt::Key_F3,
                         &TeamTableWindow::openSelected),
        addWindowCommand(this, teamMenu, QStringLiteral("renameSelected"), QStringLiteral("&Rename"), Qt::Key_F6,
                         &TeamTableWindow::renameSelected),
        addWindowCommand(this, teamMenu, QStringLiteral("deleteSelected"), QStringLiteral("&Delete"), Qt::Key_F7,
                         &TeamTableWindow::deleteSelected),
    };
    QMenu *pickMenu = menuBar()->addMenu(QStringLiteral("&Pick"));
    addPickCommands(*this, pickMenu, picks, [this] { return selectedTeam(); });

    connect(m_filter, &QLineEdit::textChanged, m_model, &TeamTableModel::setFilter);
    connect(m_view, &QAbstractItemView::doubleClicked, this, guardedSlot(this, &TeamTableWindow::openSelected));
    // Slots run in the order they were connected. The view connected in setModel(), so
    // restoreSelection() comes after the view has cleared its selection; connected earlier, what
    // it selects would be lost again.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &TeamTableWindow::rememberSelection);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TeamTableWindow::restoreSelection);
    // The model was filled before these connections existed, so the first status is set here.
    m_status->setText(m_model->status());
}

TeamTableWindow::~TeamTableWindow() = default;

void TeamTableWindow::bringToFront() { bringWindowToFront(*this); }

// The minimum width wins over most: with a full width of 900 and a minimum of 300, a most of 700
// gives 700 and a most of 200 gives 300.
void TeamTableWindow::fitWidth(int most)
{
    const QMargins margins = centralWidget()->layout()->contentsMargins();
    // The scroll bar's width is counted even while it is hidden, so that the columns still fit
    // when it appears.
    const int full = m_view->horizontalHeader()->length() + 2 * m_view->frameWidth()
        + m_view->verticalScrollBar()->sizeHint().width() + margins.left() + margins.right();
    resize(qMax(minimumSizeHint().width(), qMin(full, most)), height());
}

void TeamTableWindow::reread(const QStringList &teams) { m_model->reread(teams); }

int TeamTableWindow::selectedListRow() const
{
    const QModelIndexList rows = m_view->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : m_model->listRow(rows.constFirst().row());
}

std::optional<QString> TeamTableWindow::selectedTeam() const
{
    const QModelIndexList rows = m_view->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    return rows.constFirst().data(TeamTableModel::teamRole).toString();
}

void TeamTableWindow::run(const std::function<void(int)> &command)
{
    const int row = selectedListRow();
    if (row >= 0)
        command(row);
}

void TeamTableWindow::openSelected() { run(m_commands.open); }

void TeamTableWindow::renameSelected() { run(m_commands.rename); }

void TeamTableWindow::deleteSelected() { run(m_commands.remove); }

// Runs while the model still has its old rows. The name is stored because row numbers may mean
// other teams after the reset.
void TeamTableWindow::rememberSelection() { m_selected = selectedTeam(); }

void TeamTableWindow::restoreSelection()
{
    m_status->setText(m_model->status());
    if (!m_selected)
        return;
    // A team that was removed or that the filter hides is not found, and then nothing is selected.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex index = m_model->index(row, 0);
        if (index.data(TeamTableModel::teamRole).toString() == *m_selected) {
            // The index is of column 0 only; the Rows flag widens the selection to the whole row,
            // which selectedRows() requires.
            m_view->selectionModel()->setCurrentIndex(index,
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            m_view->scrollTo(index);
            return;
        }
    }
}

bool TeamTableWindow::event(QEvent *event)
{
    // The main window's F3, F6 and F7 work in every window; here the table's
    // own take them, which Qt would otherwise find ambiguous and run neither.
    if (event->type() == QEvent::ShortcutOverride) {
        const QKeySequence key(static_cast<QKeyEvent *>(event)->keyCombination());
        if (std::any_of(m_ownKeys.cbegin(), m_ownKeys.cend(),
                        [&](const QAction *action) { return action->shortcut() == key; })) {
            // Accepting makes Qt send the key on as an ordinary key press instead of looking for a
            // shortcut, and keyPressEvent() then triggers the action.
            event->accept();
            return true;
        }
    }
    return QMainWindow::event(event);
}

void TeamTableWindow::keyPressEvent(QKeyEvent *event)
{
    const QKeySequence key(event->keyCombination());
    for (QAction *action : std::as_const(m_ownKeys)) {
        if (action->shortcut() == key) {
            action->trigger();
            return;
        }
    }
    // Enter in the filter or the table opens the selected team; with none
    // selected, the first shown, so a filter and Enter open the team found.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Selecting the row first lets openSelected() work the same in both cases; with no row
        // shown nothing is selected and it does nothing.
        if (!m_view->selectionModel()->hasSelection() && m_model->rowCount() > 0)
            m_view->selectionModel()->setCurrentIndex(m_model->index(0, 0),
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        guarded([this] { openSelected(); });
        return;
    }
    QMainWindow::keyPressEvent(event);
}

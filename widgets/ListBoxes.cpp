/*
 * Shows long lists whose rows share one height. The view turns rows into pixels and back with that
 * height alone, and its vertical scroll bar counts rows, so the bar's value is the first row shown
 * and the reference for row positions. Whatever changes the row count or the viewport's height has
 * to bring the scroll range up to date before rows are placed. Painting hands the damaged rows to
 * a delegate, which draws plain text from a cache of shaped texts. An event filter selects the
 * current row ahead of a navigation key.
 */
#include "widgets/ListBoxes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCache>
#include <QKeyEvent>
#include <QListView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStaticText>

namespace {

class FixedRowHeightDelegate : public QStyledItemDelegate
{
public:
    FixedRowHeightDelegate(int height, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_height(height)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_height);
    }

    // A row drawn as the style draws a plain text item, without the style's
    // general item layout: the rows are the bulk of painting a long list.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
            group = QPalette::Inactive;
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));

        const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
        const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
        const QFontMetrics &metrics = option.fontMetrics;
        // The width is first bounded by length times the widest character: at 20 pixels, 10
        // characters count as 200 and pass unmeasured in a 250 pixel row, while 15 count as 300
        // and go to elidedText.
        QString text = index.data(Qt::DisplayRole).toString();
        // Measuring is a shaping of its own; a short name fits without it.
        if (text.size() * metrics.maxWidth() > textRect.width())
            text = metrics.elidedText(text, option.textElideMode, textRect.width());
        // The painter is shared by the rows of one paint, so this row's clip, font and pen must be
        // undone before the next.
        painter->save();
        painter->setClipRect(textRect, Qt::IntersectClip);
        painter->setFont(option.font);
        painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        // drawStaticText takes the top left corner, not the baseline. A 15 pixel high font in a 20
        // pixel row starts 2.5 pixels down.
        const qreal top = textRect.top() + (textRect.height() - metrics.height()) / 2.0;
        painter->drawStaticText(QPointF(textRect.left(), top), shaped(text, option.font));
        painter->restore();

        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            focus.backgroundColor = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
        }
    }

private:
    // Shaping a text is most of drawing it; the rows shown are drawn again and again.
    const QStaticText &shaped(const QString &text, const QFont &font) const
    {
        // A text shaped in another font would be shaped again at every paint.
        if (font != m_shapedFont) {
            // Entries are keyed by text alone, so those shaped in the former font have to go.
            m_shaped.clear();
            m_shapedFont = font;
        }
        if (const QStaticText *known = m_shaped.object(text))
            return *known;
        auto *made = new QStaticText(text);
        made->setTextFormat(Qt::PlainText);
        // The cache takes ownership and drops the least recently used entries beyond 1000. The
        // reference returned holds until a later insertion or clear drops the entry, so it is for
        // drawing at once.
        m_shaped.insert(text, made);
        return *made;
    }

    int m_height;
    mutable QCache<QString, QStaticText> m_shaped{1000};
    mutable QFont m_shapedFont;
};

class CurrentRowSelector : public QObject
{
public:
    explicit CurrentRowSelector(QAbstractItemView *view)
        : QObject(view)
        , m_view(view)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_view && event->type() == QEvent::KeyPress
            && isPlainNavigation(*static_cast<const QKeyEvent *>(event))) {
            QItemSelectionModel *selection = m_view->selectionModel();
            const QModelIndex current = m_view->currentIndex();
            if (selection && current.isValid() && !selection->hasSelection())
                selection->select(current, QItemSelectionModel::ClearAndSelect);
        }
        // The key goes on to the view. With row 3 current and unselected, Down selects row 3 here
        // and the view then moves on to row 4.
        return false;
    }

private:
    // Shift still extends from the row selected here; Ctrl moves without selecting.
    static bool isPlainNavigation(const QKeyEvent &key)
    {
        // Keys on the number pad carry KeypadModifier and count as plain; Ctrl, Alt or Meta rules
        // the key out.
        if (key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
            return false;
        switch (key.key()) {
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
        }
    }

    QAbstractItemView *m_view;
};

} // namespace

// Ranges come in no set order, so the largest bottom wins: 7 to 9 and 2 to 4 give 9. A view with
// no selection model gives -1.
int lastSelectedRow(const QAbstractItemView *view)
{
    int row = -1;
    if (const QItemSelectionModel *selection = view->selectionModel()) {
        for (const QItemSelectionRange &range : selection->selection())
            row = qMax(row, range.bottom());
    }
    return row;
}

void setFixedRowHeight(QAbstractItemView *view, int height)
{
    // setItemDelegate does not take ownership, so the view is made the delegate's parent.
    view->setItemDelegate(new FixedRowHeightDelegate(height, view));
    if (auto *list = qobject_cast<QListView *>(view))
        list->setUniformItemSizes(true);
}

// rowHeight has to be above zero, as rows are found by dividing by it.
FixedRowList::FixedRowList(int rowHeight, QWidget *parent)
    : QAbstractItemView(parent)
    , m_rowHeight(rowHeight)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedRowHeight(this, rowHeight);
}

void FixedRowList::setModel(QAbstractItemModel *model)
{
    if (model == this->model())
        return;
    // The base class's connections to the old model go too, as the base class itself drops them.
    if (this->model())
        disconnect(this->model(), nullptr, this, nullptr);
    QAbstractItemView::setModel(model);
    if (!model)
        return;
    // Rows above the first one added or removed stay as they are.
    const auto rowsChangedFrom = [this](const QModelIndex &, int first) {
        // The range comes first: with fewer rows it can lower the scroll bar's value, from which
        // rowRect measures.
        updateGeometries();
        viewport()->update(viewport()->rect().intersected(QRect(rowRect(first).topLeft(), viewport()->size())));
    };
    const auto rowsChanged = [this] {
        updateGeometries();
        viewport()->update();
    };
    connect(model, &QAbstractItemModel::rowsInserted, this, rowsChangedFrom);
    connect(model, &QAbstractItemModel::rowsRemoved, this, rowsChangedFrom);
    connect(model, &QAbstractItemModel::rowsMoved, this, rowsChanged);
    connect(model, &QAbstractItemModel::modelReset, this, rowsChanged);
    connect(model, &QAbstractItemModel::layoutChanged, this, rowsChanged);
}

int FixedRowList::rowCount() const { return model() ? model()->rowCount(rootIndex()) : 0; }

int FixedRowList::firstShownRow() const { return verticalScrollBar()->value(); }

// A row cut off at the bottom does not count: 110 pixels at 20 a row make 5. At least 1 keeps page
// steps moving in a tiny viewport.
int FixedRowList::pageRows() const { return qMax(1, viewport()->height() / m_rowHeight); }

int FixedRowList::rowAt(int y) const
{
    const int row = firstShownRow() + (y < 0 ? -1 : y / m_rowHeight);
    // The bounds -1 and rowCount() stand for outside the list, and indexOfRow turns both into an
    // invalid index. Five rows of 20 pixels, unscrolled, give 5 at y 300.
    return qBound(-1, row, rowCount());
}

// Rows out of sight get a place as well: with row 10 shown first and 20 pixels a row, row 12
// starts at 40 and row 8 at -40.
QRect FixedRowList::rowRect(int row) const
{
    return QRect(0, (row - firstShownRow()) * m_rowHeight, viewport()->width(), m_rowHeight);
}

QModelIndex FixedRowList::indexOfRow(int row) const
{
    return row >= 0 && row < rowCount() ? model()->index(row, 0, rootIndex()) : QModelIndex();
}

QRect FixedRowList::visualRect(const QModelIndex &index) const
{
    if (!index.isValid() || index.parent() != rootIndex() || index.column() != 0)
        return QRect();
    return rowRect(index.row());
}

// The scroll bar clamps what it is given, so no case checks the ends: row 2 at the bottom of a 10
// row page asks for -7 and gets 0. For EnsureVisible with rows 10 to 14 shown, row 15 sets 11.
void FixedRowList::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    const int row = index.row();
    const int first = firstShownRow();
    const int page = pageRows();
    switch (hint) {
    case EnsureVisible:
        if (row < first)
            verticalScrollBar()->setValue(row);
        else if (row >= first + page)
            verticalScrollBar()->setValue(row - page + 1);
        break;
    case PositionAtTop:
        verticalScrollBar()->setValue(row);
        break;
    case PositionAtBottom:
        verticalScrollBar()->setValue(row - page + 1);
        break;
    case PositionAtCenter:
        verticalScrollBar()->setValue(row - page / 2);
        break;
    }
}

QModelIndex FixedRowList::indexAt(const QPoint &point) const
{
    if (point.x() < 0 || point.x() >= viewport()->width())
        return QModelIndex();
    return indexOfRow(rowAt(point.y()));
}

// Moves stop at the ends instead of wrapping: from row 3 of a list ending at row 6, a page of 5
// goes to row 6. Without a current row the first row is the answer, which in an empty list is an
// invalid index.
QModelIndex FixedRowList::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const int last = rowCount() - 1;
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return indexOfRow(0);
    const int row = current.row();
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        return indexOfRow(qMax(0, row - 1));
    case MoveDown:
    case MoveNext:
        return indexOfRow(qMin(last, row + 1));
    case MovePageUp:
        return indexOfRow(qMax(0, row - pageRows()));
    case MovePageDown:
        return indexOfRow(qMin(last, row + pageRows()));
    case MoveHome:
        return indexOfRow(0);
    case MoveEnd:
        return indexOfRow(last);
    case MoveLeft:
    case MoveRight:
        break;
    }
    return current;
}

int FixedRowList::horizontalOffset() const { return 0; }

int FixedRowList::verticalOffset() const { return firstShownRow() * m_rowHeight; }

bool FixedRowList::isIndexHidden(const QModelIndex &) const { return false; }

void FixedRowList::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    const QRect area = rect.normalized();
    const int top = qMax(0, rowAt(area.top()));
    const int bottom = qMin(rowCount() - 1, rowAt(area.bottom()));
    QItemSelection rows;
    // Below the last row top is rowCount() and bottom one less, so nothing is chosen. The empty
    // selection is still passed on, as a command that clears must take effect.
    if (top <= bottom)
        rows.select(indexOfRow(top), indexOfRow(bottom));
    selectionModel()->select(rows, command);
}

QRegion FixedRowList::visualRegionForSelection(const QItemSelection &selection) const
{
    // Only what is shown: a selection may run far past the viewport.
    const int first = firstShownRow();
    // One past the whole rows takes in a row cut off at the bottom. Rows 0 to 999999, with first
    // 10 and a page of 5, shrink to 10 to 15.
    const int last = first + pageRows();
    QRegion region;
    for (const QItemSelectionRange &range : selection) {
        const int top = qMax(range.top(), first);
        const int bottom = qMin(range.bottom(), last);
        if (range.parent() == rootIndex() && range.left() == 0 && top <= bottom)
            region += rowRect(top).united(rowRect(bottom));
    }
    return region;
}

// The range ends where the last page is full: 100 rows at 10 a page stop at 90. The base class
// comes last because it places child widgets by visualRect, which depends on the scroll bar.
void FixedRowList::updateGeometries()
{
    const int page = pageRows();
    verticalScrollBar()->setRange(0, qMax(0, rowCount() - page));
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setSingleStep(1);
    QAbstractItemView::updateGeometries();
}

void FixedRowList::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Only the current row shows the focus.
    const QStyle::State state = option.state & ~QStyle::State_HasFocus;
    const QModelIndex current = currentIndex();
    const bool focused = hasFocus() || viewport()->hasFocus();
    // With row 10 first and 20 pixels a row, a damaged strip from y 45 to 84 covers rows 12 to 14.
    // An empty list makes last -1 and the loop does not run.
    const int last = qMin(rowCount() - 1, rowAt(event->rect().bottom()));
    for (int row = qMax(0, rowAt(event->rect().top())); row <= last; ++row) {
        const QModelIndex index = indexOfRow(row);
        option.rect = rowRect(row);
        // The option is reused, so each row starts from the plain state; otherwise selection and
        // focus would carry over to the rows after it.
        option.state = state;
        if (selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (focused && index == current)
            option.state |= QStyle::State_HasFocus;
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

void FixedRowList::resizeEvent(QResizeEvent *event)
{
    QAbstractItemView::resizeEvent(event);
    updateGeometries();
}

// Going from row 10 to row 13 arrives as dy -3 and becomes -60 pixels at 20 a row.
void FixedRowList::scrollContentsBy(int dx, int dy)
{
    // The scroll bar counts rows.
    QAbstractItemView::scrollContentsBy(dx, dy * m_rowHeight);
}

void selectCurrentOnNavigation(QAbstractItemView *view) { view->installEventFilter(new CurrentRowSelector(view)); }

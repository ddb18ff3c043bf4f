#include "platform/ListBoxes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>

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
        QString text = index.data(Qt::DisplayRole).toString();
        // Measuring is a shaping of its own; a short name fits without it.
        if (text.size() * metrics.maxWidth() > textRect.width())
            text = metrics.elidedText(text, option.textElideMode, textRect.width());
        painter->save();
        painter->setClipRect(textRect, Qt::IntersectClip);
        painter->setFont(option.font);
        painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        const qreal baseline = textRect.top() + (textRect.height() - metrics.height()) / 2.0 + metrics.ascent();
        painter->drawText(QPointF(textRect.left(), baseline), text);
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
    int m_height;
};

// An event filter sees the key before the view does, so the row is already selected when the view
// works out where to move.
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
            // Asked for at each key press, since setting another model gives the view another
            // selection model.
            QItemSelectionModel *selection = m_view->selectionModel();
            const QModelIndex current = m_view->currentIndex();
            if (selection && current.isValid() && !selection->hasSelection())
                selection->select(current, QItemSelectionModel::ClearAndSelect);
        }
        // The key still goes on to the view, which does the moving.
        return false;
    }

private:
    // Shift still extends from the row selected here; Ctrl moves without selecting.
    static bool isPlainNavigation(const QKeyEvent &key)
    {
        // Arrow keys can carry the keypad modifier, so it must not rule them out. Shift+Down
        // passes; Ctrl+Down and Alt+Down do not.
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

int lastSelectedRow(const QAbstractItemView *view)
{
    // Ranges come in no promised order, so all are compared: rows 9 to 9 and 2 to 5 give 9.
    // Without ranges the -1 stands.
    int row = -1;
    if (const QItemSelectionModel *selection = view->selectionModel()) {
        for (const QItemSelectionRange &range : selection->selection())
            row = qMax(row, range.bottom());
    }
    return row;
}

void setFixedRowHeight(QAbstractItemView *view, int height)
{
    // A view does not own the delegate it is given; the parent passed here does that.
    view->setItemDelegate(new FixedRowHeightDelegate(height, view));
    if (auto *list = qobject_cast<QListView *>(view))
        list->setUniformItemSizes(true);
}

FixedRowList::FixedRowList(int rowHeight, QWidget *parent)
    : QTableView(parent)
{
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(rowHeight);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedRowHeight(this, rowHeight);
}

QModelIndex FixedRowList::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // A table's Home and End stay in the row, in its first and last column; with Ctrl they go to the
    // first and last row.
    if (cursorAction == MoveHome || cursorAction == MoveEnd)
        modifiers |= Qt::ControlModifier;
    return QTableView::moveCursor(cursorAction, modifiers);
}

void selectCurrentOnNavigation(QAbstractItemView *view) { view->installEventFilter(new CurrentRowSelector(view)); }

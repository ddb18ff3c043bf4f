#include "ListBoxes.h"

#include <QAbstractItemView>
#include <QApplication>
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

} // namespace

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
    view->setItemDelegate(new FixedRowHeightDelegate(height, view));
    if (auto *list = qobject_cast<QListView *>(view))
        list->setUniformItemSizes(true);
}

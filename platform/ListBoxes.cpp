#include "ListBoxes.h"

#include <QAbstractItemView>
#include <QListView>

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

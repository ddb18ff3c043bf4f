#pragma once

#include <QAbstractItemView>
#include <QStyledItemDelegate>

// The last selected row of a list view, or -1 when none is selected.
int lastSelectedRow(const QAbstractItemView *view);

// Gives every row of a list the same fixed height, so long lists lay out in
// constant time per row, and draws each row as its display text alone.
void setFixedRowHeight(QAbstractItemView *view, int height);

// A list whose rows all have one fixed height and fill its width, placed by
// arithmetic alone, so a row added or removed costs the same in a list of a
// million as in one of ten: a list view lays out every row again for one (25
// ms at a million rows), a table view's row header walks every row (up to 13
// ms). Only the rows from a change down are repainted. It scrolls by whole
// rows; Home and End go to the first and the last row.
class FixedRowList : public QAbstractItemView
{
public:
    explicit FixedRowList(int rowHeight, QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &index) const override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int rowCount() const;
    int firstShownRow() const;
    // Rows that fit whole in the viewport, at least one.
    int pageRows() const;
    // The row at a height in the viewport, also one past either end of the list.
    int rowAt(int y) const;
    QRect rowRect(int row) const;
    QModelIndex indexOfRow(int row) const;

    int m_rowHeight;
};

// Qt makes a row current, unselected, when a list takes the focus; a key that
// would not move from it (Home on the first row) then selects nothing. This
// selects the current row at the first navigation key while none is selected.
void selectCurrentOnNavigation(QAbstractItemView *view);

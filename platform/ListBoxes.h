#pragma once

#include <QStyledItemDelegate>
#include <QTableView>

class QAbstractItemView;

// The last selected row of a list view, or -1 when none is selected.
int lastSelectedRow(const QAbstractItemView *view);

// Gives every row of a list the same fixed height, so long lists lay out in
// constant time per row, and draws each row as its display text alone.
void setFixedRowHeight(QAbstractItemView *view, int height);

// A list of one column shown by a table view, its rows all of one fixed
// height. A list view lays out every row again when one is added or removed
// (25 ms for a million rows); a table's rows of fixed height just move. The
// keys move as in a list: Home and End go to the first and the last row, Tab
// leaves the list.
class FixedRowList : public QTableView
{
public:
    explicit FixedRowList(int rowHeight, QWidget *parent = nullptr);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
};

// Qt makes a row current, unselected, when a list takes the focus; a key that
// would not move from it (Home on the first row) then selects nothing. This
// selects the current row at the first navigation key while none is selected.
void selectCurrentOnNavigation(QAbstractItemView *view);

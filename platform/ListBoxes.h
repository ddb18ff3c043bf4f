#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

// The last selected row of a list view, or -1 when none is selected.
int lastSelectedRow(const QAbstractItemView *view);

// Gives every row of a list the same fixed height, so long lists lay out in
// constant time per row, and draws each row as its display text alone.
void setFixedRowHeight(QAbstractItemView *view, int height);

// Qt makes a row current, unselected, when a list takes the focus; a key that
// would not move from it (Home on the first row) then selects nothing. This
// selects the current row at the first navigation key while none is selected.
void selectCurrentOnNavigation(QAbstractItemView *view);

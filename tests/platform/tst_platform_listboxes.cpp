/*
 * Checks which rows of a list are selected after a key press, once selectCurrentOnNavigation has
 * been applied to it. focusedList builds a shown, active list with the focus, the data rows give
 * the mode, row count, key and modifiers, and selectedRows reads back what the key did. The last
 * test starts from a selection that is already there instead of from none.
 */
#include "platform/ListBoxes.h"

#include <QListWidget>
#include <QTest>

Q_DECLARE_METATYPE(QAbstractItemView::SelectionMode)

class TestListBoxes : public QObject
{
    Q_OBJECT

private slots:
    void firstKeySelects_data();
    void firstKeySelects();
    void selectionThereIsMovedNotReplaced();
};

namespace {

// A shown list with the focus, as Qt leaves it: the first row current, none selected.
std::unique_ptr<QListWidget> focusedList(int rows, QAbstractItemView::SelectionMode mode)
{
    // Gives null when the window does not become active, so callers check the pointer before they
    // use the list. The focus is set only after activation, since a widget gets the keyboard focus
    // only in an active window.
    auto list = std::make_unique<QListWidget>();
    list->setSelectionMode(mode);
    for (int row = 0; row < rows; ++row)
        list->addItem(QStringLiteral("team%1").arg(row));
    selectCurrentOnNavigation(list.get());
    list->show();
    list->activateWindow();
    if (!QTest::qWaitForWindowActive(list.get()))
        return nullptr;
    list->setFocus(Qt::TabFocusReason);
    return list;
}

// Walks the rows from the top, so the result is in ascending order whatever order the rows were
// selected in, and can be compared with a plain list.
QList<int> selectedRows(const QListWidget &list)
{
    QList<int> rows;
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->isSelected())
            rows.append(row);
    }
    return rows;
}

} // namespace

void TestListBoxes::firstKeySelects_data()
{
    QTest::addColumn<QAbstractItemView::SelectionMode>("mode");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QList<int>>("selected");

    const auto single = QAbstractItemView::SingleSelection;
    const auto extended = QAbstractItemView::ExtendedSelection;
    const Qt::KeyboardModifiers none;
    // With one row, Home, End, Up and Page Down all leave the current row at 0. No change of
    // current row can bring the selection here.
    QTest::newRow("one row, Home") << single << 1 << int(Qt::Key_Home) << none << QList<int>{0};
    QTest::newRow("one row, End") << single << 1 << int(Qt::Key_End) << none << QList<int>{0};
    QTest::newRow("one row, Up") << single << 1 << int(Qt::Key_Up) << none << QList<int>{0};
    QTest::newRow("one row, Page Down") << single << 1 << int(Qt::Key_PageDown) << none << QList<int>{0};
    QTest::newRow("three rows, Home") << single << 3 << int(Qt::Key_Home) << none << QList<int>{0};
    // Down starts from row 0, which is current but not selected, so row 1 alone ends up selected.
    QTest::newRow("three rows, Down moves on") << single << 3 << int(Qt::Key_Down) << none << QList<int>{1};
    QTest::newRow("three rows, End") << single << 3 << int(Qt::Key_End) << none << QList<int>{2};
    QTest::newRow("extended, Home") << extended << 3 << int(Qt::Key_Home) << none << QList<int>{0};
    QTest::newRow("extended, Shift+End extends from the first row")
        << extended << 3 << int(Qt::Key_End) << Qt::KeyboardModifiers(Qt::ShiftModifier) << QList<int>{0, 1, 2};
    QTest::newRow("extended, Ctrl+Home moves without selecting")
        << extended << 3 << int(Qt::Key_Home) << Qt::KeyboardModifiers(Qt::ControlModifier) << QList<int>{};
    QTest::newRow("a letter is no navigation") << single << 1 << int(Qt::Key_X) << none << QList<int>{};
    QTest::newRow("empty list") << single << 0 << int(Qt::Key_Home) << none << QList<int>{};
}

void TestListBoxes::firstKeySelects()
{
    QFETCH(QAbstractItemView::SelectionMode, mode);
    QFETCH(int, rows);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QList<int>, selected);

    const std::unique_ptr<QListWidget> list = focusedList(rows, mode);
    QVERIFY(list);
    // Without an empty selection at the start, a row selected beforehand could pass for the work
    // of the key.
    QVERIFY(list->selectedItems().isEmpty());
    QTest::keyClick(list.get(), Qt::Key(key), modifiers);
    QCOMPARE(selectedRows(*list), selected);
}

void TestListBoxes::selectionThereIsMovedNotReplaced()
{
    const std::unique_ptr<QListWidget> list = focusedList(3, QAbstractItemView::SingleSelection);
    QVERIFY(list);
    // In single selection mode this also selects row 2. Home must then leave {0}, neither {2} nor
    // both rows.
    list->setCurrentRow(2);
    QTest::keyClick(list.get(), Qt::Key_Home);
    QCOMPARE(selectedRows(*list), QList<int>{0});
}

QTEST_MAIN(TestListBoxes)
#include "tst_platform_listboxes.moc"

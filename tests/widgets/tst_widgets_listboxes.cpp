/*
 * Sends simulated keys to list widgets and checks which rows end up selected, current and in view.
 * Some tests use a QListWidget handed to selectCurrentOnNavigation, the others a FixedRowList over
 * a string model, whose scroll range, hit testing and painted pixels are compared with numbers
 * worked out from the row height and the rows in view. Qt Test runs each _data slot first and then
 * calls the slot of the same name once per table row. Windows must be on screen before keys are
 * sent, so the tests wait for them.
 */
#include "widgets/ListBoxes.h"

#include <QImage>
#include <QListWidget>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>

// Lets addColumn and QFETCH carry the enum, as they pass values by meta type.
Q_DECLARE_METATYPE(QAbstractItemView::SelectionMode)

class TestListBoxes : public QObject
{
    Q_OBJECT

private slots:
    void firstKeySelects_data();
    void firstKeySelects();
    void selectionThereIsMovedNotReplaced();
    void fixedRowsKeys_data();
    void fixedRowsKeys();
    void fixedRowsFollowChanges();
    void fixedRowsDrawTheirText();
};

namespace {

// A shown list with the focus, as Qt leaves it: the first row current, none selected.
std::unique_ptr<QListWidget> focusedList(int rows, QAbstractItemView::SelectionMode mode)
{
    auto list = std::make_unique<QListWidget>();
    list->setSelectionMode(mode);
    for (int row = 0; row < rows; ++row)
        list->addItem(QStringLiteral("team%1").arg(row));
    selectCurrentOnNavigation(list.get());
    list->show();
    list->activateWindow();
    // QVERIFY returns without a value, so it cannot be used here; null tells the caller, which
    // verifies the pointer.
    if (!QTest::qWaitForWindowActive(list.get()))
        return nullptr;
    list->setFocus(Qt::TabFocusReason);
    return list;
}

// Walks the rows from the top, so the result is ascending and can be compared with a literal list.
QList<int> selectedRows(const QListWidget &list)
{
    QList<int> rows;
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->isSelected())
            rows.append(row);
    }
    return rows;
}

constexpr int rowHeight = 13;
constexpr int shownRows = 10;

QStringList numbered(int count)
{
    QStringList rows;
    for (int n = 0; n < count; ++n)
        rows.append(QStringLiteral("team%1").arg(n));
    return rows;
}

// A shown list of fixed rows, ten of them in view.
struct ShownFixedRows
{
    explicit ShownFixedRows(int rows)
        : model(numbered(rows))
    {
        // A frame would take pixels from the viewport, and the 130 pixel height would no longer
        // hold ten whole rows.
        list.setFrameShape(QFrame::NoFrame);
        list.setModel(&model);
        list.resize(200, shownRows * rowHeight);
        list.show();
    }

    // Gives -1 when no row lies there, since an invalid index has that row.
    int firstShownRow() const { return list.indexAt(QPoint(1, 1)).row(); }

    // Declared before list, so it is built first and destroyed after the view that points at it.
    QStringListModel model;
    FixedRowList list{rowHeight};
};

// How far right a row's text reaches: its last column not the colour of the row's right end.
int inkRight(const QImage &image, int row)
{
    // Stays -1 when every line of the row is a single colour.
    int right = -1;
    for (int y = row * rowHeight; y < (row + 1) * rowHeight; ++y) {
        // Taken anew for each line of pixels; text reaching the last column would be mistaken for
        // background.
        const QRgb background = image.pixel(image.width() - 1, y);
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background)
                right = qMax(right, x);
        }
    }
    return right;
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
    // A named value of the exact column type, like the int casts on the keys: QTestData checks the
    // type of what is streamed in.
    const Qt::KeyboardModifiers none;
    // With one row these keys cannot move the current row off 0, so the selection cannot come from
    // a move.
    QTest::newRow("one row, Home") << single << 1 << int(Qt::Key_Home) << none << QList<int>{0};
    QTest::newRow("one row, End") << single << 1 << int(Qt::Key_End) << none << QList<int>{0};
    QTest::newRow("one row, Up") << single << 1 << int(Qt::Key_Up) << none << QList<int>{0};
    QTest::newRow("one row, Page Down") << single << 1 << int(Qt::Key_PageDown) << none << QList<int>{0};
    QTest::newRow("three rows, Home") << single << 3 << int(Qt::Key_Home) << none << QList<int>{0};
    // Counts from the current row 0, so the first press gives row 1 and not row 0.
    QTest::newRow("three rows, Down moves on") << single << 3 << int(Qt::Key_Down) << none << QList<int>{1};
    QTest::newRow("three rows, End") << single << 3 << int(Qt::Key_End) << none << QList<int>{2};
    QTest::newRow("extended, Home") << extended << 3 << int(Qt::Key_Home) << none << QList<int>{0};
    QTest::newRow("extended, Shift+End extends from the first row")
        << extended << 3 << int(Qt::Key_End) << Qt::KeyboardModifiers(Qt::ShiftModifier) << QList<int>{0, 1, 2};
    QTest::newRow("extended, Ctrl+Home moves without selecting")
        << extended << 3 << int(Qt::Key_Home) << Qt::KeyboardModifiers(Qt::ControlModifier) << QList<int>{};
    // The items start with "team", so the view's own search by typed letter finds nothing for X
    // either.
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
    // Without this a row selected beforehand could pass for the key's work.
    QVERIFY(list->selectedItems().isEmpty());
    QTest::keyClick(list.get(), Qt::Key(key), modifiers);
    QCOMPARE(selectedRows(*list), selected);
}

void TestListBoxes::selectionThereIsMovedNotReplaced()
{
    const std::unique_ptr<QListWidget> list = focusedList(3, QAbstractItemView::SingleSelection);
    QVERIFY(list);
    // In single selection this also selects row 2, so the key meets an existing selection.
    list->setCurrentRow(2);
    QTest::keyClick(list.get(), Qt::Key_Home);
    QCOMPARE(selectedRows(*list), QList<int>{0});
}

void TestListBoxes::fixedRowsKeys_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("firstShown");

    QTest::newRow("Down") << 0 << int(Qt::Key_Down) << 1 << 0;
    QTest::newRow("Up on the first row") << 0 << int(Qt::Key_Up) << 0 << 0;
    // 0 + 10 is row 10, and with ten rows in view it is at the bottom when row 1 is on top.
    QTest::newRow("Page Down, to the bottom of the view") << 0 << int(Qt::Key_PageDown) << 10 << 1;
    // 5 - 10 falls below zero and stops at row 0.
    QTest::newRow("Page Up near the top") << 5 << int(Qt::Key_PageUp) << 0 << 0;
    // The last of 1000 rows is 999, and the top one is then 1000 - 10 = 990.
    QTest::newRow("End") << 0 << int(Qt::Key_End) << 999 << 990;
    QTest::newRow("Down on the last row") << 999 << int(Qt::Key_Down) << 999 << 990;
    QTest::newRow("Home") << 500 << int(Qt::Key_Home) << 0 << 0;
    QTest::newRow("Right stays") << 5 << int(Qt::Key_Right) << 5 << 0;
}

void TestListBoxes::fixedRowsKeys()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    QFETCH(int, firstShown);

    ShownFixedRows shown(1000);
    QVERIFY(QTest::qWaitForWindowExposed(&shown.list));
    // Also scrolls the row into view, so a start at 999 already has 990 on top before the key.
    shown.list.setCurrentIndex(shown.model.index(from));
    QTest::keyClick(&shown.list, Qt::Key(key));
    QCOMPARE(shown.list.currentIndex().row(), to);
    QCOMPARE(shown.firstShownRow(), firstShown);
}

// The scroll range and the rows under the mouse follow rows added and removed.
void TestListBoxes::fixedRowsFollowChanges()
{
    ShownFixedRows shown(100);
    QVERIFY(QTest::qWaitForWindowExposed(&shown.list));
    QScrollBar *scroll = shown.list.verticalScrollBar();
    // The bar counts rows, not pixels: 100 - 10 in view.
    QCOMPARE(scroll->maximum(), 90);
    shown.model.insertRows(0, 5);
    QCOMPARE(scroll->maximum(), 95);
    scroll->setValue(scroll->maximum());
    // The top pixel line of the tenth row in view, y = 9 * 13 = 117.
    const QPoint lastShown(1, (shownRows - 1) * rowHeight);
    // Scrolled to 95, the tenth row in view is 95 + 9 = 104.
    QCOMPARE(shown.list.indexAt(lastShown).row(), 104);
    QCOMPARE(shown.list.visualRect(shown.model.index(104)),
             QRect(0, lastShown.y(), shown.list.viewport()->width(), rowHeight));
    // Removed from the end: the view keeps showing the last row at the bottom.
    shown.model.removeRows(95, 10);
    // 95 rows remain, so the old position 95 must drop to 85, which puts row 94 at the bottom.
    QCOMPARE(scroll->maximum(), 85);
    QCOMPARE(shown.list.indexAt(lastShown).row(), 94);
    shown.model.setStringList(numbered(3));
    QCOMPARE(scroll->maximum(), 0);
    QCOMPARE(shown.list.indexAt(QPoint(1, 2 * rowHeight)).row(), 2);
    // Three rows cover y 0 to 38, so y = 39 is the first line below them.
    QVERIFY(!shown.list.indexAt(QPoint(1, 3 * rowHeight)).isValid());
}

// A row shows its name as plain text, and its text and font as they are now, not as first drawn.
void TestListBoxes::fixedRowsDrawTheirText()
{
    ShownFixedRows shown(0);
    // The first row, current, may carry the focus frame across the row.
    shown.model.setStringList({QStringLiteral("first"), QStringLiteral("<b>W</b>"), QStringLiteral("W")});
    QVERIFY(QTest::qWaitForWindowExposed(&shown.list));
    // Each call paints the viewport afresh, so the image shows the state at that moment.
    const auto shownImage = [&] { return shown.list.viewport()->grab().toImage(); };
    const QImage first = shownImage();
    const int oneLetter = inkRight(first, 2);
    // Were nothing drawn, -1 would let the two comparisons that follow pass.
    QVERIFY(oneLetter > 0);
    // Markup shown as the characters it is made of.
    QVERIFY(inkRight(first, 1) > 3 * oneLetter);

    shown.model.setData(shown.model.index(2), QStringLiteral("WWW"));
    QVERIFY(inkRight(shownImage(), 2) > 2 * oneLetter);

    shown.model.setData(shown.model.index(2), QStringLiteral("W"));
    QFont larger = shown.list.font();
    larger.setPixelSize(rowHeight - 2);
    // Measured after the text is back to one letter and before the font changes, so only the font
    // can make the difference.
    const int before = inkRight(shownImage(), 2);
    shown.list.setFont(larger);
    QVERIFY(inkRight(shownImage(), 2) != before);
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here as well.
QTEST_MAIN(TestListBoxes)
#include "tst_widgets_listboxes.moc"

#include "GrowingWindow.h"

#include <QBackingStore>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

class TestGrowingWindow : public QObject
{
    Q_OBJECT

private slots:
    void keepsWhatIsShown();
    void keepsAChangeNotYetPainted();
    void otherChangesRepaintWhole_data();
    void otherChangesRepaintWhole();
};

namespace {

constexpr int cellWidth = 120;
constexpr int cellHeight = 60;

// A cell of real controls, counting the paint events it and its controls get.
class Cell : public QWidget
{
public:
    Cell(int n, QWidget *parent)
        : QWidget(parent)
        , box(new QCheckBox(QStringLiteral("Ability %1").arg(n), this))
        , edit(new QLineEdit(QStringLiteral("Edit %1").arg(n), this))
    {
        setGeometry(n * cellWidth, 0, cellWidth, cellHeight);
        box->setGeometry(4, 4, 112, 20);
        box->setChecked(n % 2 == 0);
        edit->setGeometry(4, 30, 112, 22);
        for (QWidget *part : {static_cast<QWidget *>(this), static_cast<QWidget *>(box), static_cast<QWidget *>(edit)})
            part->installEventFilter(this);
    }

    QCheckBox *box;
    QLineEdit *edit;
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A shown window of cells side by side with a strip below, as a team window
// holds its panels above its list.
class Strip : public QWidget
{
public:
    explicit Strip(int cells)
    {
        for (int n = 0; n < cells; ++n)
            add();
        resize(cells * cellWidth, cellHeight + 20);
        // Away from the pointer, whose hover repaints a control at any time.
        move(200, 200);
        show();
    }

    Cell *add()
    {
        auto *cell = new Cell(int(this->cells.size()), this);
        cell->show();
        this->cells.append(cell);
        return cell;
    }

    QRect cellsArea(int count) const { return QRect(0, 0, count * cellWidth, cellHeight); }

    int paintsOfCells(int count) const
    {
        int paints = 0;
        for (int n = 0; n < count; ++n)
            paints += cells.at(n)->paints;
        return paints;
    }

    void forgetPaints()
    {
        for (Cell *cell : std::as_const(cells))
            cell->paints = 0;
    }

    QList<Cell *> cells;
};

// What the window shows, against what its widgets paint when asked afresh.
void compareWithFreshPaint(Strip &strip)
{
    const auto *device = strip.backingStore()->paintDevice();
    QVERIFY(device && device->devType() == QInternal::Image);
    const QImage shown = static_cast<const QImage *>(device)->convertToFormat(QImage::Format_RGB32);
    const QImage fresh = strip.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), fresh.size());
    QVERIFY2(shown == fresh, "the window shows pixels its widgets would not paint");
}

} // namespace

// One cell more: the cells shown before are not painted again, and the
// window shows exactly what a full repaint would.
void TestGrowingWindow::keepsWhatIsShown()
{
    Strip strip(6);
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    QCoreApplication::processEvents();
    strip.forgetPaints();

    strip.add();
    growWindow(&strip, QSize(7 * cellWidth, strip.height()), &strip, strip.cellsArea(6));
    QCoreApplication::processEvents();

    QCOMPARE(strip.size(), QSize(7 * cellWidth, cellHeight + 20));
    QCOMPARE(strip.paintsOfCells(6), 0);
    QVERIFY(strip.cells.last()->paints > 0);
    compareWithFreshPaint(strip);
}

// A control changed just before the growth, its repaint still pending, is
// kept as changed, not as it was last painted.
void TestGrowingWindow::keepsAChangeNotYetPainted()
{
    Strip strip(4);
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    QCoreApplication::processEvents();

    strip.cells.at(1)->box->setChecked(!strip.cells.at(1)->box->isChecked());
    strip.cells.at(2)->edit->setText(QStringLiteral("typed just now"));
    strip.add();
    growWindow(&strip, QSize(5 * cellWidth, strip.height()), &strip, strip.cellsArea(4));
    QCoreApplication::processEvents();

    compareWithFreshPaint(strip);
}

// Growing taller, shrinking, or a window not on screen: a plain resize, and
// the window shows what its widgets paint.
void TestGrowingWindow::otherChangesRepaintWhole_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("taller") << QSize(5 * cellWidth, cellHeight + 60) << false;
    QTest::newRow("narrower") << QSize(3 * cellWidth, cellHeight + 20) << false;
    QTest::newRow("hidden") << QSize(5 * cellWidth, cellHeight + 20) << true;
}

void TestGrowingWindow::otherChangesRepaintWhole()
{
    QFETCH(QSize, size);
    QFETCH(bool, hidden);
    Strip strip(4);
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    QCoreApplication::processEvents();
    if (hidden)
        strip.hide();
    strip.add();

    growWindow(&strip, size, &strip, strip.cellsArea(4));
    QCOMPARE(strip.size(), size);
    if (hidden)
        strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    QCoreApplication::processEvents();

    compareWithFreshPaint(strip);
}

QTEST_MAIN(TestGrowingWindow)
#include "tst_platform_growingwindow.moc"

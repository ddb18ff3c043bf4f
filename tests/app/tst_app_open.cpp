#include "Dialogs.h"
#include "TeamListModel.h"
#include "TeamUnit.h"
#include "TestFolder.h"
#include "Unit1.h"
#include "Unit3.h"

#include <QApplication>
#include <QDir>
#include <QListView>
#include <QMenu>
#include <QScreen>
#include <QTest>

#include <optional>

namespace {

QByteArray layoutOfSize(int width, int height)
{
    return crlfLines({QByteArray::number(width) + ' ' + QByteArray::number(height), "checkbox", "4", "20", "90", "17",
                      "Fast"});
}

const QByteArray smallLayout = layoutOfSize(100, 80);
const QPoint designPosition(437, 115);

QSize screenSize() { return QGuiApplication::primaryScreen()->geometry().size(); }

QList<QAction *> entriesOf(const QMenu *menu)
{
    QList<QAction *> entries;
    for (QAction *action : menu->actions()) {
        if (action->data().toInt() == TeamWindowGroup)
            entries.append(action);
    }
    return entries;
}

// The program's folder with a layout, team files for the rows, and the main window shown.
struct Program
{
    explicit Program(const QByteArray &layout = smallLayout)
    {
        folder.write(QStringLiteral("edit.dat"), layout);
        folder.write(QStringLiteral("teams.lst"), "alpha\r\nbravo\r\ncharlie\r\ndelta\r\n");
        for (const char *team : {"alpha.rob", "bravo.rob", "charlie.rob", "delta.rob"})
            folder.write(QString::fromLatin1(team), "#rup\r\n");
        form.emplace(folder.path());
        form->show();
    }

    void select(int row)
    {
        form->Teams->selectionModel()->select(form->TeamRows->index(row), QItemSelectionModel::ClearAndSelect);
    }

    TTeamForm *openRow(int row)
    {
        select(row);
        const QList<TTeamForm *> before = TForm1::teamWindows();
        form->Open1->trigger();
        for (TTeamForm *window : TForm1::teamWindows()) {
            if (!before.contains(window))
                return window;
        }
        return nullptr;
    }

    // Where the cascade starts: 10 pixels right of the main window's outer right edge.
    int firstLeft() const { return form->x() + form->frameGeometry().width() + 10; }

    TestFolder folder;
    ScriptedDialogs dialogs;
    std::optional<TForm1> form;
};

} // namespace

class TestOpen : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void opensSelectedRow_data();
    void opensSelectedRow();
    void nothingSelected();
    void missingFileRemovesRow();
    void emptyRowOpensNothing();
    void brokenLayout_data();
    void brokenLayout();
    void sameTeamTwice();
    void cascade_data();
    void cascade();
    void placement_data();
    void placement();
    void tooWideKeepsDesignLeft();
};

void TestOpen::cleanup()
{
    for (TTeamForm *window : TForm1::teamWindows())
        delete window;
}

void TestOpen::opensSelectedRow_data()
{
    QTest::addColumn<bool>("doubleClick");

    QTest::newRow("Open") << false;
    QTest::newRow("double-click") << true;
}

void TestOpen::opensSelectedRow()
{
    QFETCH(bool, doubleClick);
    Program program;
    // Open makes the program's folder the working directory itself.
    QDir::setCurrent(QDir::tempPath());

    if (doubleClick) {
        const QRect row = program.form->Teams->visualRect(program.form->TeamRows->index(1));
        // The first click of a double-click selects the row.
        QTest::mouseClick(program.form->Teams->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(program.form->Teams->viewport(), Qt::LeftButton, {}, row.center());
    } else {
        program.select(1);
        program.form->Open1->trigger();
    }

    const QList<TTeamForm *> windows = TForm1::teamWindows();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows[0]->windowTitle(), QStringLiteral("Viewing: bravo"));
    QCOMPARE(windows[0]->TeamRecords[0]->FileName, QStringLiteral("bravo.rob"));
    QCOMPARE(windows[0]->frameGeometry().topLeft(), QPoint(program.firstLeft(), 10));
    QCOMPARE(program.dialogs.shown.size(), 0);
}

void TestOpen::nothingSelected()
{
    Program program;

    program.form->Open1->trigger();
    // A double-click below the last row selects nothing.
    const QPoint below(5, program.form->Teams->viewport()->height() - 5);
    QTest::mouseClick(program.form->Teams->viewport(), Qt::LeftButton, {}, below);
    QTest::mouseDClick(program.form->Teams->viewport(), Qt::LeftButton, {}, below);

    QCOMPARE(program.form->SelectedTeamIndex(), -1);
    QCOMPARE(TForm1::teamWindows().size(), 0);
    QCOMPARE(program.form->TeamRows->rows().size(), 4);
    QCOMPARE(program.dialogs.shown.size(), 0);
}

void TestOpen::missingFileRemovesRow()
{
    Program program;
    QVERIFY(QFile::remove(program.folder.filePath(QStringLiteral("bravo.rob"))));

    QCOMPARE(program.openRow(1), nullptr);

    QCOMPARE(program.form->TeamRows->rows(), (QStringList{"alpha", "charlie", "delta"}));
    QCOMPARE(program.dialogs.shown.size(), 0);
    QCOMPARE(entriesOf(program.form->Window1).size(), 0);
}

void TestOpen::emptyRowOpensNothing()
{
    Program program;
    program.form->TeamRows->addRow(QString());
    program.folder.write(QStringLiteral(".rob"), "#rup\r\n");

    QCOMPARE(program.openRow(0), nullptr);

    QCOMPARE(program.form->TeamRows->rows(), (QStringList{"", "alpha", "bravo", "charlie", "delta"}));
    QCOMPARE(program.dialogs.shown.size(), 0);
}

void TestOpen::brokenLayout_data()
{
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing") << QByteArray() << "File not found";
    QTest::newRow("bad number") << crlfLines({"100 80", "checkbox", "4", "x"}) << "'x' is not a valid integer value";
    QTest::newRow("bad size") << crlfLines({"wide"}) << "Invalid numeric input";
}

void TestOpen::brokenLayout()
{
    QFETCH(QByteArray, layout);
    QFETCH(QString, message);
    Program program;
    if (layout.isEmpty())
        QVERIFY(QFile::remove(program.folder.filePath(QStringLiteral("edit.dat"))));
    else
        program.folder.write(QStringLiteral("edit.dat"), layout);

    QCOMPARE(program.openRow(0), nullptr);

    QCOMPARE(program.dialogs.messages(), QStringList{message});
    QCOMPARE(entriesOf(program.form->Window1).size(), 0);
    QCOMPARE(program.form->TeamRows->rows().size(), 4);
}

void TestOpen::sameTeamTwice()
{
    Program program;

    TTeamForm *first = program.openRow(0);
    TTeamForm *second = program.openRow(0);

    QVERIFY(first && second && first != second);
    QCOMPARE(entriesOf(program.form->Window1),
             (QList<QAction *>{first->WindowEntry, second->WindowEntry}));
    QCOMPARE(second->TeamRecords[0]->FileName, QStringLiteral("alpha.rob"));
}

void TestOpen::cascade_data()
{
    QTest::addColumn<QStringList>("earlier");
    QTest::addColumn<int>("counted");

    QTest::newRow("first window") << QStringList() << 0;
    QTest::newRow("three visible") << QStringList{"shown", "shown", "shown"} << 3;
    QTest::newRow("a minimised one counts") << QStringList{"shown", "minimised", "shown"} << 3;
    QTest::newRow("a closed one does not") << QStringList{"shown", "closed", "shown"} << 2;
    QTest::newRow("all closed") << QStringList{"closed", "closed", "closed"} << 0;
}

void TestOpen::cascade()
{
    QFETCH(QStringList, earlier);
    QFETCH(int, counted);
    Program program;
    for (int k = 0; k < earlier.size(); ++k) {
        TTeamForm *window = program.openRow(k);
        if (earlier[k] == QLatin1String("minimised"))
            window->showMinimized();
        else if (earlier[k] == QLatin1String("closed"))
            QVERIFY(window->close());
    }

    TTeamForm *window = program.openRow(3);

    QVERIFY(window);
    QCOMPARE(program.form->NextLeft, program.firstLeft() + 20 * counted);
    QCOMPARE(program.form->NextTop, 10 + 20 * counted);
    QCOMPARE(window->frameGeometry().topLeft(), QPoint(program.form->NextLeft, program.form->NextTop));
}

void TestOpen::placement_data()
{
    QTest::addColumn<int>("roomRight");
    QTest::addColumn<int>("roomBelow");
    QTest::addColumn<bool>("movesLeft");
    QTest::addColumn<bool>("movesTop");

    QTest::newRow("fits with a pixel to spare") << 1 << 1 << true << true;
    QTest::newRow("exactly as wide as the room") << 0 << 1 << false << true;
    QTest::newRow("exactly as tall as the room") << 1 << 0 << true << false;
    QTest::newRow("too big both ways") << -5 << -5 << false << false;
}

void TestOpen::placement()
{
    QFETCH(int, roomRight);
    QFETCH(int, roomBelow);
    QFETCH(bool, movesLeft);
    QFETCH(bool, movesTop);
    Program program;
    TTeamForm *window = TTeamForm::create(program.folder.path(), QStringLiteral("alpha.rob"), program.form->Window1);
    QCOMPARE(window->frameGeometry().topLeft(), designPosition);
    const QSize screen = screenSize();
    const QSize frame = window->frameGeometry().size();
    program.form->NextLeft = screen.width() - frame.width() - roomRight;
    program.form->NextTop = screen.height() - frame.height() - roomBelow;

    program.form->PlaceTeamWindow(window);

    QCOMPARE(window->frameGeometry().topLeft(),
             QPoint(movesLeft ? program.form->NextLeft : designPosition.x(),
                    movesTop ? program.form->NextTop : designPosition.y()));
    QCOMPARE(window->frameGeometry().size(), frame);
}

void TestOpen::tooWideKeepsDesignLeft()
{
    Program program(layoutOfSize(screenSize().width(), 80));
    program.openRow(0);
    program.openRow(1);

    TTeamForm *window = program.openRow(2);

    QVERIFY(window);
    QCOMPARE(program.form->NextTop, 50);
    QCOMPARE(window->frameGeometry().topLeft(), QPoint(designPosition.x(), 50));
}

QTEST_MAIN(TestOpen)
#include "tst_app_open.moc"

/*
 * Checks with key presses alone that Home selects the first row, once in the main window's list
 * and once in a team window's name list. Each test writes the list and team files, starts the
 * program, gives the list the focus as Tab would and only then sends the keys. The files must come
 * first, because the start reads them.
 */
#include "app/MainWindow.h"
#include "teamwindow/TeamWindow.h"
#include "tests/support/Program.h"

#include <QAbstractItemView>
#include <QListWidget>
#include <QTest>

// The keyboard alone reaches the first team: Home in a list that has just
// taken the focus selects its first row.
class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void homeThenOpenInTheMainList();
    void homeInAnAllianceList();
};

namespace {

// Waits for the window before asking for the focus, since hasFocus() is true only inside the
// active window. A window that does not become active in time gives false, which the callers'
// QVERIFY turns into a failure.
bool focusIn(QAbstractItemView *view)
{
    view->window()->activateWindow();
    if (!QTest::qWaitForWindowActive(view->window()))
        return false;
    view->setFocus(Qt::TabFocusReason);
    return view->hasFocus();
}

void writeTeams(Program &program, const QByteArray &list)
{
    program.addShipped(QStringLiteral("edit.dat"));
    program.write(QStringLiteral("teams.lst"), list);
    program.write(QStringLiteral("alpha.rob"), "#rup\r\n<**********>\r\n");
    program.write(QStringLiteral("bravo.rob"), "#rup\r\n<**********>\r\n");
}

} // namespace

void TestKeyboard::homeThenOpenInTheMainList()
{
    Program program;
    writeTeams(program, "alpha\r\n");
    MainWindow &window = program.start();
    QAbstractItemView *teams = teamViewOf(window);
    QVERIFY(focusIn(teams));
    QTest::keyClick(teams, Qt::Key_Home);
    QTest::keyClick(teams, Qt::Key_F3);
    QCOMPARE(window.teamWindows().size(), 1);
    QCOMPARE(window.teamWindows().constFirst()->entryName(), QStringLiteral("alpha"));
}

void TestKeyboard::homeInAnAllianceList()
{
    Program program;
    writeTeams(program, "alpha\r\nbravo\r\n");
    program.start();
    TeamWindow *team = program.open(QStringLiteral("alpha"));
    QVERIFY(team);
    team->addTeam(QStringLiteral("bravo"));
    QListWidget *names = teamNamesOf(*team);
    QVERIFY(focusIn(names));
    // The focus alone must select nothing, or the checks after Home would pass without the key
    // having done anything.
    QVERIFY(names->selectedItems().isEmpty());
    QTest::keyClick(names, Qt::Key_Home);
    QCOMPARE(names->selectedItems().size(), 1);
    QCOMPARE(names->selectedItems().constFirst()->text(), QStringLiteral("alpha"));
}

QTEST_MAIN(TestKeyboard)
#include "tst_app_keyboard.moc"

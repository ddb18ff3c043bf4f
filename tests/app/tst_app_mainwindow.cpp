#include "Dialogs.h"
#include "TeamListModel.h"
#include "TestFolder.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString listName = QStringLiteral("teams.lst");
const QString backupName = QStringLiteral("teams.bak");
// Stands for a file that is not there, so a table can say so.
const QByteArray absent = "<no file>";

QByteArray contents(const TestFolder &folder, const QString &name)
{
    return QFileInfo(folder.filePath(name)).isFile() ? folder.read(name) : absent;
}

void writeUnlessAbsent(const TestFolder &folder, const QString &name, const QByteArray &bytes)
{
    if (bytes != absent)
        folder.write(name, bytes);
}

QStringList viewRows(const TForm1 &form)
{
    QStringList rows;
    const QAbstractItemModel *model = form.Teams->model();
    for (int i = 0; i < model->rowCount(); ++i)
        rows.append(model->index(i, 0).data().toString());
    return rows;
}

// A menu as its captions, "-" for a separator line, with the shortcuts beside.
QStringList captions(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

QStringList shortcuts(const QMenu *menu)
{
    QStringList keys;
    for (const QAction *action : menu->actions())
        keys.append(action->shortcut().toString());
    return keys;
}

void selectRow(TForm1 &form, int row)
{
    form.Teams->selectionModel()->select(form.Teams->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void startStates_data();
    void startStates();
    void failedWriteKeepsBackup_data();
    void failedWriteKeepsBackup();
    void unreadableListReported_data();
    void unreadableListReported();
    void placedTopLeft();
    void menus_data();
    void menus();
    void shortcutsRunCommands_data();
    void shortcutsRunCommands();
    void teamListBehaviour();
    void aboutNotModal();
    void aboutTexts();
    void failingCommandGoesOn_data();
    void failingCommandGoesOn();
    void loadTextCancelled();
    void loadTextAddsRows();
    void loadTextListsUnsafeNames();
};

void TestMainWindow::cleanup()
{
    for (TTeamForm *window : TForm1::teamWindows())
        delete window;
}

void TestMainWindow::startStates_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QByteArray>("backup");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QByteArray>("backupWhileRunning");
    QTest::addColumn<QByteArray>("listAfterExit");

    QTest::newRow("neither file") << absent << absent << QStringList() << absent << QByteArray("");
    QTest::newRow("only backup") << absent << QByteArray("bravo\r\nalpha\r\n") << QStringList{"alpha", "bravo"}
                                 << QByteArray("bravo\r\nalpha\r\n") << QByteArray("alpha\r\nbravo\r\n");
    QTest::newRow("both files") << QByteArray("charlie\r\n") << QByteArray("old\r\n") << QStringList{"charlie"}
                                << QByteArray("charlie\r\n") << QByteArray("charlie\r\n");
    QTest::newRow("empty list file") << QByteArray("") << absent << QStringList() << QByteArray("")
                                     << QByteArray("");
    QTest::newRow("unsorted, LF, empty line") << QByteArray("delta\nAlpha\n\nbravo\n") << absent
                                              << QStringList{"", "Alpha", "bravo", "delta"}
                                              << QByteArray("delta\nAlpha\n\nbravo\n")
                                              << QByteArray("\r\nAlpha\r\nbravo\r\ndelta\r\n");
    QTest::newRow("CR ends, no last end") << QByteArray("b\ra\rc") << absent << QStringList{"a", "b", "c"}
                                          << QByteArray("b\ra\rc") << QByteArray("a\r\nb\r\nc\r\n");
    QTest::newRow("duplicates kept") << QByteArray("alpha\r\nbravo\r\nALPHA\r\n") << absent
                                     << QStringList{"alpha", "ALPHA", "bravo"}
                                     << QByteArray("alpha\r\nbravo\r\nALPHA\r\n")
                                     << QByteArray("alpha\r\nALPHA\r\nbravo\r\n");
}

void TestMainWindow::startStates()
{
    QFETCH(QByteArray, list);
    QFETCH(QByteArray, backup);
    QFETCH(QStringList, rows);
    QFETCH(QByteArray, backupWhileRunning);
    QFETCH(QByteArray, listAfterExit);
    TestFolder folder;
    writeUnlessAbsent(folder, listName, list);
    writeUnlessAbsent(folder, backupName, backup);
    ScriptedDialogs dialogs;

    TForm1 form(folder.path());
    QSignalSpy closed(&form, &TForm1::closed);

    QCOMPARE(viewRows(form), rows);
    QCOMPARE(contents(folder, listName), absent);
    QCOMPARE(contents(folder, backupName), backupWhileRunning);

    form.show();
    QVERIFY(form.close());

    QCOMPARE(contents(folder, listName), listAfterExit);
    // The backup of this run stays beside the new list.
    QCOMPARE(contents(folder, backupName), backupWhileRunning);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(dialogs.shown.size(), 0);
}

void TestMainWindow::failedWriteKeepsBackup_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("ends");

    QTest::newRow("end all the same") << Answer::Yes << true;
    QTest::newRow("keep running") << Answer::No << false;
}

void TestMainWindow::failedWriteKeepsBackup()
{
    QFETCH(Answer, answer);
    QFETCH(bool, ends);
    TestFolder folder;
    folder.write(listName, "alpha\r\n");
    ScriptedDialogs dialogs;
    TForm1 form(folder.path());
    QSignalSpy closed(&form, &TForm1::closed);
    // A folder in the list's place cannot be replaced by the file.
    QVERIFY(QDir(folder.path()).mkdir(listName));
    dialogs.answerQuestion(answer);

    form.show();
    form.Exit1->trigger();

    QCOMPARE(dialogs.messages(), QStringList{"Cannot create file teams.lst"});
    QCOMPARE(dialogs.shown.constLast().kind, ScriptedDialogs::Kind::Question);
    QCOMPARE(contents(folder, backupName), QByteArray("alpha\r\n"));
    QVERIFY(QFileInfo(folder.filePath(listName)).isDir());
    QCOMPARE(form.isVisible(), !ends);
    QCOMPARE(closed.count(), ends ? 1 : 0);
    if (ends)
        return;

    // Kept running, the list is saved once the way is clear.
    QVERIFY(QDir(folder.path()).rmdir(listName));
    form.Exit1->trigger();
    QCOMPARE(contents(folder, listName), QByteArray("alpha\r\n"));
    QCOMPARE(closed.count(), 1);
}

void TestMainWindow::unreadableListReported_data()
{
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("message");

    // The backup cannot be renamed onto a folder, and a folder cannot be read.
    QTest::newRow("list is a folder") << "." << "Cannot open file teams.lst";
    QTest::newRow("program folder gone") << "gone" << "File not found";
}

void TestMainWindow::unreadableListReported()
{
    QFETCH(QString, programFolder);
    QFETCH(QString, message);
    TestFolder folder;
    folder.write(backupName, "alpha\r\n");
    QVERIFY(QDir(folder.path()).mkdir(listName));
    ScriptedDialogs dialogs;

    TForm1 form(QDir(folder.path()).filePath(programFolder));

    QCOMPARE(dialogs.messages(), QStringList{message});
    QCOMPARE(viewRows(form), QStringList());
    QCOMPARE(contents(folder, backupName), QByteArray("alpha\r\n"));
    form.show();
    QVERIFY(form.isVisible());
}

void TestMainWindow::placedTopLeft()
{
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm1 form(folder.path());

    form.show();

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The height is the outer one, frame included; the width is the design client width.
    QCOMPARE(form.frameGeometry().topLeft(), QPoint(0, 0));
    QCOMPARE(form.frameGeometry().height(), screen.height() - 50);
    QCOMPARE(form.width(), 208);
    QCOMPARE(form.NextLeft, form.frameGeometry().width() + 10);
    QCOMPARE(form.NextTop, 10);
    QCOMPARE(form.windowTitle(), QStringLiteral("Dudozive"));
    // A fixed border: neither resizing nor a maximise button.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
}

void TestMainWindow::menus_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("keys");

    QTest::newRow("File") << 0 << "&File"
                          << QStringList{"&Add File", "&New Team", "&Open", "&Load Text", "&Rename", "&Delete", "E&xit"}
                          << QStringList{"F10", "F9", "F3", "F8", "F6", "F7", "F4"};
    QTest::newRow("Window") << 1 << "&Window" << QStringList{"&Show All", "-"} << QStringList{"F12", ""};
    QTest::newRow("Help") << 2 << "&Help" << QStringList{"&Index", "&About"} << QStringList{"", ""};
}

void TestMainWindow::menus()
{
    QFETCH(int, position);
    QFETCH(QString, title);
    QFETCH(QStringList, items);
    QFETCH(QStringList, keys);
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm1 form(folder.path());

    const QList<QAction *> bar = form.menuBar()->actions();
    QCOMPARE(bar.size(), 3);
    QMenu *menu = bar[position]->menu();
    QVERIFY(menu);
    QCOMPARE(menu->title(), title);
    QCOMPARE(captions(menu), items);
    QCOMPARE(shortcuts(menu), keys);

    const QList<QMenu *> fields{form.File1, form.Window1, form.Help1};
    QCOMPARE(fields[position], menu);
    QCOMPARE(form.File1->actions(), (QList<QAction *>{form.AddFile1, form.NewTeam1, form.Open1, form.LoadText1,
                                                      form.Rename1, form.Delete1, form.Exit1}));
    QCOMPARE(form.Window1->actions().constFirst(), form.ShowAll1);
    QCOMPARE(form.Help1->actions(), (QList<QAction *>{form.Index1, form.About1}));
}

void TestMainWindow::shortcutsRunCommands_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("command");

    QTest::newRow("F10") << int(Qt::Key_F10) << "&Add File";
    QTest::newRow("F9") << int(Qt::Key_F9) << "&New Team";
    QTest::newRow("F3") << int(Qt::Key_F3) << "&Open";
    QTest::newRow("F8") << int(Qt::Key_F8) << "&Load Text";
    QTest::newRow("F6") << int(Qt::Key_F6) << "&Rename";
    QTest::newRow("F7") << int(Qt::Key_F7) << "&Delete";
    QTest::newRow("F4") << int(Qt::Key_F4) << "E&xit";
    QTest::newRow("F12") << int(Qt::Key_F12) << "&Show All";
}

void TestMainWindow::shortcutsRunCommands()
{
    QFETCH(int, key);
    QFETCH(QString, command);
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm1 form(folder.path());
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QStringList triggered;
    for (QMenu *menu : {form.File1, form.Window1, form.Help1}) {
        for (QAction *action : menu->actions())
            connect(action, &QAction::triggered, this, [&triggered, action] { triggered.append(action->text()); });
    }

    QTest::keyClick(&form, Qt::Key(key));

    QCOMPARE(triggered, QStringList{command});
    // Every prompt is cancelled, so nothing but the dialog itself happens.
    QCOMPARE(dialogs.messages(), QStringList());
}

void TestMainWindow::teamListBehaviour()
{
    TestFolder folder;
    folder.write(listName, "bravo\r\nalpha\r\n");
    ScriptedDialogs dialogs;
    TForm1 form(folder.path());

    QCOMPARE(form.centralWidget(), form.Teams);
    QCOMPARE(form.Teams->selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(form.Teams->dragEnabled());
    QCOMPARE(form.Teams->dragDropMode(), QAbstractItemView::DragOnly);
    QVERIFY(!form.Teams->acceptDrops());
    QVERIFY(!form.Teams->viewport()->acceptDrops());
    QCOMPARE(form.Teams->editTriggers(), QAbstractItemView::NoEditTriggers);
    const QRect second = form.Teams->visualRect(form.TeamRows->index(1));
    QCOMPARE(second.top(), 13);
    QCOMPARE(second.height(), 13);

    selectRow(form, 0);
    selectRow(form, 1);
    QCOMPARE(form.Teams->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(form.SelectedTeamIndex(), 1);
    form.Teams->selectionModel()->clearSelection();
    QCOMPARE(form.SelectedTeamIndex(), -1);

    // A row added later still takes its sorted place.
    form.TeamRows->addRow(QStringLiteral("Able"));
    QCOMPARE(viewRows(form), (QStringList{"Able", "alpha", "bravo"}));
    QVERIFY(form.TeamRows->flags(form.TeamRows->index(0)) & Qt::ItemIsDragEnabled);
    QVERIFY(!(form.TeamRows->flags(form.TeamRows->index(0)) & Qt::ItemIsDropEnabled));
}

void TestMainWindow::aboutNotModal()
{
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm1 form(folder.path());
    TAboutBox about;
    form.setAboutBox(&about);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QVERIFY(!about.isVisible());

    form.About1->trigger();
    QVERIFY(QTest::qWaitForWindowActive(&about));
    QVERIFY(!about.isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);

    // Shown again while open, it comes to the front.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.About1->trigger();
    QVERIFY(QTest::qWaitForWindowActive(&about));

    QTest::mouseClick(about.OKButton, Qt::LeftButton);
    QVERIFY(!about.isVisible());
    QVERIFY(form.isVisible());
    QCOMPARE(dialogs.shown.size(), 0);

    form.About1->trigger();
    QVERIFY(about.isVisible());
}

void TestMainWindow::aboutTexts()
{
    TAboutBox about;

    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    QCOMPARE(about.ProductName->text(), QStringLiteral("Tavrin Videreda Zezuzud"));
    QCOMPARE(about.Version->text(), QStringLiteral("Version: 3.7.3.17"));
    QCOMPARE(about.Comments->text(), QStringLiteral("Comments"));
    QVERIFY(about.Comments->wordWrap());
    const QStringList memo = about.Memo1->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(memo.size(), 3);
    QCOMPARE(memo[0], QStringLiteral("A program for strategy and scouting.  "));
    QCOMPARE(memo[1], QStringLiteral("Use with extreme caution.  Visit our "));
    QVERIFY(memo[2].startsWith(QStringLiteral("website at ")));
    QVERIFY(memo[2].size() > QStringLiteral("website at ").size());
    QVERIFY(about.Memo1->isReadOnly());
    QCOMPARE(about.OKButton->text(), QStringLiteral("OK"));
    QVERIFY(about.OKButton->isDefault());
    QCOMPARE(about.size(), QSize(298, 213));
    QVERIFY(!about.isVisible());
}

void TestMainWindow::failingCommandGoesOn_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("message");

    QTest::newRow("load text of a missing file") << "LoadText1" << QStringList{"missing.txt"} << "File not found";
    QTest::newRow("open without a layout file") << "Open1" << QStringList() << "File not found";
    QTest::newRow("rename onto a folder") << "Rename1" << QStringList{"charlie"} << "File access denied";
}

void TestMainWindow::failingCommandGoesOn()
{
    QFETCH(QString, command);
    QFETCH(QStringList, answers);
    QFETCH(QString, message);
    TestFolder folder;
    folder.write(listName, "alpha\r\n");
    folder.write(QStringLiteral("alpha.rob"), "#rup\r\n");
    folder.write(QStringLiteral("input.txt"), "$bravo\r\n");
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("charlie.rob")));
    ScriptedDialogs dialogs;
    TForm1 form(folder.path());
    form.show();
    selectRow(form, 0);
    for (const QString &answer : answers)
        dialogs.answerInput(answer);
    const QMap<QString, QAction *> actions{
        {"LoadText1", form.LoadText1}, {"Open1", form.Open1}, {"Rename1", form.Rename1}};

    actions[command]->trigger();

    QCOMPARE(dialogs.messages(), QStringList{message});
    QVERIFY(form.isVisible());
    QCOMPARE(TForm1::teamWindows().size(), 0);
    QCOMPARE(viewRows(form), QStringList{"alpha"});

    // The next command runs as usual.
    dialogs.clear();
    dialogs.answerInput(QStringLiteral("input.txt"));
    form.LoadText1->trigger();
    QCOMPARE(dialogs.messages(), QStringList());
    QCOMPARE(viewRows(form), (QStringList{"alpha", "bravo"}));
}

void TestMainWindow::loadTextCancelled()
{
    TestFolder folder;
    folder.write(listName, "alpha\r\n");
    ScriptedDialogs dialogs;
    TForm1 form(folder.path());

    form.LoadText1->trigger();

    QCOMPARE(dialogs.unanswered, QStringList{"Load File: Enter name of text file"});
    QCOMPARE(dialogs.promptValues(), QStringList{""});
    QCOMPARE(dialogs.messages(), QStringList());
    QCOMPARE(viewRows(form), QStringList{"alpha"});
}

void TestMainWindow::loadTextAddsRows()
{
    TestFolder folder;
    folder.write(listName, "charlie\r\n");
    folder.write(QStringLiteral("bravo.rob"), "#rup\r\n");
    folder.write(QStringLiteral("input.txt"), "$delta\r\n!limbo\r\n$bravo\r\n-x\r\n$alpha.b\r\n");
    ScriptedDialogs dialogs;
    TForm1 form(folder.path());
    dialogs.answerInput(QStringLiteral("input.txt"));

    form.LoadText1->trigger();

    QCOMPARE(dialogs.messages(), QStringList());
    QCOMPARE(viewRows(form), (QStringList{"alpha", "bravo", "charlie", "delta"}));
    QCOMPARE(folder.read(QStringLiteral("delta.rob")), QByteArray("!limbo\r\n"));
    QCOMPARE(folder.read(QStringLiteral("bravo.rob")), QByteArray("#rup\r\n"));
}

void TestMainWindow::loadTextListsUnsafeNames()
{
    TestFolder folder;
    folder.write(QStringLiteral("input.txt"), "$../up\r\n#rup\r\n$ok\r\n$a\\b\r\n$C:x\r\n");
    ScriptedDialogs dialogs;
    TForm1 form(folder.path());
    dialogs.answerInput(QStringLiteral("input.txt"));

    form.LoadText1->trigger();

    QCOMPARE(dialogs.messages(),
             QStringList{"These teams were not imported, because their names would lead outside the program's "
                         "folder: ../up, a\\b, C:x"});
    QCOMPARE(viewRows(form), QStringList{"ok"});
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("../up.rob"))));
}

QTEST_MAIN(TestMainWindow)
#include "tst_app_mainwindow.moc"

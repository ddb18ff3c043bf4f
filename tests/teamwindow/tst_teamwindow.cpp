#include "Dialogs.h"
#include "Guard.h"
#include "TeamListModel.h"
#include "TeamUnit.h"
#include "TestFolder.h"
#include "Unit1.h"
#include "Unit3.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(Answer)

namespace {

// A 100 x 80 panel with one check box (keyword "rup") and a memo.
const QByteArray layout = crlfLines({"100 80", "checkbox", "4", "20", "90", "17", "Fast", "memo", "4", "40", "90", "30"});
const QSize panelSize(100, 80);
// Below the panels: a gap of 10 and the list of 57.
constexpr int belowPanels = 10 + 57;

const QByteArray unchecked = crlfLines({"<**********>"});
const QByteArray checked = crlfLines({"#rup", "<**********>"});
const QByteArray absent = "<no file>";

QByteArray contents(const TestFolder &folder, const QString &name)
{
    return QFileInfo(folder.filePath(name)).isFile() ? folder.read(name) : absent;
}

QStringList rowsOf(const QListWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows.append(list->item(i)->text());
    return rows;
}

// The Window menu's team entries, in menu order.
QList<QAction *> entriesOf(const QMenu *menu)
{
    QList<QAction *> entries;
    for (QAction *action : menu->actions()) {
        if (action->data().toInt() == TeamWindowGroup)
            entries.append(action);
    }
    return entries;
}

QStringList captionsOf(const QList<QAction *> &entries)
{
    QStringList texts;
    for (const QAction *entry : entries)
        texts.append(entry->text());
    return texts;
}

QCheckBox *boxOf(const TTeamForm *window, int panel)
{
    return window->Panels[panel]->findChild<QCheckBox *>();
}

void selectTeam(TForm1 &form, const QString &row)
{
    const int i = int(form.TeamRows->rows().indexOf(row));
    QVERIFY(i >= 0);
    form.Teams->selectionModel()->select(form.TeamRows->index(i), QItemSelectionModel::ClearAndSelect);
}

// The program's folder with the test layout and a main window listing the teams.
struct Program
{
    explicit Program(const QByteArray &teams = "alpha\r\nbravo\r\ncharlie\r\n")
    {
        folder.write(QStringLiteral("edit.dat"), layout);
        folder.write(QStringLiteral("teams.lst"), teams);
        form.emplace(folder.path());
        form->show();
    }

    TTeamForm *open(const QString &fileName)
    {
        return TTeamForm::create(folder.path(), fileName, form->Window1);
    }

    TTeamForm *alliance(const QStringList &teams)
    {
        TTeamForm *window = open(teams.constFirst() + QStringLiteral(".rob"));
        for (const QString &team : teams.mid(1)) {
            selectTeam(*form, team);
            window->FormDragDrop(form->Teams);
        }
        return window;
    }

    TestFolder folder;
    ScriptedDialogs dialogs;
    std::optional<TForm1> form;
};

void deletePendingWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

class TestTeamWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void newWindow_data();
    void newWindow();
    void dropAddsPanel();
    void dropWithoutSelection();
    void failedDropKeepsSize();
    void menu_data();
    void menu();
    void dragOver_data();
    void dragOver();
    void save_data();
    void save();
    void entryRestoresMinimised();
    void closeRemovesOwnEntry_data();
    void closeRemovesOwnEntry();
    void brokenLayoutLeavesNothing();
    void closeAsksAboutChanges_data();
    void closeAsksAboutChanges();
    void allianceAsksOnce();
    void programEndAsks_data();
    void programEndAsks();
    void programEndAsksInMenuOrder();
    void failedSaveKeepsWindowOpen_data();
    void failedSaveKeepsWindowOpen();
};

void TestTeamWindow::cleanup()
{
    for (TTeamForm *window : TForm1::teamWindows())
        delete window;
}

void TestTeamWindow::newWindow_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("name");

    QTest::newRow("team file") << "alpha.rob" << "alpha";
    QTest::newRow("cut at the first dot") << "a.b.rob" << "a";
    QTest::newRow("text file") << "alpha.txt" << "alpha";
    QTest::newRow("empty team") << ".rob" << "";
    QTest::newRow("no dot") << "plain" << "";
}

void TestTeamWindow::newWindow()
{
    QFETCH(QString, fileName);
    QFETCH(QString, name);
    Program program;
    program.folder.write(fileName, checked);

    TTeamForm *window = program.open(fileName);

    QCOMPARE(window->windowTitle(), QStringLiteral("Viewing: ") + name);
    QCOMPARE(rowsOf(window->ListBox1), QStringList{name});
    const QList<QAction *> entries = entriesOf(program.form->Window1);
    QCOMPARE(entries, QList<QAction *>{window->WindowEntry});
    QCOMPARE(window->WindowEntry->text(), name);
    QCOMPARE(window->WindowEntry->data(), QVariant(42));
    // Show All, the separator, then the entry.
    QCOMPARE(program.form->Window1->actions().size(), 3);
    QVERIFY(program.form->Window1->actions()[1]->isSeparator());

    QCOMPARE(window->Panels.size(), 1);
    QCOMPARE(window->Panels[0]->geometry(), QRect(QPoint(0, 0), panelSize));
    QCOMPARE(window->Panels[0]->title(), name);
    QCOMPARE(window->TeamRecords[0]->FileName, fileName);
    QCOMPARE(window->centralWidget()->size(), QSize(100, 80 + belowPanels));
    QCOMPARE(window->ListBox1->geometry(), QRect(0, 80 + 10, 100, 57));
    QCOMPARE(window->ListBox1->visualItemRect(window->ListBox1->item(0)).height(), 13);
    QVERIFY(window->isVisible());
    // Filled from its file.
    QVERIFY(boxOf(window, 0)->isChecked());
    QCOMPARE(program.dialogs.shown.size(), 0);
}

void TestTeamWindow::dropAddsPanel()
{
    Program program;
    TTeamForm *window = program.open(QStringLiteral("alpha.rob"));
    program.folder.write(QStringLiteral("bravo.rob"), checked);
    selectTeam(*program.form, QStringLiteral("bravo"));
    // Showing makes the program's folder the working directory again.
    QDir::setCurrent(QDir::tempPath());

    window->FormDragDrop(program.form->Teams);

    QCOMPARE(window->windowTitle(), QStringLiteral("Viewing: Alliance"));
    QCOMPARE(rowsOf(window->ListBox1), (QStringList{"alpha", "bravo"}));
    QCOMPARE(window->Panels.size(), 2);
    QCOMPARE(window->Panels[0]->geometry(), QRect(QPoint(0, 0), panelSize));
    QCOMPARE(window->Panels[1]->geometry(), QRect(QPoint(100, 0), panelSize));
    QCOMPARE(window->Panels[1]->title(), QStringLiteral("bravo"));
    QCOMPARE(window->TeamRecords[1]->FileName, QStringLiteral("bravo.rob"));
    QVERIFY(!boxOf(window, 0)->isChecked());
    QVERIFY(boxOf(window, 1)->isChecked());
    QCOMPARE(window->centralWidget()->size(), QSize(200, 80 + belowPanels));
    QCOMPARE(window->ListBox1->geometry(), QRect(0, 90, 200, 57));
    QCOMPARE(captionsOf(entriesOf(program.form->Window1)), QStringList{"alpha"});

    // A team already shown is shown again.
    window->FormDragDrop(program.form->Teams);
    QCOMPARE(rowsOf(window->ListBox1), (QStringList{"alpha", "bravo", "bravo"}));
    QCOMPARE(window->Panels[2]->geometry(), QRect(QPoint(200, 0), panelSize));
    QCOMPARE(window->centralWidget()->width(), 300);
    QCOMPARE(program.dialogs.shown.size(), 0);
}

void TestTeamWindow::dropWithoutSelection()
{
    Program program;
    TTeamForm *window = program.open(QStringLiteral("alpha.rob"));

    window->FormDragDrop(program.form->Teams);

    QCOMPARE(window->windowTitle(), QStringLiteral("Viewing: alpha"));
    QCOMPARE(rowsOf(window->ListBox1), QStringList{"alpha"});
    QCOMPARE(window->Panels.size(), 1);
    QCOMPARE(window->centralWidget()->width(), 100);
}

void TestTeamWindow::failedDropKeepsSize()
{
    Program program;
    TTeamForm *window = program.open(QStringLiteral("alpha.rob"));
    const QSize before = window->size();
    QVERIFY(QFile::remove(program.folder.filePath(QStringLiteral("edit.dat"))));
    selectTeam(*program.form, QStringLiteral("bravo"));

    guarded([&] { window->FormDragDrop(program.form->Teams); });

    QCOMPARE(program.dialogs.messages(), QStringList{"File not found"});
    QCOMPARE(window->size(), before);
    // The new row, group box and record stay; the record is not built again.
    QCOMPARE(rowsOf(window->ListBox1), (QStringList{"alpha", "bravo"}));
    QCOMPARE(window->Panels.size(), 2);
    QCOMPARE(window->TeamRecords.size(), 2);
    QVERIFY(!window->TeamRecords[1]->LayoutPending);
    QCOMPARE(window->windowTitle(), QStringLiteral("Viewing: Alliance"));
}

void TestTeamWindow::menu_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("command");

    QTest::newRow("F2") << int(Qt::Key_F2) << "&Save";
    QTest::newRow("F5") << int(Qt::Key_F5) << "E&xit";
}

void TestTeamWindow::menu()
{
    QFETCH(int, key);
    QFETCH(QString, command);
    Program program;
    QPointer<TTeamForm> window = program.open(QStringLiteral("alpha.rob"));
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(window->file1->title(), QStringLiteral("&File"));
    QCOMPARE(window->file1->actions(), (QList<QAction *>{window->Save1, window->Exit1}));
    QCOMPARE(window->Save1->text(), QStringLiteral("&Save"));
    QCOMPARE(window->Save1->shortcut(), QKeySequence(Qt::Key_F2));
    QCOMPARE(window->Exit1->text(), QStringLiteral("E&xit"));
    QCOMPARE(window->Exit1->shortcut(), QKeySequence(Qt::Key_F5));
    QStringList triggered;
    for (QAction *action : window->file1->actions())
        connect(action, &QAction::triggered, this, [&triggered, action] { triggered.append(action->text()); });

    QTest::keyClick(window, Qt::Key(key));

    QCOMPARE(triggered, QStringList{command});
    const bool saved = command == QLatin1String("&Save");
    QCOMPARE(program.dialogs.messages(), saved ? QStringList{"alpha.rob successfully saved"} : QStringList());
    QCOMPARE(window && window->isVisible(), saved);
}

void TestTeamWindow::dragOver_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("main list") << "Teams" << true;
    QTest::newRow("another list box") << "list" << true;
    QTest::newRow("a button") << "button" << false;
    QTest::newRow("from outside the program") << "none" << false;
}

void TestTeamWindow::dragOver()
{
    QFETCH(QString, source);
    QFETCH(bool, accepted);
    Program program;
    TTeamForm *window = program.open(QStringLiteral("alpha.rob"));
    QListWidget list;
    QPushButton button;
    const QMap<QString, QObject *> sources{
        {"Teams", program.form->Teams}, {"list", &list}, {"button", &button}, {"none", nullptr}};

    QCOMPARE(window->ListBox1DragOver(sources[source]), accepted);
}

void TestTeamWindow::save_data()
{
    QTest::addColumn<QStringList>("teams");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("one team, nothing selected") << QStringList{"alpha"} << QList<int>()
                                                << QStringList{"alpha.rob successfully saved"};
    QTest::newRow("one team, its row selected") << QStringList{"alpha"} << QList<int>{0}
                                                << QStringList{"alpha.rob successfully saved"};
    QTest::newRow("two teams, nothing selected") << QStringList{"alpha", "bravo"} << QList<int>() << QStringList();
    QTest::newRow("two teams, second selected") << QStringList{"alpha", "bravo"} << QList<int>{1}
                                                << QStringList{"bravo.rob successfully saved"};
    QTest::newRow("two teams, both selected in row order")
        << QStringList{"bravo", "alpha"} << QList<int>{1, 0}
        << QStringList{"bravo.rob successfully saved", "alpha.rob successfully saved"};
}

void TestTeamWindow::save()
{
    QFETCH(QStringList, teams);
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, messages);
    Program program;
    TTeamForm *window = program.alliance(teams);
    for (int row : selected)
        window->ListBox1->item(row)->setSelected(true);
    for (int k = 0; k < teams.size(); ++k)
        boxOf(window, k)->setChecked(true);
    // Saving makes the program's folder the working directory again.
    QDir::setCurrent(QDir::tempPath());

    window->Save1->trigger();

    QCOMPARE(program.dialogs.messages(), messages);
    for (const QString &team : teams) {
        const bool saved = messages.contains(team + QStringLiteral(".rob successfully saved"));
        QCOMPARE(contents(program.folder, team + QStringLiteral(".rob")), saved ? checked : absent);
    }
}

void TestTeamWindow::entryRestoresMinimised()
{
    Program program;
    TTeamForm *window = program.open(QStringLiteral("alpha.rob"));
    TTeamForm *other = program.open(QStringLiteral("bravo.rob"));
    QVERIFY(QTest::qWaitForWindowActive(other));
    window->showMinimized();
    QVERIFY(window->isMinimized());

    window->WindowEntry->trigger();

    QVERIFY(!window->isMinimized());
    QVERIFY(window->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(program.dialogs.shown.size(), 0);
}

void TestTeamWindow::closeRemovesOwnEntry_data()
{
    QTest::addColumn<int>("closed");
    QTest::addColumn<bool>("byExit");
    QTest::addColumn<QStringList>("remaining");

    QTest::newRow("first, by the close box") << 0 << false << QStringList{"bravo", "charlie"};
    QTest::newRow("middle, by Exit") << 1 << true << QStringList{"alpha", "charlie"};
    QTest::newRow("last, by Exit") << 2 << true << QStringList{"alpha", "bravo"};
}

void TestTeamWindow::closeRemovesOwnEntry()
{
    QFETCH(int, closed);
    QFETCH(bool, byExit);
    QFETCH(QStringList, remaining);
    Program program;
    const QList<TTeamForm *> windows{program.open(QStringLiteral("alpha.rob")), program.open(QStringLiteral("bravo.rob")),
                                     program.open(QStringLiteral("charlie.rob"))};
    QPointer<TTeamForm> window = windows[closed];

    if (byExit)
        window->Exit1->trigger();
    else
        QVERIFY(window->close());

    QCOMPARE(captionsOf(entriesOf(program.form->Window1)), remaining);
    deletePendingWindows();
    QVERIFY(!window);
    QCOMPARE(TForm1::teamWindows().size(), 2);
    QCOMPARE(captionsOf(entriesOf(program.form->Window1)), remaining);
    QCOMPARE(program.dialogs.shown.size(), 0);
    QCOMPARE(program.form->Window1->actions().size(), 2 + remaining.size());
}

void TestTeamWindow::brokenLayoutLeavesNothing()
{
    Program program;
    program.folder.write(QStringLiteral("edit.dat"), crlfLines({"100 80", "checkbox", "4", "x"}));

    guarded([&] { program.open(QStringLiteral("alpha.rob")); });

    QCOMPARE(program.dialogs.messages(), QStringList{"'x' is not a valid integer value"});
    QCOMPARE(TForm1::teamWindows().size(), 0);
    QCOMPARE(entriesOf(program.form->Window1).size(), 0);
    QCOMPARE(program.form->Window1->actions().size(), 2);
}

void TestTeamWindow::closeAsksAboutChanges_data()
{
    QTest::addColumn<bool>("change");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("Yes saves") << true << Answer::Yes << true << QStringList{"alpha.rob successfully saved"}
                               << checked;
    QTest::newRow("No discards") << true << Answer::No << true << QStringList() << unchecked;
    QTest::newRow("Cancel keeps it open") << true << Answer::Cancel << false << QStringList() << unchecked;
    QTest::newRow("no changes, no question") << false << Answer::Cancel << true << QStringList() << unchecked;
}

void TestTeamWindow::closeAsksAboutChanges()
{
    QFETCH(bool, change);
    QFETCH(Answer, answer);
    QFETCH(bool, closes);
    QFETCH(QStringList, messages);
    QFETCH(QByteArray, file);
    Program program;
    program.folder.write(QStringLiteral("alpha.rob"), unchecked);
    TTeamForm *window = program.open(QStringLiteral("alpha.rob"));
    if (change)
        boxOf(window, 0)->setChecked(true);
    program.dialogs.answerQuestion(answer);

    QCOMPARE(window->close(), closes);

    const QStringList questions = change ? QStringList{"Save the changes to alpha.rob?"} : QStringList();
    QStringList asked;
    for (const auto &shown : program.dialogs.shown) {
        if (shown.kind == ScriptedDialogs::Kind::Question)
            asked.append(shown.text);
    }
    QCOMPARE(asked, questions);
    QCOMPARE(program.dialogs.messages(), messages);
    QCOMPARE(program.folder.read(QStringLiteral("alpha.rob")), file);
    QCOMPARE(window->isVisible(), !closes);
    QCOMPARE(entriesOf(program.form->Window1).size(), closes ? 0 : 1);
}

void TestTeamWindow::allianceAsksOnce()
{
    Program program;
    TTeamForm *window = program.alliance({"alpha", "bravo", "alpha", "charlie"});
    boxOf(window, 0)->setChecked(true);
    boxOf(window, 1)->setChecked(true);
    boxOf(window, 2)->setChecked(true);
    program.dialogs.answerQuestion(Answer::Yes);

    QVERIFY(window->close());

    QCOMPARE(program.dialogs.shown.constFirst().text, QStringLiteral("Save the changes to alpha.rob, bravo.rob?"));
    QCOMPARE(program.dialogs.messages(),
             (QStringList{"alpha.rob successfully saved", "bravo.rob successfully saved", "alpha.rob successfully saved"}));
    QCOMPARE(contents(program.folder, QStringLiteral("charlie.rob")), absent);
}

void TestTeamWindow::programEndAsks_data()
{
    QTest::addColumn<bool>("change");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("Yes saves") << true << Answer::Yes << true << QStringList{"alpha.rob successfully saved"}
                               << checked;
    QTest::newRow("No discards") << true << Answer::No << true << QStringList() << absent;
    QTest::newRow("Cancel keeps the program running") << true << Answer::Cancel << false << QStringList() << absent;
    QTest::newRow("no changes, no question") << false << Answer::Cancel << true << QStringList() << absent;
}

void TestTeamWindow::programEndAsks()
{
    QFETCH(bool, change);
    QFETCH(Answer, answer);
    QFETCH(bool, ends);
    QFETCH(QStringList, messages);
    QFETCH(QByteArray, file);
    Program program;
    QPointer<TTeamForm> window = program.open(QStringLiteral("alpha.rob"));
    if (change)
        boxOf(window, 0)->setChecked(true);
    program.dialogs.answerQuestion(answer);

    QCOMPARE(program.form->close(), ends);

    QCOMPARE(program.dialogs.shown.size(), int(change) + int(messages.size()));
    QCOMPARE(program.dialogs.messages(), messages);
    QCOMPARE(contents(program.folder, QStringLiteral("alpha.rob")), file);
    QCOMPARE(program.form->isVisible(), !ends);
    QCOMPARE(contents(program.folder, QStringLiteral("teams.lst")),
             ends ? QByteArray("alpha\r\nbravo\r\ncharlie\r\n") : absent);
    QCOMPARE(!window, ends);
    if (!ends)
        QVERIFY(window->isVisible());
}

void TestTeamWindow::programEndAsksInMenuOrder()
{
    Program program;
    QList<TTeamForm *> windows;
    for (const QString &team : QStringList{"alpha", "bravo", "charlie", "alpha"}) {
        windows.append(program.open(team + QStringLiteral(".rob")));
        boxOf(windows.constLast(), 0)->setChecked(true);
    }
    program.dialogs.answerQuestion(Answer::No);
    program.dialogs.answerQuestion(Answer::Yes);
    program.dialogs.answerQuestion(Answer::Cancel);

    QVERIFY(!program.form->close());

    QStringList asked;
    for (const auto &shown : program.dialogs.shown)
        asked.append(shown.text);
    QCOMPARE(asked, (QStringList{"Save the changes to alpha.rob?", "Save the changes to bravo.rob?",
                                 "bravo.rob successfully saved", "Save the changes to charlie.rob?"}));
    QCOMPARE(TForm1::teamWindows().size(), 4);
    QVERIFY(program.form->isVisible());
}

void TestTeamWindow::failedSaveKeepsWindowOpen_data()
{
    QTest::addColumn<bool>("atProgramEnd");

    QTest::newRow("closing the window") << false;
    QTest::newRow("closing the program") << true;
}

void TestTeamWindow::failedSaveKeepsWindowOpen()
{
    QFETCH(bool, atProgramEnd);
    Program program;
    // A folder in the team file's place cannot be replaced by the file.
    QVERIFY(QDir(program.folder.path()).mkdir(QStringLiteral("alpha.rob")));
    TTeamForm *window = program.open(QStringLiteral("alpha.rob"));
    boxOf(window, 0)->setChecked(true);
    program.dialogs.answerQuestion(Answer::Yes);

    QVERIFY(!(atProgramEnd ? program.form->close() : window->close()));

    QCOMPARE(program.dialogs.messages(), QStringList{"File access denied"});
    QVERIFY(window->isVisible());
    QVERIFY(window->isModified());
    QCOMPARE(entriesOf(program.form->Window1).size(), 1);
    QVERIFY(program.form->isVisible());
    QCOMPARE(contents(program.folder, QStringLiteral("teams.lst")), absent);
}

QTEST_MAIN(TestTeamWindow)
#include "tst_teamwindow.moc"

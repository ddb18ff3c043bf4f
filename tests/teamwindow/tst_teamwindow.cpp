/*
 * Checks team windows from the outside: a small program runs in a test folder, windows are opened,
 * changed, saved and closed, and then panels, menu entries, files and dialog texts are compared.
 * The fixture Alliances writes the layout and the team list, starts the program and offers the
 * ways in that a user has, while scripted dialogs give answers that were queued beforehand and
 * record what was shown. An answer therefore has to be queued before the step that asks. Tests of
 * drags with a source inside the program run a real QDrag and are skipped on a platform that runs
 * none.
 */
#include "app/MainWindow.h"
#include "commands/TeamListModel.h"
#include "platform/Names.h"
#include "team/TeamPanel.h"
#include "teamwindow/TeamWindow.h"
#include "tests/support/Panels.h"
#include "tests/support/Program.h"
#include "tests/support/ScriptedDialogs.h"
#include "widgets/Guard.h"
#include "widgets/TeamDrag.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QHash>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

// Needed so that a test's data table can hold an Answer in a column, as QTest keeps its values in
// QVariant. The macro specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Answer)

namespace {

// Qt names a drag's source only while a drag runs, and the offscreen platform
// runs none; the minimal one does.
bool platformRunsDrags() { return QGuiApplication::platformName() != QLatin1String("offscreen"); }

// For each event of a drag that enters the receiver, moves and drops: whether
// a team window takes such a drag, and whether the receiver took the event.
struct DragOutcome
{
    // In the order enter, move, drop. The question is put before the event is sent, so the
    // receiver's handling cannot colour it.
    QList<bool> judged;
    // In the same order as judged, read from the event after the receiver has handled it.
    QList<bool> taken;
};

// Drags mime from source onto the receiver, sending the events while a drag
// from source runs, so that they name it as Qt's own do. With no source they
// come outside any drag, as from another program.
DragOutcome dragOnto(QWidget *receiver, QObject *source, std::unique_ptr<QMimeData> mime)
{
    DragOutcome outcome;
    // A plain pointer, because mime gives up the object once a QDrag takes it. It stays valid for
    // send in both cases: without a source mime still owns the object, with one the drag does.
    const QMimeData *data = mime.get();
    const auto send = [&] {
        const QPoint at(5, 5);
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        // The list needs a single element type for the loop to compile, hence the casts of the
        // enter and move events to their base class.
        for (QDropEvent *event : {static_cast<QDropEvent *>(&enter), static_cast<QDropEvent *>(&move), &drop}) {
            outcome.judged.append(carriesTeams(*event));
            QCoreApplication::sendEvent(receiver, event);
            outcome.taken.append(event->isAccepted());
        }
    };
    if (!source) {
        send();
        return outcome;
    }
    // The drag has to live on the heap, since Qt deletes it itself after exec. It also takes over
    // the mime data, so mime must let go of it or the object would be freed twice.
    auto *drag = new QDrag(source);
    drag->setMimeData(mime.release());
    // exec blocks until the drag has ended, so the events have to be sent from inside its event
    // loop. The timer is started beforehand and fires there. The cancel after sending ends the
    // drag, which would otherwise wait for a mouse button that nobody releases.
    QTimer during;
    during.setSingleShot(true);
    QObject::connect(&during, &QTimer::timeout, [&] {
        send();
        QDrag::cancel();
    });
    during.start(0);
    drag->exec(Qt::CopyAction);
    return outcome;
}

// A 100 x 80 panel with one check box (keyword "rup") and a memo.
const QByteArray layout =
    crlfLines({"100 80", "checkbox", "4", "20", "90", "17", "Fast", "memo", "4", "40", "90", "30"});
// Has to agree with the first line of layout. The expected sizes follow from it: two panels side
// by side make 200 x 80, and with the part below them the window's content is 200 x 147.
const QSize panelSize(100, 80);
// Below the panels: a gap of 10 and the list of 57.
constexpr int belowPanels = 10 + 57;

// The two contents differ by the line for the check box alone, so comparing a whole file tells
// whether the box was saved as set.
const QByteArray unchecked = crlfLines({"<**********>"});
const QByteArray checked = crlfLines({"#rup", "<**********>"});
// What read is expected to give for a file that is not there.
const QByteArray absent = TestFolder::noFile;

// Keeps the order of the entries, so comparing the result checks the menu's order as well as its
// texts.
QStringList captionsOf(const QList<QAction *> &entries)
{
    QStringList texts;
    for (const QAction *entry : entries)
        texts.append(entry->text());
    return texts;
}

// Panels count from 0 in the order they were added. The panel must exist, and 0 picks the one
// check box that the layout has.
QCheckBox *boxOf(const TeamWindow *window, int panel) { return checkBoxOf(*panelsOf(*window)[panel], 0); }

// The program's folder with the test layout and a main window listing the teams.
struct Alliances : Program
{
    // Both files are in place before the program starts. A test may still replace or remove
    // edit.dat afterwards and affect the next panel, as brokenLayoutLeavesNothing and
    // failedDropKeepsSize do.
    explicit Alliances(const QByteArray &teams = "alpha\r\nbravo\r\ncharlie\r\n")
    {
        write(QStringLiteral("edit.dat"), layout);
        write(QStringLiteral("teams.lst"), teams);
        start();
    }

    // Opens a team window on the file as the user would: a listed team by
    // Open, any other file by Add File. Both need a file, so a team without
    // one gets an empty file, which reads as no file does and stays, since a
    // window's file that vanished counts as changed at its next Save.
    TeamWindow *open(const QString &fileName)
    {
        const QString team = teamNameOf(fileName);
        // Both conditions count. "alpha.txt" is not the team's own file and "delta.rob" is not in
        // the list, so either goes through Add File, while "alpha.rob" is opened from its row.
        const bool byOpen = fileName == team + QStringLiteral(".rob") && rows().contains(team);
        if (!exists(fileName))
            write(fileName, QByteArray());
        return byOpen ? Program::open(team) : addFile(fileName);
    }

    // Gives the window that was added, or null if the program opened none. The file name is
    // relative to the program's folder.
    TeamWindow *addFile(const QString &fileName)
    {
        // Comparing the number of windows before and after shows whether one was added. The new
        // one is taken to be the last.
        const QList<TeamWindow *> before = mainWindow().teamWindows();
        // Queued before the action, because the dialog takes its answer while the trigger is still
        // running.
        dialogs.answerOpenFile(filePath(fileName));
        trigger(QStringLiteral("addFile"));
        // The file dialog is the way in, not what a test looks at.
        if (!dialogs.shown.isEmpty() && dialogs.shown.constLast().kind == ScriptedDialogs::Kind::OpenFile)
            dialogs.shown.removeLast();
        const QList<TeamWindow *> after = mainWindow().teamWindows();
        return after.size() > before.size() ? after.constLast() : nullptr;
    }

    // What a drag of the rows from the main list carries.
    std::unique_ptr<QMimeData> namesMime(const QStringList &teams)
    {
        // The model itself builds the data, so it has the format of a real drag from the list. The
        // indexes follow the order of teams, not that of the rows: {"charlie", "bravo"} asks for
        // row 2 and then row 1. The teams must be listed, since others would give an invalid
        // index.
        const QAbstractItemModel *model = teamViewOf(mainWindow())->model();
        QModelIndexList indexes;
        for (const QString &team : teams)
            indexes.append(model->index(int(rows().indexOf(team)), 0));
        return std::unique_ptr<QMimeData>(model->mimeData(indexes));
    }

    // Adding the team to the window, as a drop of it does.
    void drop(TeamWindow *window, const QString &team)
    {
        // guarded lets a failure end as a message in program.dialogs, where the test can compare
        // it, instead of leaving the test function.
        guarded([&] { window->addTeam(team); });
    }

    TeamWindow *alliance(const QStringList &teams)
    {
        // The first team opens the window and the rest are dropped in turn, so panel k shows
        // teams[k]. The list must not be empty. Only the first team is given a file by open. A
        // dropped team without a file stays without one until it is saved, which allianceAsksOnce
        // relies on.
        TeamWindow *window = open(teams.constFirst() + QStringLiteral(".rob"));
        for (const QString &team : teams.mid(1))
            drop(window, team);
        return window;
    }

    QMenu *windowMenu() { return mainWindow().findChild<QMenu *>(QStringLiteral("windowMenu")); }
};

// A window that closes is deleted later, through an event that waits for the event loop. Test
// functions run no loop of their own, so the waiting deletions are carried out here. The null
// receiver stands for every object.
void deletePendingWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

// Qt Test runs the private slots as tests, and for a test with a partner ending in _data it first
// calls that partner and then runs the test once per row. Each test builds its own program, so
// none depends on what another left behind.
class TestTeamWindow : public QObject
{
    Q_OBJECT

private slots:
    void newWindow_data();
    void newWindow();
    void dropAddsPanel();
    void dropAddsDroppedTeams_data();
    void dropAddsDroppedTeams();
    void failedDropKeepsSize();
    void menu_data();
    void menu();
    void acceptsDrag_data();
    void acceptsDrag();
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

void TestTeamWindow::newWindow_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("name");

    QTest::newRow("team file") << "alpha.rob"
                               << "alpha";
    QTest::newRow("cut at the first dot") << "a.b.rob"
                                          << "a";
    QTest::newRow("text file") << "alpha.txt"
                               << "alpha";
    QTest::newRow("empty team") << ".rob"
                                << "";
    // Without a dot the name comes out empty, not as "plain", so this row expects the same name as
    // the ".rob" row.
    QTest::newRow("no dot") << "plain"
                            << "";
}

void TestTeamWindow::newWindow()
{
    QFETCH(QString, fileName);
    QFETCH(QString, name);
    Alliances program;
    // Written before the window opens, as open would otherwise supply an empty file. The set check
    // box at the end then proves that the panel was filled from this content.
    program.write(fileName, checked);

    TeamWindow *window = program.open(fileName);

    QCOMPARE(window->windowTitle(), QStringLiteral("Viewing: ") + name);
    QCOMPARE(rowsOf(teamNamesOf(*window)), QStringList{name});
    const QList<QAction *> entries = program.windowEntries();
    QCOMPARE(captionsOf(entries), QStringList{name});
    QCOMPARE(window->entryName(), name);
    QCOMPARE(program.mainWindow().teamWindows(), QList<TeamWindow *>{window});
    // Show All, Team Table, Pick List, the separator, then the entry.
    QCOMPARE(program.windowMenu()->actions().size(), 5);
    QVERIFY(program.windowMenu()->actions()[3]->isSeparator());

    const QList<TeamPanel *> panels = panelsOf(*window);
    QCOMPARE(panels.size(), 1);
    QCOMPARE(panels[0]->geometry(), QRect(QPoint(0, 0), panelSize));
    QCOMPARE(panels[0]->title(), name);
    QCOMPARE(panels[0]->teamName(), name);
    // Whatever file was chosen, the team's own file holds it.
    QCOMPARE(program.read(ProgramFolder::teamFileName(name)), checked);
    // 80 for the panel, 10 for the gap and 57 for the list make 147. The list therefore starts at
    // 90 and reaches the lower edge.
    QCOMPARE(window->centralWidget()->size(), QSize(100, 80 + belowPanels));
    const QListWidget *names = teamNamesOf(*window);
    QCOMPARE(names->geometry(), QRect(0, 80 + 10, 100, 57));
    QCOMPARE(names->visualItemRect(names->item(0)).height(), 13);
    QVERIFY(window->isVisible());
    // Filled from its file.
    QVERIFY(boxOf(window, 0)->isChecked());
    QCOMPARE(program.dialogs.shown.size(), 0);
}

void TestTeamWindow::dropAddsPanel()
{
    Alliances program;
    TeamWindow *window = program.open(QStringLiteral("alpha.rob"));
    // Written after the window was opened but before the drop, so the set box in the second panel
    // shows that a team's file is read when the team is added. The first panel comes from an empty
    // file and stays unset.
    program.write(QStringLiteral("bravo.rob"), checked);

    program.drop(window, QStringLiteral("bravo"));

    QCOMPARE(window->windowTitle(), QStringLiteral("Viewing: Alliance"));
    QCOMPARE(rowsOf(teamNamesOf(*window)), (QStringList{"alpha", "bravo"}));
    const QList<TeamPanel *> panels = panelsOf(*window);
    QCOMPARE(panels.size(), 2);
    QCOMPARE(panels[0]->geometry(), QRect(QPoint(0, 0), panelSize));
    QCOMPARE(panels[1]->geometry(), QRect(QPoint(100, 0), panelSize));
    QCOMPARE(panels[1]->title(), QStringLiteral("bravo"));
    QCOMPARE(panels[1]->teamName(), QStringLiteral("bravo"));
    QVERIFY(!boxOf(window, 0)->isChecked());
    QVERIFY(boxOf(window, 1)->isChecked());
    QCOMPARE(window->centralWidget()->size(), QSize(200, 80 + belowPanels));
    QCOMPARE(teamNamesOf(*window)->geometry(), QRect(0, 90, 200, 57));
    // The title turns to Alliance, but the menu entry keeps the name of the team the window was
    // opened with.
    QCOMPARE(captionsOf(program.windowEntries()), QStringList{"alpha"});

    // A team already shown is not shown twice: a second panel would save over the first one's changes.
    program.drop(window, QStringLiteral("bravo"));
    QCOMPARE(rowsOf(teamNamesOf(*window)), (QStringList{"alpha", "bravo"}));
    QCOMPARE(panelsOf(*window).size(), 2);
    QCOMPARE(window->centralWidget()->width(), 200);
    QCOMPARE(program.dialogs.messages(), QStringList{"bravo is already in this window."});
}

void TestTeamWindow::dropAddsDroppedTeams_data()
{
    QTest::addColumn<QStringList>("dropped");

    QTest::newRow("one team") << QStringList{"bravo"};
    // Charlie comes after bravo in the main list, so this row would fail if the teams were added
    // in list order.
    QTest::newRow("several, in the order dragged") << QStringList{"charlie", "bravo"};
}

void TestTeamWindow::dropAddsDroppedTeams()
{
    QFETCH(QStringList, dropped);
    if (!platformRunsDrags())
        QSKIP("Needs a platform that runs drags: tst_teamwindow_drag runs it on one");
    Alliances program;
    TeamWindow *window = program.open(QStringLiteral("alpha.rob"));
    program.write(QStringLiteral("bravo.rob"), checked);
    QVERIFY(teamNamesOf(*window)->viewport()->acceptDrops());
    // The drag carries its names: the row the main list selects meanwhile is none of them.
    program.select(QStringLiteral("alpha"));

    const DragOutcome outcome =
        dragOnto(teamNamesOf(*window)->viewport(), teamViewOf(program.mainWindow()), program.namesMime(dropped));

    QCOMPARE(outcome.taken, QList<bool>(3, true));
    QCOMPARE(rowsOf(teamNamesOf(*window)), QStringList{"alpha"} + dropped);
    const QList<TeamPanel *> panels = panelsOf(*window);
    QCOMPARE(panels.size(), 1 + dropped.size());
    // Panel 0 is alpha, so the team dropped at position k is in panel k + 1.
    for (qsizetype k = 0; k < dropped.size(); ++k)
        QCOMPARE(panels[k + 1]->teamName(), dropped[k]);
    // Bravo alone has a file with the box set. For {"charlie", "bravo"} its position is 1, so the
    // box looked at is in panel 2.
    QVERIFY(boxOf(window, int(dropped.indexOf(QStringLiteral("bravo"))) + 1)->isChecked());
    QCOMPARE(window->windowTitle(), QStringLiteral("Viewing: Alliance"));
    QCOMPARE(program.dialogs.shown.size(), 0);
}

void TestTeamWindow::failedDropKeepsSize()
{
    Alliances program;
    TeamWindow *window = program.open(QStringLiteral("alpha.rob"));
    const QSize before = window->size();
    // The layout is read again for a new panel, so removing it after the first one is built makes
    // just the drop fail.
    QVERIFY(QFile::remove(program.filePath(QStringLiteral("edit.dat"))));

    program.drop(window, QStringLiteral("bravo"));

    QCOMPARE(program.dialogs.messages(), QStringList{"edit.dat: File not found"});
    QCOMPARE(window->size(), before);
    // The team that could not be shown leaves again, so nothing can save it half-built.
    QCOMPARE(rowsOf(teamNamesOf(*window)), QStringList{"alpha"});
    QCOMPARE(panelsOf(*window).size(), 1);
    // Bringing the window to the front must not try the failed team again, so the list of messages
    // stays at one and the title stays that of a single team.
    guarded([&] { window->bringToFront(); });
    QCOMPARE(program.dialogs.messages(), QStringList{"edit.dat: File not found"});
    QCOMPARE(window->windowTitle(), QStringLiteral("Viewing: alpha"));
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
    Alliances program;
    // F5 closes the window, which may delete it, so the last comparison needs a pointer that turns
    // null by itself.
    QPointer<TeamWindow> window = program.open(QStringLiteral("alpha.rob"));
    // Shortcuts work in the active window only, so a key sent earlier could go unnoticed.
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(window->menuBar()->actions().size(), 1);
    const QMenu *file = window->menuBar()->actions().constFirst()->menu();
    QAction *save = actionOf(*window, QStringLiteral("save"));
    QAction *exit = actionOf(*window, QStringLiteral("exit"));
    QCOMPARE(file->title(), QStringLiteral("&File"));
    QCOMPARE(file->actions(), (QList<QAction *>{save, exit}));
    QCOMPARE(save->text(), QStringLiteral("&Save"));
    QCOMPARE(save->shortcut(), QKeySequence(Qt::Key_F2));
    QCOMPARE(exit->text(), QStringLiteral("E&xit"));
    QCOMPARE(exit->shortcut(), QKeySequence(Qt::Key_F5));
    // Records which commands ran, in addition to what they do. A key that set off both commands or
    // the wrong one shows up here even if the outcome looked right.
    QStringList triggered;
    for (QAction *action : file->actions())
        connect(action, &QAction::triggered, this, [&triggered, action] { triggered.append(action->text()); });

    QTest::keyClick(window, Qt::Key(key));

    QCOMPARE(triggered, QStringList{command});
    const bool saved = command == QLatin1String("&Save");
    // Save reports its success. Exit finds nothing changed, so it closes without a word.
    QCOMPARE(program.dialogs.messages(), saved ? QStringList{"alpha.rob successfully saved"} : QStringList());
    QCOMPARE(window && window->isVisible(), saved);
}

void TestTeamWindow::acceptsDrag_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("teamNames");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("team names from the main list") << "main list" << true << true;
    QTest::newRow("team names from another widget of the program") << "button" << true << true;
    // The format alone is not enough: the data is the same as in the first row, but the drag has
    // no source within this program.
    QTest::newRow("team names from another copy of the program") << "none" << true << false;
    // The source alone is not enough either, as the data must hold team names.
    QTest::newRow("text from the main list") << "main list" << false << false;
    QTest::newRow("text from outside the program") << "none" << false << false;
}

void TestTeamWindow::acceptsDrag()
{
    QFETCH(QString, source);
    QFETCH(bool, teamNames);
    QFETCH(bool, accepted);
    if (source != QLatin1String("none") && !platformRunsDrags())
        QSKIP("Needs a platform that runs drags: tst_teamwindow_drag runs it on one");
    Alliances program;
    TeamWindow *window = program.open(QStringLiteral("alpha.rob"));
    QPushButton button;
    // The null source for "none" makes dragOnto send its events outside a drag, which is why those
    // rows also run where the platform has no drags.
    const QHash<QString, QObject *> sources{{"main list", teamViewOf(program.mainWindow())},
                                            {"button", &button},
                                            {"none", nullptr}};
    std::unique_ptr<QMimeData> mime = program.namesMime({"bravo"});
    if (!teamNames) {
        mime = std::make_unique<QMimeData>();
        mime->setText(QStringLiteral("bravo"));
    }

    const DragOutcome outcome = dragOnto(teamNamesOf(*window)->viewport(), sources.value(source), std::move(mime));

    // Enter, move and drop alike.
    QCOMPARE(outcome.judged, QList<bool>(3, accepted));
    QCOMPARE(outcome.taken, QList<bool>(3, accepted));
    QCOMPARE(rowsOf(teamNamesOf(*window)), accepted ? (QStringList{"alpha", "bravo"}) : QStringList{"alpha"});
    QCOMPARE(panelsOf(*window).size(), accepted ? 2 : 1);
    QCOMPARE(window->windowTitle(), accepted ? QStringLiteral("Viewing: Alliance") : QStringLiteral("Viewing: alpha"));
    QCOMPARE(window->centralWidget()->width(), accepted ? 200 : 100);
}

void TestTeamWindow::save_data()
{
    QTest::addColumn<QStringList>("teams");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("one team, nothing selected")
        << QStringList{"alpha"} << QList<int>() << QStringList{"alpha.rob successfully saved"};
    QTest::newRow("one team, its row selected")
        << QStringList{"alpha"} << QList<int>{0} << QStringList{"alpha.rob successfully saved"};
    // Silence would look like a save.
    QTest::newRow("two teams, nothing selected")
        << QStringList{"alpha", "bravo"} << QList<int>()
        << QStringList{"Select the teams to save in the list below the panels."};
    QTest::newRow("two teams, second selected")
        << QStringList{"alpha", "bravo"} << QList<int>{1} << QStringList{"bravo.rob successfully saved"};
    // The rows are selected as 1 and then 0, yet the messages are expected as bravo, then alpha:
    // saving follows the rows, not the order of selection.
    QTest::newRow("two teams, both selected in row order")
        << QStringList{"bravo", "alpha"} << QList<int>{1, 0}
        << QStringList{"bravo.rob successfully saved", "alpha.rob successfully saved"};
}

void TestTeamWindow::save()
{
    QFETCH(QStringList, teams);
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, messages);
    Alliances program;
    TeamWindow *window = program.alliance(teams);
    // Remembers each team's file as it was, including one that does not exist yet, so that a team
    // that is not saved can be checked for an untouched file.
    QHash<QString, QByteArray> before;
    for (const QString &team : teams)
        before.insert(team, program.read(team + QStringLiteral(".rob")));
    for (int row : selected)
        teamNamesOf(*window)->item(row)->setSelected(true);
    // Every panel is changed, whether selected or not. A file that then holds the set box was
    // written by this save, and one that should have been left alone gives itself away.
    for (int k = 0; k < teams.size(); ++k)
        boxOf(window, k)->setChecked(true);
    actionOf(*window, QStringLiteral("save"))->trigger();

    QCOMPARE(program.dialogs.messages(), messages);
    for (const QString &team : teams) {
        // The expected messages also say which files must have changed, so the data needs no
        // further column for them.
        const bool saved = messages.contains(team + QStringLiteral(".rob successfully saved"));
        QCOMPARE(program.read(team + QStringLiteral(".rob")), saved ? checked : before.value(team));
    }
}

void TestTeamWindow::entryRestoresMinimised()
{
    Alliances program;
    TeamWindow *window = program.open(QStringLiteral("alpha.rob"));
    // The second window takes the focus first, so that the first one being active at the end can
    // be put down to its menu entry.
    TeamWindow *other = program.open(QStringLiteral("bravo.rob"));
    QVERIFY(QTest::qWaitForWindowActive(other));
    window->showMinimized();
    QVERIFY(window->isMinimized());

    program.windowEntries().constFirst()->trigger();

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
    Alliances program;
    // A braced list is evaluated from left to right, so the windows open, and enter the menu, in
    // the order alpha, bravo, charlie.
    const QList<TeamWindow *> windows{program.open(QStringLiteral("alpha.rob")),
                                      program.open(QStringLiteral("bravo.rob")),
                                      program.open(QStringLiteral("charlie.rob"))};
    QPointer<TeamWindow> window = windows[closed];

    if (byExit)
        actionOf(*window, QStringLiteral("exit"))->trigger();
    else
        QVERIFY(window->close());

    // Checked twice: the entry has to go at the close itself, not just when the window is deleted,
    // and the deletion must not take another window's entry with it.
    QCOMPARE(captionsOf(program.windowEntries()), remaining);
    deletePendingWindows();
    QVERIFY(!window);
    QCOMPARE(program.mainWindow().teamWindows().size(), 2);
    QCOMPARE(captionsOf(program.windowEntries()), remaining);
    QCOMPARE(program.dialogs.shown.size(), 0);
    // Four fixed items, the separator among them, and one for each window left: 4 + 2 = 6.
    QCOMPARE(program.windowMenu()->actions().size(), 4 + remaining.size());
}

void TestTeamWindow::brokenLayoutLeavesNothing()
{
    Alliances program;
    // The check box has "x" where a number belongs, so building the panel fails halfway through
    // opening the window.
    program.write(QStringLiteral("edit.dat"), crlfLines({"100 80", "checkbox", "4", "x"}));

    guarded([&] { program.open(QStringLiteral("alpha.rob")); });

    QCOMPARE(program.dialogs.messages(), QStringList{"'x' is not a valid integer value"});
    QCOMPARE(program.mainWindow().teamWindows().size(), 0);
    QCOMPARE(program.windowEntries().size(), 0);
    // Just the four fixed items: the failed window has left neither an entry nor itself behind.
    QCOMPARE(program.windowMenu()->actions().size(), 4);
}

void TestTeamWindow::closeAsksAboutChanges_data()
{
    QTest::addColumn<bool>("change");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("Yes saves") << true << Answer::Yes << true << QStringList{"alpha.rob successfully saved"} << checked;
    QTest::newRow("No discards") << true << Answer::No << true << QStringList() << unchecked;
    QTest::newRow("Cancel keeps it open") << true << Answer::Cancel << false << QStringList() << unchecked;
    // Cancel is queued although no question is expected. If one came after all, the window would
    // stay open and the row would fail.
    QTest::newRow("no changes, no question") << false << Answer::Cancel << true << QStringList() << unchecked;
}

void TestTeamWindow::closeAsksAboutChanges()
{
    QFETCH(bool, change);
    QFETCH(Answer, answer);
    QFETCH(bool, closes);
    QFETCH(QStringList, messages);
    QFETCH(QByteArray, file);
    Alliances program;
    program.write(QStringLiteral("alpha.rob"), unchecked);
    TeamWindow *window = program.open(QStringLiteral("alpha.rob"));
    if (change)
        boxOf(window, 0)->setChecked(true);
    program.dialogs.answerQuestion(answer);

    QCOMPARE(window->close(), closes);

    const QStringList questions = change ? QStringList{"Save the changes to alpha.rob?"} : QStringList();
    QStringList asked;
    // The record holds messages as well as questions, so the questions are picked out by kind. A
    // successful save adds a message of its own.
    for (const auto &shown : program.dialogs.shown) {
        if (shown.kind == ScriptedDialogs::Kind::Question)
            asked.append(shown.text);
    }
    QCOMPARE(asked, questions);
    QCOMPARE(program.dialogs.messages(), messages);
    QCOMPARE(program.read(QStringLiteral("alpha.rob")), file);
    // The pointer can still be used after the close, as the window is deleted later and no waiting
    // deletion has been run here.
    QCOMPARE(window->isVisible(), !closes);
    QCOMPARE(program.windowEntries().size(), closes ? 0 : 1);
}

void TestTeamWindow::allianceAsksOnce()
{
    Alliances program;
    TeamWindow *window = program.alliance({"alpha", "bravo", "charlie"});
    boxOf(window, 0)->setChecked(true);
    boxOf(window, 1)->setChecked(true);
    // One answer for two changed teams: a single question names both. No row is selected in the
    // list, so closing saves the changed teams by itself, unlike the Save command in a window with
    // several teams. Charlie is unchanged and gets no file.
    program.dialogs.answerQuestion(Answer::Yes);

    QVERIFY(window->close());

    QCOMPARE(program.dialogs.shown.constFirst().text, QStringLiteral("Save the changes to alpha.rob, bravo.rob?"));
    QCOMPARE(program.dialogs.messages(), (QStringList{"alpha.rob successfully saved", "bravo.rob successfully saved"}));
    QCOMPARE(program.read(QStringLiteral("charlie.rob")), absent);
}

void TestTeamWindow::programEndAsks_data()
{
    QTest::addColumn<bool>("change");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("Yes saves") << true << Answer::Yes << true << QStringList{"alpha.rob successfully saved"} << checked;
    QTest::newRow("No discards") << true << Answer::No << true << QStringList() << unchecked;
    QTest::newRow("Cancel keeps the program running") << true << Answer::Cancel << false << QStringList() << unchecked;
    QTest::newRow("no changes, no question") << false << Answer::Cancel << true << QStringList() << unchecked;
}

void TestTeamWindow::programEndAsks()
{
    QFETCH(bool, change);
    QFETCH(Answer, answer);
    QFETCH(bool, ends);
    QFETCH(QStringList, messages);
    QFETCH(QByteArray, file);
    Alliances program;
    program.write(QStringLiteral("alpha.rob"), unchecked);
    // Ending the program deletes its windows, and the pointer then turns null.
    QPointer<TeamWindow> window = program.open(QStringLiteral("alpha.rob"));
    if (change)
        boxOf(window, 0)->setChecked(true);
    program.dialogs.answerQuestion(answer);

    QCOMPARE(program.mainWindow().close(), ends);

    // One question if something was changed, plus the messages: Yes gives 1 + 1 = 2, No gives 1
    // and the unchanged window 0.
    QCOMPARE(program.dialogs.shown.size(), int(change) + int(messages.size()));
    QCOMPARE(program.dialogs.messages(), messages);
    QCOMPARE(program.read(QStringLiteral("alpha.rob")), file);
    QCOMPARE(program.mainWindow().isVisible(), !ends);
    // The fixture wrote this file before the start, yet it is expected to be gone while the
    // program runs and to be back with the same teams once it has ended.
    QCOMPARE(program.read(QStringLiteral("teams.lst")), ends ? QByteArray("alpha\r\nbravo\r\ncharlie\r\n") : absent);
    // No waiting deletion is run before this, unlike in closeRemovesOwnEntry: the window has to be
    // gone by the time the main window's close returns.
    QCOMPARE(!window, ends);
    if (!ends)
        QVERIFY(window->isVisible());
}

void TestTeamWindow::programEndAsksInMenuOrder()
{
    Alliances program;
    QList<TeamWindow *> windows;
    // Alpha is opened twice, so the last window must not be taken for the first one, although both
    // have the same name.
    for (const QString &team : QStringList{"alpha", "bravo", "charlie", "alpha"}) {
        windows.append(program.open(team + QStringLiteral(".rob")));
        boxOf(windows.constLast(), 0)->setChecked(true);
    }
    // The answers are used in the order queued: No for alpha, Yes for bravo, Cancel for charlie.
    // Cancel stops the round, so the fourth window is not asked about.
    program.dialogs.answerQuestion(Answer::No);
    program.dialogs.answerQuestion(Answer::Yes);
    program.dialogs.answerQuestion(Answer::Cancel);

    QVERIFY(!program.mainWindow().close());

    QStringList asked;
    for (const auto &shown : program.dialogs.shown)
        asked.append(shown.text);
    QCOMPARE(asked,
             (QStringList{"Save the changes to alpha.rob?", "Save the changes to bravo.rob?",
                          "bravo.rob successfully saved", "Save the changes to charlie.rob?"}));
    // The windows already answered with No and Yes stay as well. They may go only once no window
    // has objected.
    QCOMPARE(program.mainWindow().teamWindows().size(), 4);
    QVERIFY(program.mainWindow().isVisible());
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
    Alliances program;
    TeamWindow *window = program.open(QStringLiteral("alpha.rob"));
    // A folder in the team file's place cannot be replaced by the file.
    QVERIFY(QFile::remove(program.filePath(QStringLiteral("alpha.rob"))));
    // open gave alpha an empty file, which has to be removed first because a folder cannot be
    // created under a name in use.
    QVERIFY(QDir(program.path()).mkdir(QStringLiteral("alpha.rob")));
    boxOf(window, 0)->setChecked(true);
    program.dialogs.answerQuestion(Answer::Yes);
    // The file the window read has gone, so replacing it is asked too.
    program.dialogs.answerQuestion(Answer::Yes);

    // Either way of closing must report that it did not happen, as the changes are still unsaved.
    QVERIFY(!(atProgramEnd ? program.mainWindow().close() : window->close()));

    QCOMPARE(program.dialogs.messages(), QStringList{"File access denied"});
    QVERIFY(window->isVisible());
    // The window still counts as changed, so the next attempt to close it asks again and nothing
    // is lost silently.
    QVERIFY(window->isModified());
    QCOMPARE(program.windowEntries().size(), 1);
    QVERIFY(program.mainWindow().isVisible());
    // The list is written at the program's end, so its absence shows that the end was not carried
    // out halfway.
    QCOMPARE(program.read(QStringLiteral("teams.lst")), absent);
}

// Supplies main with a QApplication, which widgets need. The class is declared in a source file,
// not a header, so the code that moc makes for it has to be included below it.
QTEST_MAIN(TestTeamWindow)
#include "tst_teamwindow.moc"

// Symbolic links in the program's folder: read through, never written,
// created or renamed through, and a link to nothing counts as a file.

#include "app/MainWindow.h"
#include "team/TeamPanel.h"
#include "teamwindow/TeamWindow.h"
#include "tests/support/Panels.h"
#include "tests/support/Program.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <functional>

#include <unistd.h>

namespace {

using Route = std::function<void(Program &)>;

// The name of the refused file replaces %1; the result has to match the program's message word for
// word.
const QString linkRefused = QStringLiteral("%1 is a link; the program writes only its own files");

// Ticks a box before saving, so that the panel holds a change that a save through the link would
// carry outside. A failed QVERIFY returns from here only; the test notices it after the route has
// run.
void saveFirstTeam(Program &program, const QString &row)
{
    TeamWindow *window = program.open(row);
    QVERIFY(window);
    checkBoxOf(*panelsOf(*window).constFirst(), 0)->setChecked(true);
    actionOf(*window, QStringLiteral("save"))->trigger();
}

} // namespace

// Lets QTest keep a Route in a data column. It specialises a Qt template, so it has to stand
// outside the unnamed namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(Route)

class TestLinks : public QObject
{
    Q_OBJECT

private slots:
    void nothingThroughALink_data();
    void nothingThroughALink();
    void readThroughALink();
};

void TestLinks::nothingThroughALink_data()
{
    // The one team name in the list at start; empty means that no list file is written.
    QTest::addColumn<QString>("list");
    // Links of the program's folder: "name=target", the target relative to the folder.
    QTest::addColumn<QStringList>("links");
    // The rows wrap each lambda in Route(...) because QTest checks the streamed type against that
    // of the column, and a bare lambda has a type of its own.
    QTest::addColumn<Route>("route");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("Save of a team file that is a link")
        << "alpha" << QStringList{"alpha.rob=../victim.rob"}
        << Route([](Program &p) { saveFirstTeam(p, QStringLiteral("alpha")); })
        << QStringList{linkRefused.arg("alpha.rob")};
    QTest::newRow("Save of a link to nothing") << "ghost" << QStringList{"ghost.rob=../ghost.rob"}
                                               << Route([](Program &p) { saveFirstTeam(p, QStringLiteral("ghost")); })
                                               << QStringList{linkRefused.arg("ghost.rob")};
    QTest::newRow("New Team on a link to nothing")
        << "" << QStringList{"ghost.rob=../ghost.rob"} << Route([](Program &p) {
               // Answers are queued before the action is triggered, since the dialog opens and
               // takes its answer while trigger() runs.
               p.dialogs.answerInput(QStringLiteral("ghost"));
               p.trigger(QStringLiteral("newTeam"));
           })
        << QStringList{"File already exists"};
    QTest::newRow("Load Text onto a link to nothing")
        << "" << QStringList{"ghost.rob=../ghost.rob"} << Route([](Program &p) {
               p.write(QStringLiteral("scouts.txt"), crlfLines({"$ghost", "#rup", "-fast"}));
               p.dialogs.answerInput(QStringLiteral("scouts.txt"));
               p.trigger(QStringLiteral("loadText"));
           })
        << QStringList{"0 teams loaded from scouts.txt\nThese teams' files existed already and were left as they "
                       "were; their lines in scouts.txt were not imported: ghost"};
    // The refusal shows as a second prompt and not as a message: the first holds alpha, the next
    // the refused name ghost. Hence the empty message list.
    QTest::newRow("Rename onto a link to nothing")
        << "alpha" << QStringList{"ghost.rob=../ghost.rob"} << Route([](Program &p) {
               p.write(QStringLiteral("alpha.rob"), crlfLines({"#rup", "<**********>"}));
               p.select(QStringLiteral("alpha"));
               p.dialogs.answerInput(QStringLiteral("ghost"));
               p.trigger(QStringLiteral("renameTeam"));
               QCOMPARE(p.dialogs.promptValues(), (QStringList{"alpha", "ghost"}));
           })
        << QStringList();
    // The refusal names alpha.rob, the link being renamed, and not the new name bravo.
    QTest::newRow("Rename of a team file that is a link")
        << "alpha" << QStringList{"alpha.rob=../victim.rob"} << Route([](Program &p) {
               p.select(QStringLiteral("alpha"));
               p.dialogs.answerInput(QStringLiteral("bravo"));
               p.trigger(QStringLiteral("renameTeam"));
           })
        << QStringList{linkRefused.arg("alpha.rob")};
    QTest::newRow("Add File onto a link to nothing")
        << "" << QStringList{"alpha.rob=../ghost.rob"} << Route([](Program &p) {
               p.dialogs.answerOpenFile(p.parentPath() + QStringLiteral("/chosen/alpha.rob"));
               p.trigger(QStringLiteral("addFile"));
           })
        << QStringList{linkRefused.arg("alpha.rob")};
    // Here a Yes to the question is queued, and even that does not let the chosen file be written
    // through the link.
    QTest::newRow("Add File replacing a link") << "" << QStringList{"alpha.rob=../victim.rob"} << Route([](Program &p) {
        p.dialogs.answerOpenFile(p.parentPath() + QStringLiteral("/chosen/alpha.rob"));
        p.dialogs.answerQuestion(Answer::Yes);
        p.trigger(QStringLiteral("addFile"));
    }) << QStringList{linkRefused.arg("alpha.rob")};
    // The link is made after the start, once the list has been read. symlink() fails if the name
    // is taken, so the 0 also shows that no teams.lst stood there while the program ran.
    QTest::newRow("Exit onto a list file that became a link") << "alpha" << QStringList() << Route([](Program &p) {
        QCOMPARE(::symlink("../teams.lst", qPrintable(p.filePath(QStringLiteral("teams.lst")))), 0);
        p.exit();
    }) << QStringList{linkRefused.arg("teams.lst")};
    // The unreadable list gives two messages: that it cannot be opened, and that it is left as it
    // was. Exit must not put a new list in place of one it never read.
    QTest::newRow("Exit after a list file that is a link to nothing")
        << "" << QStringList{"teams.lst=../ghost.lst"} << Route([](Program &p) { p.exit(); })
        << QStringList{"Cannot open file teams.lst", "teams.lst could not be read at start and is left as it was"};
}

void TestLinks::nothingThroughALink()
{
    QFETCH(QString, list);
    QFETCH(QStringList, links);
    QFETCH(Route, route);
    QFETCH(QStringList, messages);
    Program program;
    program.addShipped(QStringLiteral("edit.dat"));
    // The list goes in as teams.bak, which leaves the name teams.lst free for the cases that make
    // it a link.
    if (!list.isEmpty())
        program.write(QStringLiteral("teams.bak"), crlfLines({list.toLatin1()}));
    QDir(program.parentPath()).mkdir(QStringLiteral("chosen"));
    QFile chosen(program.parentPath() + QStringLiteral("/chosen/alpha.rob"));
    QVERIFY(chosen.open(QIODevice::WriteOnly));
    chosen.write(crlfLines({"#rdown", "<**********>"}));
    chosen.close();
    // For "ghost.rob=../ghost.rob" the part after the sign is the target and the part before it
    // the link's name. The system resolves a relative target from the link's own folder, so it
    // leads to the parent folder.
    for (const QString &link : links)
        QCOMPARE(::symlink(qPrintable(link.section(u'=', 1)), qPrintable(program.filePath(link.section(u'=', 0, 0)))),
                 0);
    // Taken once the chosen file and the links are in place, so that a later difference can only
    // come from the start or the route.
    const QStringList outside = program.outsideSnapshot();

    program.start();
    route(program);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(program.dialogs.messages(), messages);
    // A write through a link to nothing would create its target in the parent folder, and a write
    // through another link would change its victim.
    QCOMPARE(program.outsideSnapshot(), outside);
    // Every link is still the link it was.
    for (const QString &link : links)
        QCOMPARE(QFileInfo(program.filePath(link.section(u'=', 0, 0))).symLinkTarget(),
                 QDir::cleanPath(program.path() + u'/' + link.section(u'=', 1)));
}

void TestLinks::readThroughALink()
{
    // Reading is allowed: a team file and a list file that are links show what they lead to,
    // and Exit writes a list file of the program's own beside the moved link.
    Program program;
    program.addShipped(QStringLiteral("edit.dat"));
    QFile victimList(program.parentPath() + QStringLiteral("/teams.lst"));
    QVERIFY(victimList.open(QIODevice::WriteOnly | QIODevice::Truncate));
    victimList.write(crlfLines({"alpha"}));
    victimList.close();
    QFile victim(program.parentPath() + QStringLiteral("/victim.rob"));
    QVERIFY(victim.open(QIODevice::WriteOnly | QIODevice::Truncate));
    victim.write(crlfLines({"!rdown", "<**********>"}));
    victim.close();
    // Both links are in place before the start, because the list is read then.
    QCOMPARE(::symlink("../teams.lst", qPrintable(program.filePath(QStringLiteral("teams.lst")))), 0);
    QCOMPARE(::symlink("../victim.rob", qPrintable(program.filePath(QStringLiteral("alpha.rob")))), 0);
    const QStringList outside = program.outsideSnapshot();

    program.start();
    QCOMPARE(program.rows(), QStringList{"alpha"});
    TeamWindow *window = program.open(QStringLiteral("alpha"));
    QVERIFY(window);
    // The box can be ticked and bold only through the line "!rdown" in victim.rob, which shows
    // that the team file was read through its link.
    const QCheckBox *box = checkBoxOf(*panelsOf(*window).constFirst(), 1);
    QVERIFY(box->isChecked());
    QVERIFY(box->font().bold());
    program.exit();

    QCOMPARE(program.dialogs.messages(), QStringList());
    QCOMPARE(program.outsideSnapshot(), outside);
    // This check would also pass with no teams.lst at all; the read after it proves that Exit
    // wrote one.
    QVERIFY(!QFileInfo(program.filePath(QStringLiteral("teams.lst"))).isSymbolicLink());
    QCOMPARE(program.read(QStringLiteral("teams.lst")), crlfLines({"alpha"}));
    // The start renamed the link itself to teams.bak and left the list it leads to where it was.
    QVERIFY(QFileInfo(program.filePath(QStringLiteral("teams.bak"))).isSymbolicLink());
}

QTEST_MAIN(TestLinks)
#include "tst_faults_links.moc"

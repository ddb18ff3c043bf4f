// A symbolic link swapped in for the file a command writes, at every moment
// the program looks at that file: nothing is ever written through it.

#include "app/MainWindow.h"
#include "team/ImageControl.h"
#include "team/TeamPanel.h"
#include "teamwindow/TeamWindow.h"
#include "tests/support/FileSystemShim.h"
#include "tests/support/Panels.h"
#include "tests/support/Program.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>
#include <QTest>

#include <functional>

namespace {

using Step = std::function<void(Program &)>;

// Both alpha.rob on disk at the start and, once saved, the file a link is swapped in for; the
// merge rows change it with a "$alpha" block of their own.
const QByteArray alphaFile = crlfLines({"#rup", "-fast", "<**********>"});

// A link swapped in before the window opens may keep it from opening, as any file there would.
void tickAndSave(TeamWindow *window)
{
    // teamWindows().value(0) gives null when no window opened. The command then ends here, and the
    // checks in neverWrittenThrough still run on whatever the name holds.
    if (!window)
        return;
    checkBoxOf(*panelsOf(*window).constFirst(), 1)->setChecked(true);
    actionOf(*window, QStringLiteral("save"))->trigger();
}

} // namespace

// Lets a test data column hold a Step. The macro specialises a Qt template, so it has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Step)

class TestSwappedLinks : public QObject
{
    Q_OBJECT

private slots:
    void neverWrittenThrough_data();
    void neverWrittenThrough();
};

// Lists the commands first and crosses them with every folder kind at the end, so a new command
// needs one append and gets a row for each kind.
void TestSwappedLinks::neverWrittenThrough_data()
{
    // The file in the program's folder that the command writes. Looks at this name are the ones
    // counted, and the link takes its place.
    QTest::addColumn<QString>("name");
    // Brings the program to the moment before the command, which act then runs.
    QTest::addColumn<Step>("prepare");
    // Holds only the command itself, because the swap is armed between prepare and act.
    QTest::addColumn<Step>("act");
    // Handed to FileSystemShim::refuse before the row starts; 0 refuses nothing.
    QTest::addColumn<unsigned>("refusals");
    struct Command
    {
        const char *what;
        QString name;
        Step prepare;
        Step act;
    };
    QList<Command> commands;

    // The common start: one team, alpha, named in teams.bak. The files are written before start()
    // so that the program finds them. The lambdas below capture this by value, as they run after
    // this function has returned and a reference would dangle.
    const Step listed = [](Program &p) {
        p.addShipped(QStringLiteral("edit.dat"));
        p.write(QStringLiteral("alpha.rob"), alphaFile);
        p.write(QStringLiteral("teams.bak"), "alpha\r\n");
        p.start();
    };
    commands.append({"Save", "alpha.rob",
                     [listed](Program &p) {
                         listed(p);
                         // A failed QVERIFY returns from this lambda alone: the row is marked
                         // failed, but neverWrittenThrough goes on to act.
                         QVERIFY(p.open(QStringLiteral("alpha")));
                     },
                     [](Program &p) { tickAndSave(p.mainWindow().teamWindows().value(0)); }});
    // No window is open after listed, so the new team's window is the one at index 0.
    commands.append({"first Save of a new team", "bravo.rob", listed, [](Program &p) {
                         // Answers are laid ready before the trigger, since the command asks for
                         // them while trigger runs.
                         p.dialogs.answerInput(QStringLiteral("bravo"));
                         p.trigger(QStringLiteral("newTeam"));
                         tickAndSave(p.mainWindow().teamWindows().value(0));
                     }});
    commands.append({"teams.chg after New Team", "teams.chg", listed, [](Program &p) {
                         p.dialogs.answerInput(QStringLiteral("bravo"));
                         p.trigger(QStringLiteral("newTeam"));
                     }});
    commands.append({"Exit's teams.lst", "teams.lst", listed, [](Program &p) { p.exit(); }});
    // Capturing command copies a pointer to a string literal, which stays valid after the loop and
    // this function end.
    for (const char *command : {"exportText", "exportCsv"}) {
        commands.append({command, "all.txt",
                         [listed](Program &p) {
                             // An all.txt already there makes the export replace a file, which the
                             // Yes below agrees to.
                             p.write(QStringLiteral("all.txt"), "old");
                             listed(p);
                         },
                         [command](Program &p) {
                             p.dialogs.answerInput(QStringLiteral("all.txt"));
                             p.dialogs.answerQuestion(Answer::Yes);
                             p.trigger(QLatin1String(command));
                         }});
    }
    commands.append({"Add File replacing a team file", "alpha.rob",
                     [listed](Program &p) {
                         listed(p);
                         // Made in prepare, so it is already part of the snapshot of the outside
                         // that neverWrittenThrough takes before act.
                         QDir(p.parentPath()).mkdir(QStringLiteral("chosen"));
                         // Of another name than the copy, which the link is swapped in for.
                         QFile chosen(p.parentPath() + QStringLiteral("/chosen/alpha.txt"));
                         QVERIFY(chosen.open(QIODevice::WriteOnly));
                         // The bytes reach the disk when chosen is destroyed at the end of this
                         // lambda, which is before act reads the file.
                         chosen.write(crlfLines({"!limbo", "<**********>"}));
                     },
                     [](Program &p) {
                         p.dialogs.answerOpenFile(p.parentPath() + QStringLiteral("/chosen/alpha.txt"));
                         p.dialogs.answerQuestion(Answer::Yes);
                         p.trigger(QStringLiteral("addFile"));
                     }});
    commands.append({"Load Text", "bravo.rob",
                     [listed](Program &p) {
                         // The "$bravo" block becomes bravo.rob, a file that is not there before
                         // the command.
                         p.write(QStringLiteral("scouts.txt"), crlfLines({"$bravo", "#rup", "-imported"}));
                         listed(p);
                     },
                     [](Program &p) {
                         p.dialogs.answerInput(QStringLiteral("scouts.txt"));
                         p.trigger(QStringLiteral("loadText"));
                     }});
    // The copy takes another free name when its own is taken meanwhile.
    commands.append({"a picture copied in when chosen", "alpha.bmp",
                     [listed](Program &p) {
                         listed(p);
                         // act uses the window at index 0 without a null check, so the team has to
                         // be open before it runs.
                         QVERIFY(p.open(QStringLiteral("alpha")));
                         QImage robot(40, 30, QImage::Format_RGB32);
                         robot.fill(Qt::red);
                         QVERIFY(robot.save(p.parentPath() + QStringLiteral("/robot.bmp"), "BMP"));
                     },
                     [](Program &p) {
                         p.dialogs.answerOpenPicture(p.parentPath() + QStringLiteral("/robot.bmp"));
                         // Emitting the signal stands in for a mouse click; the picture's dialog
                         // answer has to be set by then.
                         emit imageOf(*panelsOf(*p.mainWindow().teamWindows().value(0)).constFirst())->clicked();
                     }});
    commands.append({"Rename", "bravo.rob", listed, [](Program &p) {
                         p.select(QStringLiteral("alpha"));
                         p.dialogs.answerInput(QStringLiteral("bravo"));
                         p.trigger(QStringLiteral("renameTeam"));
                     }});
    // One text serves both rows: its "$alpha" block meets the alpha.rob that listed wrote, its
    // "$charlie" block makes a new file. Only the watched name differs.
    for (const auto &[what, file] : {std::pair("Merge Text into a team file", "alpha.rob"),
                                     std::pair("Merge Text of a new team", "charlie.rob")}) {
        commands.append({what, file,
                         [listed](Program &p) {
                             p.write(QStringLiteral("scouts.txt"), crlfLines({"$alpha", "#rdown", "$charlie", "#rup"}));
                             listed(p);
                         },
                         [](Program &p) {
                             p.dialogs.answerInput(QStringLiteral("scouts.txt"));
                             p.dialogs.answerMerge(true);
                             p.trigger(QStringLiteral("mergeText"));
                         }});
    }
    // robot.jpg is taken here, so the other's comes in under a name of its own, which the link is swapped in for.
    commands.append({"Merge Folder's picture", "robot-2.jpg",
                     [listed](Program &p) {
                         p.write(QStringLiteral("robot.jpg"), "this folder's robot");
                         listed(p);
                         const QString other = p.parentPath() + QStringLiteral("/other");
                         QVERIFY(QDir(p.parentPath()).mkdir(QStringLiteral("other")));
                         // Needs listed to have run, since that puts edit.dat in the program's
                         // folder. QFile::copy does not overwrite, which holds here because each
                         // run has a new Program.
                         QVERIFY(QFile::copy(p.filePath(QStringLiteral("edit.dat")), other + "/edit.dat"));
                         // The "@robot.jpg" line ties the other folder's picture to its team, so
                         // merging alpha brings the picture along.
                         for (const auto &[name, bytes] :
                              {std::pair("/alpha.rob", crlfLines({"#rup", "@robot.jpg", "<**********>"})),
                               std::pair("/robot.jpg", QByteArray("the other's robot"))}) {
                             QFile file(other + QLatin1String(name));
                             QVERIFY(file.open(QIODevice::WriteOnly));
                             file.write(bytes);
                         }
                     },
                     [](Program &p) {
                         p.dialogs.answerFolder(p.parentPath() + QStringLiteral("/other"));
                         p.dialogs.answerMerge(true);
                         p.trigger(QStringLiteral("mergeFolder"));
                     }});
    // Without unnamed files each write goes through a temporary name of its own.
    for (const FileSystemShim::FolderKind &kind : FileSystemShim::folderKinds) {
        // The folder kind is part of the row's name, so a failure tells both the command and the
        // kind of folder.
        for (const Command &command : commands)
            QTest::addRow("%s, %s", command.what, kind.name)
                << command.name << command.prepare << command.act << kind.refusals;
    }
}

// Run once as it is, then again with the link swapped in after the first look
// at the file, after the second, and so on until the command looks no more:
// each time the file outside keeps its bytes, and the name is the link or a
// file holding what the command writes, with no temporary file left.
void TestSwappedLinks::neverWrittenThrough()
{
    QFETCH(QString, name);
    QFETCH(Step, prepare);
    QFETCH(Step, act);
    QFETCH(unsigned, refusals);
    // Set before the first Program, so that the undisturbed run and the swapped ones write in the
    // same way and their bytes can be compared.
    FileSystemShim::refuse(refusals);
    // A failed check returns at once, and the shim's settings outlive this function. Without the
    // guard the next row would start with this row's refusals or a swap still armed.
    const auto noShim = qScopeGuard([] {
        FileSystemShim::cancelSwap();
        FileSystemShim::refuse(0);
    });

    QByteArray written;
    {
        Program program;
        prepare(program);
        act(program);
        // Without a file here the bytes kept for comparison would mean nothing.
        QVERIFY(QFileInfo(program.filePath(name)).isFile());
        written = program.read(name);
    }
    // A command that looks three times gets the link in rounds 1, 2 and 3; in round 4 no link
    // comes in, the checks run once more and the loop ends.
    for (int looks = 1;; ++looks) {
        // Ends a loop that would otherwise run for ever. Round 99 is the last allowed, so a
        // command may look at most 98 times.
        QVERIFY2(looks < 100, "the command never stops looking at the file");
        Program program;
        prepare(program);
        const QString victim = program.parentPath() + QStringLiteral("/victim.rob");
        // Taken after prepare, which puts files outside the program's folder itself, so a
        // difference can only come from what follows.
        const QStringList outside = program.outsideSnapshot();

        // Armed only now, so that looks made by prepare are not counted.
        FileSystemShim::swapInLink(QFile::encodeName(name).constData(), QFile::encodeName(victim).constData(), looks);
        act(program);
        const bool swapped = FileSystemShim::linkSwappedIn();
        // Called off before the checks, whose own looks at the file could otherwise bring the link
        // in. Whether it came in is asked first.
        FileSystemShim::cancelSwap();

        const QString at = QStringLiteral(" (link swapped in at look %1)").arg(looks);
        QVERIFY2(program.outsideSnapshot() == outside, qPrintable("written through the link" + at));
        const QFileInfo file(program.filePath(name));
        // Either the link still stands, pointing where it did, or a file with the full bytes has
        // taken the name. A shortened or mixed file passes neither branch.
        if (file.isSymbolicLink())
            QCOMPARE(file.symLinkTarget(), victim);
        else
            QVERIFY2(program.read(name) == written, qPrintable(name + " not as written" + at));
        for (const QString &left : program.files())
            QVERIFY2(!ProgramFolder::isTemporaryName(left), qPrintable(left + " left" + at));
        if (!swapped) {
            // A link that did not come in even in round 1 means the command never looked at this
            // name, so the row would have tested nothing.
            QVERIFY2(looks > 1, "the command never looks at the file");
            break;
        }
    }
}

QTEST_MAIN(TestSwappedLinks)
#include "tst_faults_swappedlinks.moc"

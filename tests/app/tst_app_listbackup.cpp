// Every change of the team list is in its change record "teams.chg" at once,
// beside "teams.bak", so a crash or a kill loses none of them; the start and
// Exit protocol is unchanged.

#include "app/MainWindow.h"
#include "records/ListChangeRecord.h"
#include "records/TeamList.h"
#include "teamwindow/TeamWindow.h"
#include "tests/support/Program.h"
#include "tests/support/Testing.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QTest>

#include <functional>

namespace {

const QByteArray layout = crlfLines({"100 80", "checkbox", "4", "20", "90", "17", "Fast"});

using Command = std::function<void(Program &)>;

// The answer is queued before the command is triggered, because the prompt asks for it while
// trigger() is still running. A prompt that finds no answer is listed in dialogs.unanswered.
void newTeam(Program &program)
{
    program.dialogs.answerInput(QStringLiteral("delta"));
    program.trigger(QStringLiteral("newTeam"));
}

// The chosen file already lies in the program's own folder. Its row is the file name without the
// ending, so echo.rob becomes echo.
void addFile(Program &program)
{
    program.write(QStringLiteral("echo.rob"), "#rup\r\n");
    program.dialogs.answerOpenFile(program.filePath(QStringLiteral("echo.rob")));
    program.trigger(QStringLiteral("addFile"));
}

void writeScouts(const Program &program)
{
    program.write(QStringLiteral("scouts.txt"), crlfLines({"$delta", "#rup", "$echo", "-fast"}));
}

void loadScouts(Program &program)
{
    program.dialogs.answerInput(QStringLiteral("scouts.txt"));
    program.trigger(QStringLiteral("loadText"));
}

void loadText(Program &program)
{
    writeScouts(program);
    loadScouts(program);
}

void renameTeam(Program &program)
{
    // The command acts on the selected row, so the selection has to come before the trigger.
    program.select(QStringLiteral("bravo"));
    program.dialogs.answerInput(QStringLiteral("zulu"));
    program.trigger(QStringLiteral("renameTeam"));
}

void deleteTeam(Program &program)
{
    program.select(QStringLiteral("alpha"));
    program.trigger(QStringLiteral("deleteTeam"));
}

// The program on the teams alpha and bravo, each with a file.
void startOnTwoTeams(Program &program)
{
    program.write(QStringLiteral("edit.dat"), layout);
    program.write(QStringLiteral("teams.lst"), crlfLines({"alpha", "bravo"}));
    program.write(QStringLiteral("alpha.rob"), "#rup\r\n");
    program.write(QStringLiteral("bravo.rob"), "#rup\r\n");
    program.start();
}

// A start after a kill: a new list on the folder's files as the running program left them.
QStringList rowsAfterKill(const Program &program)
{
    const TestFolder copy;
    for (const QString &name : {ProgramFolder::teamListBackupName, ProgramFolder::teamListChangesName}) {
        if (program.exists(name))
            copy.write(name, program.read(name));
    }
    TeamList next(copy.folder());
    next.load();
    return next.rows();
}

// No file can grow past this: the record's first line alone is longer, a small team file is not.
constexpr rlim_t fullDisk = 16;

} // namespace

// A test column keeps its values as QVariant, which needs the type declared to the meta-type
// system. The macro specialises a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Command)

class AppListBackup : public QObject
{
    Q_OBJECT

private slots:
    void everyChangeIsRecorded_data();
    void everyChangeIsRecorded();
    void loadTextRecordsOnce();
    void failedBackupIsReportedAndTheChangeStays();
    void cutOffRecordIsNeverAppendedTo();
    void listUnreadableAtStartIsLeftAlone();
    void unwrittenChangeGoesWithTheNext_data();
    void unwrittenChangeGoesWithTheNext();
    void loadTextThatCannotBeListedWritesNothing();
    void renameThatCannotBeRecordedIsUndone();
    void listOutOfOrderOnAFullDisk();
};

void AppListBackup::everyChangeIsRecorded_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QStringList>("rows");
    // The record's lines after the one naming the list it changes.
    QTest::addColumn<QByteArray>("changes");

    QTest::newRow("New Team") << Command(newTeam) << QStringList{"alpha", "bravo", "delta"} << crlfLines({"+delta"});
    QTest::newRow("Add File") << Command(addFile) << QStringList{"alpha", "bravo", "echo"} << crlfLines({"+echo"});
    QTest::newRow("Load Text") << Command(loadText) << QStringList{"alpha", "bravo", "delta", "echo"}
                               << crlfLines({"+delta", "+echo"});
    QTest::newRow("Rename") << Command(renameTeam) << QStringList{"alpha", "zulu"} << crlfLines({"~bravo", "+zulu"});
    QTest::newRow("Delete") << Command(deleteTeam) << QStringList{"bravo"} << crlfLines({"-alpha"});
}

void AppListBackup::everyChangeIsRecorded()
{
    QFETCH(Command, command);
    QFETCH(QStringList, rows);
    QFETCH(QByteArray, changes);

    Program program;
    startOnTwoTeams(program);
    command(program);
    QVERIFY2(program.dialogs.unanswered.isEmpty(), qPrintable(program.dialogs.unanswered.join(u' ')));
    QCOMPARE(program.rows(), rows);
    // The list file stays as read; the change is beside it.
    QCOMPARE(program.read(QStringLiteral("teams.bak")), crlfLines({"alpha", "bravo"}));
    const QByteArray record = program.read(QStringLiteral("teams.chg"));
    QCOMPARE(record.mid(record.indexOf("\r\n") + 2), changes);
    QVERIFY(!program.exists(QStringLiteral("teams.lst")));

    // A start after a crash recovers this run's list.
    Program next;
    next.write(QStringLiteral("teams.bak"), program.read(QStringLiteral("teams.bak")));
    next.write(QStringLiteral("teams.chg"), record);
    next.start();
    QCOMPARE(next.rows(), rows);
}

void AppListBackup::loadTextRecordsOnce()
{
    Program program;
    program.write(QStringLiteral("teams.lst"), crlfLines({"alpha"}));
    program.start();
    QByteArray text;
    for (int n = 0; n < 200; ++n)
        text += "$team" + QByteArray::number(n) + "\r\n#rup\r\n";
    program.write(QStringLiteral("scouts.txt"), text);
    int writes = 0;
    // Connected after the start, so only resets during Load Text are seen. A reset that finds
    // teams.chg already there means that something was recorded before the rows were all in.
    QObject::connect(teamViewOf(program.mainWindow())->model(), &QAbstractItemModel::modelReset, [&] {
        // The rows arrive while nothing of them is recorded yet: they are recorded in one write.
        if (program.exists(QStringLiteral("teams.chg")))
            ++writes;
    });
    program.dialogs.answerInput(QStringLiteral("scouts.txt"));
    program.trigger(QStringLiteral("loadText"));
    // The one row of the list file and the 200 loaded ones.
    QCOMPARE(program.rows().size(), 201);
    QCOMPARE(writes, 0);
    // The line naming the list, then one a row.
    QCOMPARE(program.read(QStringLiteral("teams.chg")).count("\r\n+team"), 200);
    QCOMPARE(program.read(QStringLiteral("teams.bak")), crlfLines({"alpha"}));
}

// The folder turns read-only between the start and the deletion. The start can therefore still
// move the list to teams.bak, and it is the creation of teams.chg that fails.
void AppListBackup::failedBackupIsReportedAndTheChangeStays()
{
    Program program;
    openToEveryone(program);
    program.write(QStringLiteral("edit.dat"), layout);
    program.write(QStringLiteral("teams.lst"), crlfLines({"alpha", "bravo"}));
    program.start();
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    QFile::setPermissions(program.path(), readOnly);
    {
        // Permission bits do not hold back a superuser, so the command runs as an ordinary user
        // for the length of this block.
        Unprivileged user;
        program.select(QStringLiteral("alpha"));
        program.trigger(QStringLiteral("deleteTeam"));
    }
    openToEveryone(program);
    QCOMPARE(program.dialogs.messages(), QStringList{"Cannot create file teams.chg"});
    QCOMPARE(program.rows(), QStringList{"bravo"});
    QCOMPARE(program.read(QStringLiteral("teams.bak")), crlfLines({"alpha", "bravo"}));
    QVERIFY(!program.exists(QStringLiteral("teams.chg")));
}

// A change cut off by a power cut ends the record; while the list file cannot be written (here it is a
// link, which the program never writes through), no change may be appended after it, where it would run
// into the cut-off line.
void AppListBackup::cutOffRecordIsNeverAppendedTo()
{
    Program program;
    program.write(QStringLiteral("edit.dat"), layout);
    const QString list = program.parentPath() + QStringLiteral("/list.txt");
    QFile file(list);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(crlfLines({"alpha"})) > 0);
    file.close();
    QVERIFY(QFile::link(list, program.filePath(QStringLiteral("teams.bak"))));
    // The header is made from the linked list's rows, so the record belongs to that list. "+bravo"
    // is a whole line and "+cha" has no line end: appending "+delta" would turn it into
    // "+cha+delta".
    const QByteArray record = ListChangeRecord::header(ListIdentity::of({"alpha"})) + "+bravo\r\n+cha";
    program.write(QStringLiteral("teams.chg"), record);
    program.start();
    program.dialogs.answerInput(QStringLiteral("delta"));
    program.trigger(QStringLiteral("newTeam"));
    const QString refused = QStringLiteral("teams.bak is a link; the program writes only its own files");
    // The refusal is shown twice over the start and New Team, and the command still adds its row.
    QCOMPARE(program.dialogs.messages(), (QStringList{refused, refused}));
    // bravo comes from the whole line of the record, the cut-off "cha" is dropped, and delta is in
    // the view though it could not be recorded.
    QCOMPARE(program.rows(), (QStringList{"alpha", "bravo", "delta"}));
    QCOMPARE(program.read(QStringLiteral("teams.chg")), record);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), crlfLines({"alpha"}));
}

// teams.lst is there but cannot be read, which differs from a missing list: the older backup must
// not take its place. New Team still works in the view, while neither list file changes and no
// record is begun.
void AppListBackup::listUnreadableAtStartIsLeftAlone()
{
    Program program;
    openToEveryone(program);
    program.write(QStringLiteral("teams.lst"), crlfLines({"alpha"}));
    program.write(QStringLiteral("teams.bak"), crlfLines({"older"}));
    // Write permission without read permission makes opening the list fail although the file
    // exists.
    QFile::setPermissions(program.filePath(QStringLiteral("teams.lst")), QFile::WriteOwner | QFile::WriteOther);
    {
        Unprivileged user;
        program.start();
        QCOMPARE(program.dialogs.messages(), QStringList{"Cannot open file teams.lst"});
        program.dialogs.answerInput(QStringLiteral("delta"));
        program.trigger(QStringLiteral("newTeam"));
    }
    QCOMPARE(program.rows(), QStringList{"delta"});
    // Reading is allowed again first, or the comparison below could not see the file's bytes.
    QFile::setPermissions(program.filePath(QStringLiteral("teams.lst")), QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(program.read(QStringLiteral("teams.lst")), crlfLines({"alpha"}));
    QCOMPARE(program.read(QStringLiteral("teams.bak")), crlfLines({"older"}));
    QVERIFY(!program.exists(QStringLiteral("teams.chg")));
}

void AppListBackup::unwrittenChangeGoesWithTheNext_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QByteArray>("changes");

    QTest::newRow("New Team") << Command(newTeam) << QStringList{"alpha", "bravo", "charlie", "delta"}
                              << crlfLines({"+delta", "+charlie"});
    QTest::newRow("Delete") << Command(deleteTeam) << QStringList{"bravo", "charlie"}
                            << crlfLines({"-alpha", "+charlie"});
}

// A change made on a full disk shows, says so, and goes into the record with the next change that can be
// written, so that a kill after that loses neither.
void AppListBackup::unwrittenChangeGoesWithTheNext()
{
    QFETCH(Command, command);
    QFETCH(QStringList, rows);
    QFETCH(QByteArray, changes);
    Program program;
    writeScouts(program);
    startOnTwoTeams(program);
    {
        const FileSizeLimit full(fullDisk);
        command(program);
    }
    QCOMPARE(program.dialogs.messages(), QStringList{"Disk full"});
    program.dialogs.answerInput(QStringLiteral("charlie"));
    program.trigger(QStringLiteral("newTeam"));

    QCOMPARE(program.dialogs.messages(), QStringList{"Disk full"});
    QCOMPARE(program.rows(), rows);
    const QByteArray record = program.read(QStringLiteral("teams.chg"));
    QCOMPARE(record.mid(record.indexOf("\r\n") + 2), changes);
    QCOMPARE(rowsAfterKill(program), rows);
}

// A Load Text whose rows cannot be listed writes none of their files and takes them off again, so that the
// list shows what the folder holds; that too goes with the next change that can be written.
void AppListBackup::loadTextThatCannotBeListedWritesNothing()
{
    Program program;
    writeScouts(program);
    startOnTwoTeams(program);
    {
        const FileSizeLimit full(fullDisk);
        loadScouts(program);
    }
    QCOMPARE(program.dialogs.messages(),
             QStringList{"Disk full: teams.chg could not be written, so the import stopped at team delta"});
    QCOMPARE(program.rows(), (QStringList{"alpha", "bravo"}));
    QVERIFY(!program.exists(QStringLiteral("delta.rob")) && !program.exists(QStringLiteral("echo.rob")));
    program.dialogs.answerInput(QStringLiteral("charlie"));
    program.trigger(QStringLiteral("newTeam"));

    QCOMPARE(program.rows(), (QStringList{"alpha", "bravo", "charlie"}));
    QCOMPARE(rowsAfterKill(program), (QStringList{"alpha", "bravo", "charlie"}));
}

// Its file renamed, a Rename whose row cannot be recorded is undone whole: the file gets its name back, the
// row stays, and the windows and the pick list do not follow, so that file and list agree after a kill.
void AppListBackup::renameThatCannotBeRecordedIsUndone()
{
    Program program;
    program.write(QStringLiteral("edit.dat"), layout);
    program.write(QStringLiteral("teams.bak"), crlfLines({"alpha"}));
    program.write(QStringLiteral("alpha.rob"), "#rup\r\n");
    const QByteArray picks = crlfLines({"[First pick]", "=alpha", "[Second pick]", "[Do not pick]"});
    program.write(QStringLiteral("picklist.txt"), picks);
    program.start();
    TeamWindow *window = program.open(QStringLiteral("alpha"));
    QVERIFY(window);
    {
        const FileSizeLimit full(fullDisk);
        program.dialogs.answerInput(QStringLiteral("bravo"));
        program.trigger(QStringLiteral("renameTeam"));
    }
    QCOMPARE(program.dialogs.messages(), QStringList{"Disk full"});
    QCOMPARE(program.rows(), QStringList{"alpha"});
    QCOMPARE(program.read(QStringLiteral("alpha.rob")), QByteArray("#rup\r\n"));
    QVERIFY(!program.exists(QStringLiteral("bravo.rob")));
    QCOMPARE(window->entryName(), QStringLiteral("alpha"));
    QCOMPARE(program.windowEntries().constLast()->text(), QStringLiteral("alpha"));
    // Still the one selected.
    program.dialogs.answerInput(std::nullopt);
    program.trigger(QStringLiteral("renameTeam"));
    QCOMPARE(program.dialogs.promptValues().constLast(), QStringLiteral("alpha"));

    program.dialogs.answerInput(QStringLiteral("charlie"));
    program.trigger(QStringLiteral("newTeam"));
    QCOMPARE(program.rows(), (QStringList{"alpha", "charlie"}));
    QCOMPARE(rowsAfterKill(program), (QStringList{"alpha", "charlie"}));
    program.exit();
    QCOMPARE(program.read(QStringLiteral("picklist.txt")), picks);
    QCOMPARE(program.dialogs.messages(), QStringList{"Disk full"});
}

// A list found out of order is written back sorted at start; where that cannot be written, the start says
// nothing, lists the rows sorted, and leaves the file as it was.
void AppListBackup::listOutOfOrderOnAFullDisk()
{
    Program program;
    program.write(QStringLiteral("teams.bak"), crlfLines({"charlie", "bravo", "alpha"}));
    {
        const FileSizeLimit full(fullDisk);
        program.start();
    }
    QCOMPARE(program.dialogs.messages(), QStringList());
    QCOMPARE(program.rows(), (QStringList{"alpha", "bravo", "charlie"}));
    QCOMPARE(program.files(), (QStringList{"teams.bak"}));
    QCOMPARE(program.read(QStringLiteral("teams.bak")), crlfLines({"charlie", "bravo", "alpha"}));

    // The list is still the one the record names, and the next start writes it sorted.
    program.dialogs.answerInput(QStringLiteral("delta"));
    program.trigger(QStringLiteral("newTeam"));
    QCOMPARE(rowsAfterKill(program), (QStringList{"alpha", "bravo", "charlie", "delta"}));
    Program next;
    next.write(QStringLiteral("teams.bak"), program.read(QStringLiteral("teams.bak")));
    next.write(QStringLiteral("teams.chg"), program.read(QStringLiteral("teams.chg")));
    next.start();
    QCOMPARE(next.read(QStringLiteral("teams.bak")), crlfLines({"alpha", "bravo", "charlie", "delta"}));
    QVERIFY(!next.exists(QStringLiteral("teams.chg")));
}

QTEST_MAIN(AppListBackup)
#include "tst_app_listbackup.moc"

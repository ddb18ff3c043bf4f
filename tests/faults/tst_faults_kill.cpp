/*
 * Kills the real executable while it runs, or while it rewrites its team list at start, and checks
 * that the next start still finds each whole entry. startProgram() runs it as a child process in a
 * folder filled by install(); the check afterwards happens in the test's own process, through
 * Program or TeamList. Three files carry the state from one start to the next: the list, its
 * backup and the record of changes. A failed QVERIFY leaves only the helper it stands in, so
 * callers ask currentTestFailed() before they go on.
 */
#include "records/ListChangeRecord.h"
#include "records/TeamList.h"
#include "tests/support/Program.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <algorithm>

namespace {

// The program's folder as it ships: the executable and the layout beside it.
void install(const TestFolder &folder)
{
    const QString program = folder.filePath(QStringLiteral("Dudozive"));
    QVERIFY(QFile::copy(QStringLiteral(DUDOZIVE_EXECUTABLE), program));
    QVERIFY(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    folder.addShipped(QStringLiteral("edit.dat"));
}

void startProgram(QProcess &program, const TestFolder &folder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform needs no display, so the child also runs on a machine without one.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(folder.filePath(QStringLiteral("Dudozive")), QStringList());
    QVERIFY(program.waitForStarted());
}

// Starts the program and kills it once it runs with only the backup of the list.
void startAndKill(const TestFolder &folder)
{
    QProcess program;
    startProgram(program, folder);
    if (QTest::currentTestFailed())
        return;
    // Having only the backup shows that the start has taken the list over. In a second round this
    // holds before the program has done anything, so that kill may land anywhere in the start.
    QVERIFY(QTest::qWaitFor(
        [&] { return !folder.exists(ProgramFolder::teamListName) && folder.exists(ProgramFolder::teamListBackupName); },
        60000));
    QCOMPARE(program.state(), QProcess::Running);
    // SIGKILL: no close event, nothing written.
    program.kill();
    QVERIFY(program.waitForFinished());
    // CrashExit shows that the signal ended the process, not an ordinary exit that could have
    // written the list.
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);
}

} // namespace

class TestKill : public QObject
{
    Q_OBJECT

private slots:
    void killedWhileRunning_data();
    void killedWhileRunning();
    void killedWhileFolding_data();
    void killedWhileFolding();
};

void TestKill::killedWhileRunning_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<int>("kills");
    QTest::addColumn<QStringList>("rows");

    // The order ignores case, or "Charlie" would come before "alpha". The blank line counts as a
    // row.
    QTest::newRow("killed once") << QByteArray("alpha\r\nbravo\r\n\r\nCharlie\r\n") << 1
                                 << QStringList{"", "alpha", "bravo", "Charlie"};
    QTest::newRow("killed twice running") << QByteArray("bravo\r\nalpha\r\n") << 2 << QStringList{"alpha", "bravo"};
    // A lone CR, a lone LF and the end of the file each end a row. Byte 0xE9 is read as Latin-1
    // and sorts after "z".
    QTest::newRow("mixed line ends and 8-bit names")
        << QByteArray("\xe9quipe\rzulu\nalpha") << 1 << QStringList{"alpha", "zulu", QString::fromLatin1("\xe9quipe")};
}

void TestKill::killedWhileRunning()
{
    QFETCH(QByteArray, list);
    QFETCH(int, kills);
    QFETCH(QStringList, rows);
    Program program;
    install(program);
    if (QTest::currentTestFailed())
        return;
    program.write(ProgramFolder::teamListName, list);
    QByteArray written;
    for (const QString &row : rows)
        written += row.toLatin1() + "\r\n";

    for (int kill = 0; kill < kills; ++kill) {
        startAndKill(program);
        if (QTest::currentTestFailed())
            return;
        // As read, or already written back in order by the start.
        const QByteArray backup = program.read(ProgramFolder::teamListBackupName);
        QVERIFY2(backup == list || backup == written, backup.constData());
        QVERIFY(!program.exists(ProgramFolder::teamListName));
    }

    // This start has only the backup to work from; the list file is back after Exit.
    program.start();
    QCOMPARE(program.rows(), rows);
    QCOMPARE(program.read(ProgramFolder::teamListBackupName), written);
    program.exit();
    QCOMPARE(program.dialogs.messages(), QStringList());
    QCOMPARE(program.read(ProgramFolder::teamListName), written);
}

void TestKill::killedWhileFolding_data()
{
    QTest::addColumn<bool>("outOfOrder");
    QTest::addColumn<QByteArray>("cut");

    // "+cut" has no line end, so it counts as unfinished and must not appear among the rows.
    QTest::newRow("a cut-off change") << false << QByteArray("+cut");
    QTest::newRow("a list out of order") << true << QByteArray();
}

// A record that ends in a cut-off change, and a list read out of order, are
// written into the list file at start. Killed at ever later moments of that,
// from before it begins to after it ends, the program leaves a folder from
// which the next start lists every change that was whole, once.
void TestKill::killedWhileFolding()
{
    QFETCH(bool, outOfOrder);
    QFETCH(QByteArray, cut);
    QStringList base;
    QList<QByteArray> lines;
    // Leading zeros make text order equal number order. The sheer length makes the rewrite last
    // long enough for kills to land within it.
    for (int n = 0; n < 300000; ++n) {
        base.append(QStringLiteral("team%1").arg(n, 6, 10, QLatin1Char('0')));
        lines.append(base.constLast().toLatin1());
    }
    if (outOfOrder)
        std::reverse(lines.begin(), lines.end());
    const QByteArray list = crlfLines(lines);
    // The header ties the record to its list by the ordered rows, even when the file holds them
    // reversed.
    const QByteArray record = ListChangeRecord::header(ListIdentity::of(base))
        + crlfLines({"+alpha", "~team000001", "+zulu", "-team000002"}) + cut;
    QStringList rows = base;
    // Index 2 goes first, so that index 1 still means team000001. Both "~" and "-" take their name
    // off the list.
    rows.removeAt(2);
    rows.removeAt(1);
    rows.prepend(QStringLiteral("alpha"));
    rows.append(QStringLiteral("zulu"));

    bool foldEnded = false;
    int afterFold = 0;
    // Each round uses a new folder and waits 2 ms longer, until three kills have come after the
    // rewrite or the delay reaches 3000 ms.
    for (int delay = 0; afterFold < 3 && delay < 3000; delay += 2) {
        Program folder;
        install(folder);
        if (QTest::currentTestFailed())
            return;
        folder.write(ProgramFolder::teamListBackupName, list);
        folder.write(ProgramFolder::teamListChangesName, record);
        QProcess program;
        startProgram(program, folder);
        if (QTest::currentTestFailed())
            return;
        QThread::msleep(delay);
        program.kill();
        QVERIFY(program.waitForFinished());
        // Looked at before load() below, so the answer reflects the killed program's work alone.
        foldEnded = !folder.exists(ProgramFolder::teamListChangesName);
        afterFold += foldEnded ? 1 : 0;

        TeamList next(folder.folder());
        next.load();
        QCOMPARE(next.rows(), rows);
    }
    // Otherwise the test could pass with each kill coming too early, its later moments never
    // tried.
    QVERIFY2(foldEnded, "no kill came after the record was written into the list file");
}

QTEST_MAIN(TestKill)
#include "tst_faults_kill.moc"

#include "platform/Dialogs.h"
#include "app/MainWindow.h"
#include "records/TeamList.h"
#include "app/TeamListModel.h"
#include "tests/support/TestFolder.h"

#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

// The program's folder as it ships: the executable and the layout beside it.
void install(const TestFolder &folder)
{
    const QString program = folder.filePath(QStringLiteral("Dudozive"));
    QVERIFY(QFile::copy(QStringLiteral(DUDOZIVE_EXECUTABLE), program));
    QVERIFY(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    folder.addShipped(QStringLiteral("edit.dat"));
}

// Starts the program and kills it once it runs with only the backup of the list.
void startAndKill(const TestFolder &folder)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(folder.filePath(QStringLiteral("Dudozive")), QStringList());
    QVERIFY(program.waitForStarted());
    QVERIFY(QTest::qWaitFor(
        [&] { return !folder.exists(TeamList::fileName) && folder.exists(TeamList::backupName); },
        60000));
    QCOMPARE(program.state(), QProcess::Running);
    // SIGKILL: no close event, nothing written.
    program.kill();
    QVERIFY(program.waitForFinished());
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);
}

} // namespace

class TestKill : public QObject
{
    Q_OBJECT

private slots:
    void killedWhileRunning_data();
    void killedWhileRunning();
};

void TestKill::killedWhileRunning_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<int>("kills");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("killed once") << QByteArray("alpha\r\nbravo\r\n\r\nCharlie\r\n") << 1
                                 << QStringList{"", "alpha", "bravo", "Charlie"};
    QTest::newRow("killed twice running") << QByteArray("bravo\r\nalpha\r\n") << 2 << QStringList{"alpha", "bravo"};
    QTest::newRow("mixed line ends and 8-bit names") << QByteArray("\xe9quipe\rzulu\nalpha") << 1
                                                     << QStringList{"alpha", "zulu", QString::fromLatin1("\xe9quipe")};
}

void TestKill::killedWhileRunning()
{
    QFETCH(QByteArray, list);
    QFETCH(int, kills);
    QFETCH(QStringList, rows);
    TestFolder folder;
    install(folder);
    if (QTest::currentTestFailed())
        return;
    folder.write(TeamList::fileName, list);

    for (int kill = 0; kill < kills; ++kill) {
        startAndKill(folder);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(folder.read(TeamList::backupName), list);
        QVERIFY(!folder.exists(TeamList::fileName));
    }

    ScriptedDialogs dialogs;
    {
        MainWindow next(folder.folder());
        QCOMPARE(next.teamRows().rows(), rows);
        next.close();
    }
    QCOMPARE(dialogs.messages(), QStringList());
    QByteArray written;
    for (const QString &row : rows)
        written += row.toLatin1() + "\r\n";
    QCOMPARE(folder.read(TeamList::fileName), written);
}

QTEST_MAIN(TestKill)
#include "tst_faults_kill.moc"

// One copy of the program per folder: the lock is held by the first, refused
// to a second, released at the end, and taken over after a crash.

#include "app/ProgramLock.h"
#include "tests/support/TestFolder.h"

#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

class AppProgramLock : public QObject
{
    Q_OBJECT

private slots:
    void secondCopyIsRefused();
    void lockLeftByADeadProcessIsTakenOver();
    void lockNamingNoOwnerIsTakenOver_data();
    void lockNamingNoOwnerIsTakenOver();
};

void AppProgramLock::secondCopyIsRefused()
{
    TestFolder folder;
    {
        ProgramLock first(folder.folder());
        QVERIFY(first.acquire());
        QVERIFY(folder.exists(ProgramFolder::lockName));
        ProgramLock second(folder.folder());
        QVERIFY(!second.acquire());
        // The refused copy leaves the lock to the first.
        QVERIFY(folder.exists(ProgramFolder::lockName));
    }
    QVERIFY(!folder.exists(ProgramFolder::lockName));
    ProgramLock next(folder.folder());
    QVERIFY(next.acquire());
}

void AppProgramLock::lockLeftByADeadProcessIsTakenOver()
{
    TestFolder folder;
    const pid_t child = fork();
    if (child == 0) {
        // Ends without releasing the lock, as a killed program does.
        ProgramLock crashed(folder.folder());
        _exit(crashed.acquire() ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY(folder.exists(ProgramFolder::lockName));

    ProgramLock next(folder.folder());
    QVERIFY(next.acquire());
    ProgramLock third(folder.folder());
    QVERIFY(!third.acquire());
}

void AppProgramLock::lockNamingNoOwnerIsTakenOver_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("empty, as after a power cut") << QByteArray();
    QTest::newRow("cut off") << QByteArray("12");
    QTest::newRow("not a lock") << QByteArray("#rup\r\n<**********>\r\n");
}

void AppProgramLock::lockNamingNoOwnerIsTakenOver()
{
    QFETCH(QByteArray, contents);
    TestFolder folder;
    folder.write(ProgramFolder::lockName, contents);

    ProgramLock next(folder.folder());
    QVERIFY(next.acquire());
    ProgramLock second(folder.folder());
    QVERIFY(!second.acquire());
}

QTEST_GUILESS_MAIN(AppProgramLock)
#include "tst_app_programlock.moc"

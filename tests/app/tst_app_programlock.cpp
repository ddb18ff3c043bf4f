// One copy of the program per folder: the lock is held by the first, refused
// to a second, released at the end, and taken over after a crash. Whatever
// else keeps it from being taken refuses the start, saying why, with every
// file as it was; a lock from another computer is taken over only when the
// user says so.

#include "app/ProgramLock.h"
#include "tests/support/Program.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFolder.h"
#include "tests/support/Testing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QByteArray thisHost = QSysInfo::machineHostName().toUtf8();

QByteArray lockOf(qint64 pid, const QByteArray &program, const QByteArray &host, const QByteArray &machineId)
{
    return QByteArray::number(pid) + '\n' + program + '\n' + host + '\n' + machineId + '\n';
}

// What a lock of this process holds.
QByteArray ownLock() { return lockOf(getpid(), "Dudozive", thisHost, QSysInfo::machineUniqueId()); }

// Every entry of the folder with its bytes ("<no file>" for anything but a file, which is never opened).
QMap<QString, QByteArray> contentsOf(const TestFolder &folder)
{
    QMap<QString, QByteArray> contents;
    for (const QString &name : folder.files())
        contents.insert(name, folder.read(name));
    return contents;
}

// Gives the folder a team list, for a start to leave alone, and puts something
// of that kind in the lock's place: "folder", "pipe", "link" (to a file
// outside), "dangling" (a link leading nowhere), "device" (a link to one),
// "stale" (a lock of this computer no process holds) or "none".
void placeLock(const TestFolder &folder, const QString &kind)
{
    folder.write(ProgramFolder::teamListName, crlfLines({"alpha"}));
    const QString lock = folder.filePath(ProgramFolder::lockName);
    const QString outside = QDir(folder.parentPath()).filePath(QStringLiteral("victim.rob"));
    bool placed = true;
    if (kind == QLatin1String("folder"))
        placed = QDir().mkdir(lock);
    else if (kind == QLatin1String("pipe"))
        placed = mkfifo(QFile::encodeName(lock).constData(), 0600) == 0;
    else if (kind == QLatin1String("link"))
        placed = QFile::link(outside, lock);
    else if (kind == QLatin1String("dangling"))
        placed = QFile::link(QDir(folder.parentPath()).filePath(QStringLiteral("nowhere")), lock);
    else if (kind == QLatin1String("device"))
        placed = QFile::link(QStringLiteral("/dev/zero"), lock);
    else if (kind == QLatin1String("stale"))
        folder.write(ProgramFolder::lockName, lockOf(12, "Dudozive", thisHost, QSysInfo::machineUniqueId()));
    if (!placed)
        qFatal("cannot put a %s in the lock's place", qPrintable(kind));
}

// The program's run in a child process, a brief one: 0 once it ran with the
// lock, 1 when refused, 2 when another copy was running at the same time.
int runBriefly(const TestFolder &folder, const QByteArray &running)
{
    ProgramLock lock(folder.folder());
    if (!lock.acquire())
        return 1;
    // Made by every copy that runs, and removed as it ends: a second one running meanwhile finds it.
    const int mark = ::open(running.constData(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    if (mark < 0)
        return 2;
    usleep(2000);
    ::close(mark);
    ::unlink(running.constData());
    return 0;
}

} // namespace

Q_DECLARE_METATYPE(Answer)

class AppProgramLock : public QObject
{
    Q_OBJECT

private slots:
    void secondCopyIsRefused();
    void lockNamesItsOwner();
    void lockLeftByADeadProcessIsTakenOver();
    void copiesStartingTogetherShareNoRun_data();
    void copiesStartingTogetherShareNoRun();
    void staleLockIsTakenOver_data();
    void staleLockIsTakenOver();
    void lockFromAnotherComputer_data();
    void lockFromAnotherComputer();
    void lockThatIsNoFileRefuses_data();
    void lockThatIsNoFileRefuses();
    void lockThatCannotBeWrittenRefuses_data();
    void lockThatCannotBeWrittenRefuses();
    void folderNothingCanBeWrittenInStarts_data();
    void folderNothingCanBeWrittenInStarts();
    void lockPutInItsPlaceStays();
};

void AppProgramLock::secondCopyIsRefused()
{
    TestFolder folder;
    ScriptedDialogs dialogs;
    {
        ProgramLock first(folder.folder());
        QVERIFY(first.acquire());
        QVERIFY(folder.exists(ProgramFolder::lockName));
        const QMap<QString, QByteArray> before = contentsOf(folder);
        ProgramLock second(folder.folder());
        QVERIFY(!second.acquire());
        QCOMPARE(dialogs.messages(), QStringList{ProgramLock::alreadyRunningMessage});
        // The refused copy leaves the lock to the first.
        QCOMPARE(contentsOf(folder), before);
    }
    QVERIFY(!folder.exists(ProgramFolder::lockName));
    dialogs.clear();
    ProgramLock next(folder.folder());
    QVERIFY(next.acquire());
    QCOMPARE(dialogs.messages(), QStringList());
}

void AppProgramLock::lockNamesItsOwner()
{
    TestFolder folder;
    ScriptedDialogs dialogs;
    ProgramLock lock(ProgramFolder(folder.path(), QStringLiteral("Scout")));
    QVERIFY(lock.acquire());
    // QLockFile's lines, which the earlier versions read: process id, program, host name, machine id.
    QCOMPARE(folder.read(ProgramFolder::lockName), lockOf(getpid(), "Scout", thisHost, QSysInfo::machineUniqueId()));
}

void AppProgramLock::lockLeftByADeadProcessIsTakenOver()
{
    TestFolder folder;
    ScriptedDialogs dialogs;
    const pid_t child = fork();
    if (child == 0) {
        // Ends without releasing the lock, as a killed program does.
        ProgramLock crashed(folder.folder());
        _exit(crashed.acquire() ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QCOMPARE(folder.read(ProgramFolder::lockName), lockOf(child, "Dudozive", thisHost, QSysInfo::machineUniqueId()));

    ProgramLock next(folder.folder());
    QVERIFY(next.acquire());
    QCOMPARE(folder.read(ProgramFolder::lockName), ownLock());
    ProgramLock third(folder.folder());
    QVERIFY(!third.acquire());
    QCOMPARE(dialogs.messages(), QStringList{ProgramLock::alreadyRunningMessage});
}

void AppProgramLock::copiesStartingTogetherShareNoRun_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("no lock") << "none";
    // Taken over by whichever copy holds it first; the others must see that one's.
    QTest::newRow("a stale lock") << "stale";
}

void AppProgramLock::copiesStartingTogetherShareNoRun()
{
    QFETCH(QString, kind);
    constexpr int copies = 8;
    constexpr int rounds = 30;
    TestFolder folder;
    ScriptedDialogs dialogs;
    const QByteArray running = QFile::encodeName(QDir(folder.parentPath()).filePath(QStringLiteral("running")));
    for (int round = 0; round < rounds; ++round) {
        placeLock(folder, kind);
        int go[2];
        QCOMPARE(pipe(go), 0);
        QList<pid_t> children;
        for (int copy = 0; copy < copies; ++copy) {
            const pid_t child = fork();
            if (child == 0) {
                char start = 0;
                ::close(go[1]);
                // All at once, as far as the scheduler lets them.
                if (read(go[0], &start, 1) < 0)
                    _exit(3);
                _exit(runBriefly(folder, running));
            }
            children.append(child);
        }
        ::close(go[0]);
        ::close(go[1]);
        int held = 0;
        for (const pid_t child : children) {
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status));
            QVERIFY2(WEXITSTATUS(status) <= 1, "two copies ran at once");
            held += WEXITSTATUS(status) == 0;
        }
        QVERIFY(held >= 1);
        QVERIFY(!folder.exists(ProgramFolder::lockName));
    }
}

void AppProgramLock::staleLockIsTakenOver_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("empty, as after a power cut") << QByteArray();
    QTest::newRow("cut off") << QByteArray("12");
    QTest::newRow("cut off in the host name") << QByteArray("12\nDudozive\nscouts-lap");
    QTest::newRow("not a lock") << QByteArray("#rup\r\n<**********>\r\n");
    QTest::newRow("a thousand times larger") << QByteArray(100'000, 'x');
    QTest::newRow("naming no host") << QByteArray("12\nDudozive\n\n");
    // No process holds the lock, whatever runs under its process id now: here
    // this very test program, as after a restart another Dudozive could.
    const QByteArray self = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
    QTest::newRow("this computer, its process id in use")
        << lockOf(getpid(), self, thisHost, QSysInfo::machineUniqueId());
    QTest::newRow("this computer, written by QLockFile")
        << lockOf(getpid(), self, thisHost, QSysInfo::machineUniqueId()) + QSysInfo::bootUniqueId() + '\n';
    QTest::newRow("this computer, no machine id")
        << QByteArray::number(getpid()) + '\n' + self + '\n' + thisHost + '\n';
}

void AppProgramLock::staleLockIsTakenOver()
{
    QFETCH(QByteArray, contents);
    TestFolder folder;
    ScriptedDialogs dialogs;
    folder.write(ProgramFolder::lockName, contents);

    ProgramLock next(folder.folder());
    QVERIFY(next.acquire());
    QVERIFY(dialogs.shown.isEmpty());
    QCOMPARE(folder.read(ProgramFolder::lockName), ownLock());
    ProgramLock second(folder.folder());
    QVERIFY(!second.acquire());
}

void AppProgramLock::lockFromAnotherComputer_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("host");
    QTest::addColumn<Answer>("answer");

    const QByteArray machineId = "8f3a0c5e6b1d4e7f9a2b3c4d5e6f7a8b";
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        const char *said = answer == Answer::Yes ? "Yes" : "No";
        QTest::addRow("another host name, %s", said)
            << lockOf(4242, "Dudozive", "scouts-laptop", machineId) << "scouts-laptop" << answer;
        QTest::addRow("written by an earlier version, %s", said)
            << QByteArray("4242\nDudozive\nscouts-laptop\n" + machineId + "\n" + machineId + "\n") << "scouts-laptop"
            << answer;
        QTest::addRow("no machine id, %s", said)
            << QByteArray("4242\nDudozive\nscouts-laptop\n") << "scouts-laptop" << answer;
        if (!QSysInfo::machineUniqueId().isEmpty() && QSysInfo::machineUniqueId() != machineId)
            QTest::addRow("this host name, another machine, %s", said)
                << lockOf(4242, "Dudozive", thisHost, machineId) << QString::fromUtf8(thisHost) << answer;
        QTest::addRow("a line break in the host name, %s", said)
            << lockOf(4242, "Dudozive", "scouts\rlaptop", machineId) << "scouts\\x0Dlaptop" << answer;
    }
}

void AppProgramLock::lockFromAnotherComputer()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, host);
    QFETCH(Answer, answer);
    TestFolder folder;
    ScriptedDialogs dialogs;
    folder.write(ProgramFolder::lockName, contents);
    const QMap<QString, QByteArray> before = contentsOf(folder);
    dialogs.answerQuestion(answer);

    {
        ProgramLock lock(folder.folder());
        QCOMPARE(lock.acquire(), answer == Answer::Yes);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.at(0).text,
                 QStringLiteral("dudozive.lock says Dudozive is running on %1 (process 4242). If it is no longer "
                                "running there, take this folder over?")
                     .arg(host));
        QCOMPARE(dialogs.questionDefaults, QList<Answer>{Answer::No});
        if (answer == Answer::Yes)
            QCOMPARE(folder.read(ProgramFolder::lockName), ownLock());
        else
            QCOMPARE(contentsOf(folder), before);
    }
    // No leaves it for the next start to ask again; the lock taken over goes at the end.
    const QMap<QString, QByteArray> atEnd = answer == Answer::Yes ? QMap<QString, QByteArray>() : before;
    QCOMPARE(contentsOf(folder), atEnd);
}

void AppProgramLock::lockThatIsNoFileRefuses_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("folder") << "folder" << ProgramLock::isAFolderMessage;
    // Opening it would wait for a writer for ever.
    QTest::newRow("named pipe") << "pipe" << ProgramLock::notARegularFileMessage;
    QTest::newRow("link to a file outside") << "link" << ProgramLock::notARegularFileMessage;
    QTest::newRow("link leading nowhere") << "dangling" << ProgramLock::notARegularFileMessage;
    QTest::newRow("link to a device") << "device" << ProgramLock::notARegularFileMessage;
}

void AppProgramLock::lockThatIsNoFileRefuses()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    TestFolder folder;
    ScriptedDialogs dialogs;
    placeLock(folder, kind);
    const QMap<QString, QByteArray> before = contentsOf(folder);
    const QStringList outside = folder.outsideSnapshot();

    {
        ProgramLock refused(folder.folder());
        QVERIFY(!refused.acquire());
        QCOMPARE(dialogs.messages(), QStringList{message});
    }
    QCOMPARE(contentsOf(folder), before);
    QCOMPARE(folder.outsideSnapshot(), outside);
    QCOMPARE(QFileInfo(folder.filePath(ProgramFolder::lockName)).isDir(), kind == QLatin1String("folder"));
}

void AppProgramLock::lockThatCannotBeWrittenRefuses_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("no lock yet") << "none";
    // Removed before the new one is written; once that fails no lock is left,
    // as after a clean end.
    QTest::newRow("a stale lock") << "stale";
}

void AppProgramLock::lockThatCannotBeWrittenRefuses()
{
    QFETCH(QString, kind);
    TestFolder folder;
    ScriptedDialogs dialogs;
    placeLock(folder, kind);
    QMap<QString, QByteArray> expected = contentsOf(folder);
    expected.remove(ProgramFolder::lockName);

    {
        // As on a full disk: no file may grow, so the lock's lines cannot be written.
        const FileSizeLimit full(0);
        ProgramLock refused(folder.folder());
        QVERIFY(!refused.acquire());
    }
    // The system's words, in the system's language.
    QCOMPARE(dialogs.messages(), QStringList{ProgramLock::cannotWriteMessage(QString::fromLocal8Bit(strerror(EFBIG)))});
    QCOMPARE(contentsOf(folder), expected);
}

void AppProgramLock::folderNothingCanBeWrittenInStarts_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"none", "stale", "folder", "pipe", "link"})
        QTest::newRow(kind) << kind;
}

void AppProgramLock::folderNothingCanBeWrittenInStarts()
{
    QFETCH(QString, kind);
    TestFolder folder;
    ScriptedDialogs dialogs;
    placeLock(folder, kind);
    const QMap<QString, QByteArray> before = contentsOf(folder);
    const auto readable = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(folder.parentPath(), readable | QFileDevice::WriteOwner));
    QVERIFY(QFile::setPermissions(folder.path(), readable));
    const auto writable =
        qScopeGuard([&] { QFile::setPermissions(folder.path(), readable | QFileDevice::WriteOwner); });

    {
        // A write-protected stick: no copy can change anything there.
        const Unprivileged user;
        ProgramLock lock(folder.folder());
        QVERIFY(lock.acquire());
    }
    QVERIFY(dialogs.shown.isEmpty());
    QCOMPARE(contentsOf(folder), before);
}

void AppProgramLock::lockPutInItsPlaceStays()
{
    TestFolder folder;
    ScriptedDialogs dialogs;
    {
        ProgramLock lock(folder.folder());
        QVERIFY(lock.acquire());
        // Removed by hand while the program runs, and taken by another copy.
        QVERIFY(QFile::remove(folder.filePath(ProgramFolder::lockName)));
        folder.write(ProgramFolder::lockName, "4242\nDudozive\nscouts-laptop\n");
    }
    QCOMPARE(folder.read(ProgramFolder::lockName), QByteArray("4242\nDudozive\nscouts-laptop\n"));
}

QTEST_GUILESS_MAIN(AppProgramLock)
#include "tst_app_programlock.moc"

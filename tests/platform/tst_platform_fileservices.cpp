#include "FileServices.h"

#include "Failure.h"
#include "TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

bool runningAsRoot()
{
#ifdef Q_OS_UNIX
    return geteuid() == 0;
#else
    return false;
#endif
}

QString canonical(const QString &path) { return QFileInfo(path).canonicalFilePath(); }

// A folder holding a.txt ("A"), b.txt ("B") and the folder sub.
void fillFolder(const TestFolder &folder)
{
    folder.write("a.txt", "A");
    folder.write("b.txt", "B");
    if (!QDir(folder.path()).mkdir("sub"))
        qFatal("cannot create sub");
}

} // namespace

class TestFileServices : public QObject
{
    Q_OBJECT

private slots:
    void fileExists_data();
    void fileExists();
    void renameFile_data();
    void renameFile();
    void deleteFile_data();
    void deleteFile();
    void setCurrentDirEntersFolder();
    void setCurrentDirFails_data();
    void setCurrentDirFails();
    void isBareFileName_data();
    void isBareFileName();
};

void TestFileServices::fileExists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");

    QTest::newRow("file") << "a.txt" << true;
    QTest::newRow("file by full path") << "<folder>/a.txt" << true;
    QTest::newRow("missing") << "c.txt" << false;
    QTest::newRow("folder") << "sub" << false;
    QTest::newRow("empty name") << "" << false;
}

void TestFileServices::fileExists()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);

    TestFolder folder;
    fillFolder(folder);
    name.replace("<folder>", folder.path());
    QCOMPARE(FileServices::fileExists(name), exists);
}

void TestFileServices::renameFile_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("renamed");
    // The folder afterwards: each file with its content.
    QTest::addColumn<QStringList>("after");

    QTest::newRow("to a new name") << "a.txt" << "c.txt" << true << QStringList{"b.txt=B", "c.txt=A"};
    QTest::newRow("target exists") << "a.txt" << "b.txt" << false << QStringList{"a.txt=A", "b.txt=B"};
    QTest::newRow("target is a folder") << "a.txt" << "sub" << false << QStringList{"a.txt=A", "b.txt=B"};
    QTest::newRow("missing source") << "c.txt" << "d.txt" << false << QStringList{"a.txt=A", "b.txt=B"};
    QTest::newRow("missing source, target exists") << "c.txt" << "b.txt" << false << QStringList{"a.txt=A", "b.txt=B"};
    QTest::newRow("into a folder") << "a.txt" << "sub/a.txt" << true << QStringList{"b.txt=B", "sub/a.txt=A"};
}

void TestFileServices::renameFile()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, renamed);
    QFETCH(QStringList, after);

    TestFolder folder;
    fillFolder(folder);
    QCOMPARE(FileServices::renameFile(from, to), renamed);

    QStringList files;
    for (const QString name : {"a.txt", "b.txt", "c.txt", "d.txt", "sub/a.txt"}) {
        if (FileServices::fileExists(name))
            files.append(name + "=" + QString::fromLatin1(folder.read(name)));
    }
    QCOMPARE(files, after);
    QVERIFY(QFileInfo(folder.filePath("sub")).isDir());
}

void TestFileServices::deleteFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("deleted");

    QTest::newRow("file") << "a.txt" << true;
    QTest::newRow("missing") << "c.txt" << false;
    QTest::newRow("folder") << "sub" << false;
    QTest::newRow("empty name") << "" << false;
}

void TestFileServices::deleteFile()
{
    QFETCH(QString, name);
    QFETCH(bool, deleted);

    TestFolder folder;
    fillFolder(folder);
    QCOMPARE(FileServices::deleteFile(name), deleted);
    QCOMPARE(folder.exists("a.txt"), name != "a.txt");
    QVERIFY(folder.exists("b.txt"));
    QVERIFY(QFileInfo(folder.filePath("sub")).isDir());
}

void TestFileServices::setCurrentDirEntersFolder()
{
    TestFolder folder;
    fillFolder(folder);
    FileServices::setCurrentDir("sub");
    QCOMPARE(canonical(FileServices::currentDir()), canonical(folder.filePath("sub")));
    // Fixed names are now used relative to it.
    QVERIFY(!FileServices::fileExists("a.txt"));
    FileServices::setCurrentDir(folder.path());
    QCOMPARE(canonical(FileServices::currentDir()), canonical(folder.path()));
    QVERIFY(FileServices::fileExists("a.txt"));
}

void TestFileServices::setCurrentDirFails_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing folder") << "nowhere" << "File not found";
    QTest::newRow("empty name") << "" << "File not found";
    QTest::newRow("a file") << "a.txt" << "File not found";
    QTest::newRow("folder that cannot be entered") << "locked" << "File access denied";
}

void TestFileServices::setCurrentDirFails()
{
    QFETCH(QString, name);
    QFETCH(QString, message);

    TestFolder folder;
    fillFolder(folder);
    QVERIFY(QDir(folder.path()).mkdir("locked"));
    QVERIFY(QFile::setPermissions(folder.filePath("locked"), QFileDevice::ReadOwner));
    const auto unlock = qScopeGuard([&] {
        QFile::setPermissions(folder.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    if (name == "locked" && runningAsRoot())
        QSKIP("permissions do not stop root from entering a folder");

    try {
        FileServices::setCurrentDir(name);
        QFAIL("no failure raised");
    } catch (const Failure &failure) {
        QCOMPARE(failure.message(), message);
    }
    QCOMPARE(canonical(FileServices::currentDir()), canonical(folder.path()));
}

void TestFileServices::isBareFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bare");

    QTest::newRow("plain") << "alpha" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("with a dot") << "a.b" << true;
    QTest::newRow("with blanks") << "team 6810" << true;
    QTest::newRow("parent folder") << "../x" << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("drive") << "C:x" << false;
    QTest::newRow("absolute") << "/abs" << false;
    QTest::newRow("trailing slash") << "alpha/" << false;
}

void TestFileServices::isBareFileName()
{
    QFETCH(QString, name);
    QFETCH(bool, bare);
    QCOMPARE(FileServices::isBareFileName(name), bare);
}

QTEST_GUILESS_MAIN(TestFileServices)
#include "tst_platform_fileservices.moc"

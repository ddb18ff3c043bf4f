#include "platform/Failure.h"
#include "platform/FileServices.h"
#include "tests/support/TestFolder.h"
#include "tests/support/Testing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder holding a.txt ("A"), b.txt ("B") and the folder sub.
void fillFolder(const TestFolder &folder)
{
    folder.write("a.txt", "A");
    folder.write("b.txt", "B");
    // The tests rely on this subfolder, so a failure here ends the whole run instead of showing up
    // later as a wrong result.
    if (!QDir(folder.path()).mkdir("sub"))
        qFatal("cannot create sub");
}

// How many descriptors the process holds open.
int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::System).size());
}

// The name's path in the folder; an empty name stays empty, naming no file.
QString pathIn(const TestFolder &folder, const QString &name) { return name.isEmpty() ? name : folder.filePath(name); }

} // namespace

class TestFileServices : public QObject
{
    Q_OBJECT

private slots:
    void fileExists_data();
    void fileExists();
    void readableFromState_data();
    void readableFromState();
    void renameFile_data();
    void renameFile();
    void deleteFile_data();
    void deleteFile();
    void removesLeftTemporaryFiles();
    void removesLeftWorkFolders();
    void replacedFilesLetGo();
};

void TestFileServices::fileExists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");

    QTest::newRow("file") << "a.txt" << true;
    // The folder does not exist yet when the table is filled, so the row holds a marker, which
    // fileExists replaces with the real path.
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
    QCOMPARE(FileServices::fileExists(pathIn(folder, name)), exists);
}

void TestFileServices::readableFromState_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("readable");

    QTest::newRow("file") << "file" << true;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("named pipe") << "pipe" << true;
    QTest::newRow("link to a file") << "toFile" << true;
    QTest::newRow("link to a folder") << "toFolder" << false;
    QTest::newRow("link leading nowhere") << "toNothing" << false;
    QTest::newRow("missing") << "missing" << false;
}

// From the state just looked at, as from the name alone, with a second look for a link only.
void TestFileServices::readableFromState()
{
    QFETCH(QString, name);
    QFETCH(bool, readable);
    TestFolder folder;
    folder.write("file", "x");
    QVERIFY(QDir(folder.path()).mkdir("folder"));
    QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath("pipe")).constData(), 0600), 0);
    QVERIFY(QFile::link(folder.filePath("file"), folder.filePath("toFile")));
    QVERIFY(QFile::link(folder.filePath("folder"), folder.filePath("toFolder")));
    QVERIFY(QFile::link(folder.filePath("nothing"), folder.filePath("toNothing")));
    const QString path = folder.filePath(name);

    QCOMPARE(FileServices::readableFileExists(path), readable);
    QCOMPARE(FileServices::readableFileExists(path, FileServices::stateOf(path)), readable);
}

void TestFileServices::renameFile_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("renamed");
    // The folder afterwards: each file with its content.
    QTest::addColumn<QStringList>("after");

    // An existing target is never overwritten: renaming a.txt to b.txt returns false and leaves
    // both contents as they were.
    QTest::newRow("to a new name") << "a.txt"
                                   << "c.txt" << true << QStringList{"b.txt=B", "c.txt=A"};
    QTest::newRow("target exists") << "a.txt"
                                   << "b.txt" << false << QStringList{"a.txt=A", "b.txt=B"};
    QTest::newRow("target is a folder") << "a.txt"
                                        << "sub" << false << QStringList{"a.txt=A", "b.txt=B"};
    QTest::newRow("missing source") << "c.txt"
                                    << "d.txt" << false << QStringList{"a.txt=A", "b.txt=B"};
    QTest::newRow("missing source, target exists") << "c.txt"
                                                   << "b.txt" << false << QStringList{"a.txt=A", "b.txt=B"};
    QTest::newRow("into a folder") << "a.txt"
                                   << "sub/a.txt" << true << QStringList{"b.txt=B", "sub/a.txt=A"};
}

void TestFileServices::renameFile()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, renamed);
    QFETCH(QStringList, after);

    TestFolder folder;
    fillFolder(folder);
    QCOMPARE(FileServices::renameFile(folder.filePath(from), folder.filePath(to)), renamed);

    QStringList files;
    // Looks up the names that the rows can produce, in the order used by the after column.
    // Renaming a.txt to c.txt skips a.txt, which is gone, and gives "b.txt=B", "c.txt=A".
    for (const QString name : {"a.txt", "b.txt", "c.txt", "d.txt", "sub/a.txt"}) {
        if (FileServices::fileExists(folder.filePath(name)))
            files.append(name + "=" + QString::fromLatin1(folder.read(name)));
    }
    QCOMPARE(files, after);
    // Matters most for the row that renames onto sub: the folder must not be replaced by the file.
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
    QCOMPARE(FileServices::deleteFile(pathIn(folder, name)), deleted);
    // a.txt is gone only in the row that names it; after trying the missing c.txt it must still be
    // there.
    QCOMPARE(folder.exists("a.txt"), name != "a.txt");
    QVERIFY(folder.exists("b.txt"));
    QVERIFY(QFileInfo(folder.filePath("sub")).isDir());
}

// What a kill left of the program's writes goes, and nothing else: not a file
// of a name close to the pattern, nor what a link leads to.
void TestFileServices::removesLeftTemporaryFiles()
{
    TestFolder folder;
    const QStringList kept{"alpha.rob", "dudozive-a1b2c.tmp", "dudozive-a1b2c3.tmp.jpg", "notes.tmp", "teams.bak"};
    for (const QString &name : kept)
        folder.write(name, "kept");
    for (const char *name : {"dudozive-a1b2c3.tmp", "DUDOZIVE-Q9W8E7.TMP"})
        folder.write(name, "left by a kill");
    QVERIFY(QFile::link(folder.parentPath() + "/victim.rob", folder.filePath("dudozive-l1nk00.tmp")));
    // A link of the pattern to a folder outside goes as a link, the folder and its files stay.
    QVERIFY(QDir(folder.parentPath()).mkdir("outside"));
    folder.write("../outside/photo0.png", "outside");
    QVERIFY(QFile::link(folder.parentPath() + "/outside", folder.filePath("dudozive-l1nk01.tmp")));
    const QStringList outside = folder.outsideSnapshot();

    FileServices::removeLeftTemporaryFiles(folder.folder());

    QCOMPARE(folder.files(), kept);
    QCOMPARE(folder.read("alpha.rob"), QByteArray("kept"));
    QCOMPARE(folder.outsideSnapshot(), outside);
}

// A work folder a kill left goes with its files, without following a link in
// it; one holding a folder, which the program never makes, stays.
void TestFileServices::removesLeftWorkFolders()
{
    TestFolder folder;
    QDir program(folder.path());
    QVERIFY(program.mkdir("dudozive-w0rk00.tmp"));
    for (const char *name : {"workbook.xlsx", "photo0.png", "lxwtmp123"})
        folder.write(QStringLiteral("dudozive-w0rk00.tmp/") + name, "left by a kill");
    QVERIFY(QFile::link(folder.parentPath() + "/victim.rob", folder.filePath("dudozive-w0rk00.tmp/victim.rob")));
    QVERIFY(QFile::link(folder.parentPath(), folder.filePath("dudozive-w0rk00.tmp/up")));
    QVERIFY(program.mkdir("DUDOZIVE-EMPTY0.TMP"));
    QVERIFY(program.mkpath("dudozive-deep00.tmp/inner"));
    folder.write("dudozive-deep00.tmp/photo0.png", "left");
    // A folder of another name is the user's.
    QVERIFY(program.mkdir("dudozive-w0rk00"));
    folder.write("dudozive-w0rk00/photo0.png", "kept");
    const QStringList outside = folder.outsideSnapshot();

    FileServices::removeLeftTemporaryFiles(folder.folder());

    QCOMPARE(folder.files(), (QStringList{"dudozive-deep00.tmp", "dudozive-w0rk00"}));
    QCOMPARE(QDir(folder.filePath("dudozive-deep00.tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"inner"});
    QCOMPARE(folder.read("dudozive-w0rk00/photo0.png"), QByteArray("kept"));
    QCOMPARE(folder.outsideSnapshot(), outside);
}

// Files that replaced ones are written, the replaced ones held until freed on
// worker threads, and every descriptor let go once the batch's holder goes.
void TestFileServices::replacedFilesLetGo()
{
    TestFolder folder;
    for (int k = 0; k < 20; ++k)
        folder.write(QStringLiteral("t%1.rob").arg(k), "old");
    const int before = openDescriptors();
    // One still read through a descriptor opened before it was replaced.
    const int reading = ::open(QFile::encodeName(folder.filePath("t0.rob")).constData(), O_RDONLY);
    {
        FileServices::ReplacedFiles replaced;
        for (int k = 0; k < 20; ++k) {
            FileServices::StagedFile file(folder.filePath(QStringLiteral("t%1.rob").arg(k)),
                                          FileServices::Placing::Replace, FileServices::Sync::ToDisk);
            file.write("new");
            file.commit(&replaced);
        }
        // A file made anew replaces nothing.
        FileServices::StagedFile fresh(folder.filePath("fresh.rob"), FileServices::Placing::Replace,
                                       FileServices::Sync::ToDisk);
        fresh.write("fresh");
        fresh.commit(&replaced);
    }
    char old[4] = {};
    QCOMPARE(::read(reading, old, 3), 3);
    QCOMPARE(QByteArray(old), QByteArray("old"));
    ::close(reading);
    QCOMPARE(openDescriptors(), before);
    for (int k = 0; k < 20; ++k)
        QCOMPARE(folder.read(QStringLiteral("t%1.rob").arg(k)), QByteArray("new"));
    QCOMPARE(folder.read("fresh.rob"), QByteArray("fresh"));
    QCOMPARE(folder.files().size(), 21);
}

// Runs with a QCoreApplication and no GUI, as these tests open no windows.
QTEST_GUILESS_MAIN(TestFileServices)
#include "tst_platform_fileservices.moc"

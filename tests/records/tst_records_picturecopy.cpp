/*
 * Checks how TeamStore::copyPictureIn() brings a chosen picture into the program folder and which
 * name it returns. A row sets up the folder and the chosen file, and the call must return the
 * expected name, leave the photo's bytes under it, and add a file only where the row says so.
 * Names are built from the team and the chosen file's extension, with -2, -3 and so on when taken;
 * a file directly in the folder keeps its name if a team file's line can hold it. The refusals
 * check the message and that the folder stays empty.
 */
#include "platform/Failure.h"
#include "records/TeamStore.h"
#include "tests/support/TestFolder.h"
#include "tests/support/Testing.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Sameness is judged by content, so these bytes only have to differ from the "other bytes" that
// copyPictureIn() writes.
const QByteArray photo("the chosen photo's bytes");

} // namespace

class TestPictureCopy : public QObject
{
    Q_OBJECT

private slots:
    void copyPictureIn_data();
    void copyPictureIn();
    void refusals_data();
    void refusals();
};

void TestPictureCopy::copyPictureIn_data()
{
    QTest::addColumn<QString>("team");
    // The chosen file: "elsewhere/" and its name beside the program folder, else a path inside it.
    QTest::addColumn<QString>("chosen");
    // What the folder holds before, each "name" a file of other bytes, "name=" one of the
    // photo's bytes, "name/" a folder, "name>" a link leading nowhere.
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("copied");

    QTest::newRow("from elsewhere: named after the team")
        << "254"
        << "elsewhere/IMG_0042.JPG" << QStringList() << "254.JPG" << true;
    QTest::newRow("directly in the folder: its own name")
        << "254"
        << "robot.png" << QStringList{"robot.png="} << "robot.png" << false;
    // sub/ is made too, since the path goes through it before coming back.
    QTest::newRow("in the folder by a roundabout path")
        << "254"
        << "sub/../robot.png" << QStringList{"robot.png=", "sub/"} << "robot.png" << false;
    QTest::newRow("in a folder inside it: copied")
        << "254"
        << "sub/robot.png" << QStringList{"sub/", "sub/robot.png="} << "254.png" << true;
    QTest::newRow("a name taken by other bytes") << "254"
                                                 << "elsewhere/a.png" << QStringList{"254.png"} << "254-2.png" << true;
    QTest::newRow("the first free name") << "254"
                                         << "elsewhere/a.png" << QStringList{"254.png", "254-2.png"} << "254-3.png"
                                         << true;
    // Taken names are tried in turn: 254.png holds other bytes and is passed over, 254-2.png holds
    // the photo's and is returned without a new file.
    QTest::newRow("the same bytes further on")
        << "254"
        << "elsewhere/a.png" << QStringList{"254.png", "254-2.png="} << "254-2.png" << false;
    QTest::newRow("a folder of the name") << "254"
                                          << "elsewhere/a.png" << QStringList{"254.png/"} << "254-2.png" << true;
    // The name counts as taken although nothing is at the link's end; a check that follows links,
    // such as QFile::exists(), would call it free.
    QTest::newRow("a link leading nowhere") << "254"
                                            << "elsewhere/a.png" << QStringList{"254.png>"} << "254-2.png" << true;
    // The folder is empty here, so the -2 comes from the name being reserved and not from a file.
    QTest::newRow("never the default picture's name") << "bksub"
                                                      << "elsewhere/a.jpg" << QStringList() << "bksub-2.jpg" << true;
    // Both endings are carried over: a.jpg.bmp gives 254.jpg.bmp, not 254.bmp.
    QTest::newRow("read as a JPEG by its name, the copy too")
        << "254"
        << "elsewhere/a.jpg.bmp" << QStringList() << "254.jpg.bmp" << true;
    QTest::newRow("no extension") << "254"
                                  << "elsewhere/photo" << QStringList() << "254" << true;
    // Its name cannot stand in a team file's line: it comes in under the team's.
    QTest::newRow("in the folder under a name no line holds")
        << "254"
        << "two\nlines.png" << QStringList{"two\nlines.png="} << "254.png" << true;
    QTest::newRow("in the folder under a name the code page cannot hold")
        << "254" << QString::fromUtf8("\xd0\xa4\xd0\xbe\xd1\x82\xd0\xbe.png")
        << QStringList{QString::fromUtf8("\xd0\xa4\xd0\xbe\xd1\x82\xd0\xbe.png=")} << "254.png" << true;
}

// A picture chosen outside the program folder comes into it under a name of
// the team's, never in place of a file; one inside keeps its name.
void TestPictureCopy::copyPictureIn()
{
    QFETCH(QString, team);
    QFETCH(QString, chosen);
    QFETCH(QStringList, before);
    QFETCH(QString, name);
    QFETCH(bool, copied);
    TestFolder folder;
    const QString elsewhere = folder.parentPath() + QStringLiteral("/elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    // Entries are made in the order given, so a row lists a folder before the file inside it, as
    // with sub/ and sub/robot.png=.
    for (const QString &entry : before) {
        if (entry.endsWith(u'/'))
            QVERIFY(QDir(folder.path()).mkpath(entry));
        else if (entry.endsWith(u'>'))
            QVERIFY(QFile::link(folder.filePath(QStringLiteral("nowhere")), folder.filePath(entry.chopped(1))));
        else
            folder.write(entry.endsWith(u'=') ? entry.chopped(1) : entry,
                         entry.endsWith(u'=') ? photo : QByteArray("other bytes"));
    }
    const QString source =
        chosen.startsWith(u"elsewhere/") ? folder.parentPath() + u'/' + chosen : folder.filePath(chosen);
    if (chosen.startsWith(u"elsewhere/")) {
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(photo);
    }
    // Taken after the setup and before the call, so that a difference later is the call's doing.
    const QStringList filesBefore = folder.files();

    QCOMPARE(folder.store().copyPictureIn(source, team), name);

    QCOMPARE(folder.read(name), photo);
    QStringList expected = filesBefore;
    if (copied)
        expected.append(name);
    // The new name was appended at the end; sorting brings the list into the order it is compared
    // in.
    expected.sort();
    QCOMPARE(folder.files(), expected);
    // What the folder held is left as it was.
    for (const QString &entry : before) {
        if (!entry.endsWith(u'/') && !entry.endsWith(u'>') && !entry.endsWith(u'='))
            QCOMPARE(folder.read(entry), QByteArray("other bytes"));
    }
}

void TestPictureCopy::refusals_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("message");

    QTest::newRow("gone") << "elsewhere/gone.png"
                          << "gone.png: File not found";
    QTest::newRow("a folder") << "elsewhere/folder.png"
                              << "File access denied";
    QTest::newRow("a team file's extension") << "elsewhere/a.ROB"
                                             << "254.ROB is a team file's name, which no picture takes";
    // The copy's name would split the team file's line.
    QTest::newRow("a line break in its extension")
        << "elsewhere/a.jpg\n.png"
        << "\"254.jpg\\x0A.png\" holds a control character, which no file name of the program may";
}

// Nothing is made in the folder when the picture cannot be copied.
void TestPictureCopy::refusals()
{
    QFETCH(QString, chosen);
    QFETCH(QString, message);
    TestFolder folder;
    // Makes elsewhere as well as the folder posing as a picture; the file opened below needs it.
    QVERIFY(QDir(folder.parentPath()).mkpath(QStringLiteral("elsewhere/folder.png")));
    QFile file(folder.parentPath() + QStringLiteral("/elsewhere/a.jpg\n.png"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(photo);
    // Closed first so the buffered bytes are in the file that QFile::copy() reads by its name.
    file.close();
    // Made as a real file, so a.ROB is refused for its name and not for being absent.
    QVERIFY(QFile::copy(file.fileName(), folder.parentPath() + QStringLiteral("/elsewhere/a.ROB")));

    QCOMPARE(failureOf(
                 [&] { folder.store().copyPictureIn(folder.parentPath() + u'/' + chosen, QStringLiteral("254")); }),
             message);
    QCOMPARE(folder.files(), QStringList());
}

QTEST_GUILESS_MAIN(TestPictureCopy)
#include "tst_records_picturecopy.moc"

/*
 * Imports texts that hold several teams and checks the team files made, the names reported and the
 * failure message. A "$" line starts a team; of the lines after it, those beginning with "#", "-"
 * or "!" reach the team's file and the rest are dropped. runImport turns a thrown Failure into a
 * string beside the lists, so a test can check what was done before the import stopped. Each test
 * works in a TestFolder of its own, and its input has to be written before runImport is called.
 */
#include "import/TextImport.h"
#include "platform/Failure.h"
#include "tests/support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>

namespace {

const QString inputName = QStringLiteral("input.txt");

// What one import reported, with a thrown Failure flattened to its message.
struct Outcome
{
    // One name for each "$" line dealt with, in input order, repeats and teams whose file was
    // already there included.
    QStringList rows;
    // Names refused as file names; these do not appear in rows.
    QStringList skipped;
    QStringList leftAlone;
    // Empty when the import ran to its end.
    QString failure;
};

// Imports the input file at inputPath into the folder's team files.
Outcome runImport(const TestFolder &folder, const QString &inputPath)
{
    // Declared outside the try and filled by reference, so the rows reported before a Failure are
    // still there to return.
    ImportOutcome imported;
    QString failure;
    try {
        importCombinedText(folder.store(), inputPath, imported);
    } catch (const Failure &error) {
        failure = error.message();
    }
    return {imported.rows, imported.skipped, imported.leftAlone, failure};
}

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

const QByteArray example = crlfLines({"$alpha", "#rup", "-fast", "%x", "$bravo", "!limbo"});

} // namespace

class TestImport : public QObject
{
    Q_OBJECT

private slots:
    void splitsTeams_data();
    void splitsTeams();
    void existingFileLeftAlone();
    void missingInput();
    void unsafeNamesSkipped_data();
    void unsafeNamesSkipped();
    void failedCreateStops_data();
    void failedCreateStops();
};

void TestImport::splitsTeams_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArrayList>("contents");

    const QStringList bothRows{"alpha", "bravo"};
    const QStringList bothFiles{"alpha.rob", "bravo.rob"};
    // The same bytes are expected for every kind of line end in the input, since the team files
    // get CR LF throughout.
    const QByteArrayList bothContents{"#rup\r\n-fast\r\n", "!limbo\r\n"};

    QTest::newRow("example") << example << bothRows << bothFiles << bothContents;
    QTest::newRow("LF only") << QByteArray("$alpha\n#rup\n-fast\n%x\n$bravo\n!limbo\n") << bothRows << bothFiles
                             << bothContents;
    QTest::newRow("CR only") << QByteArray("$alpha\r#rup\r-fast\r%x\r$bravo\r!limbo\r") << bothRows << bothFiles
                             << bothContents;
    // The final "!limbo" has no line end in the input but gets one in bravo.rob.
    QTest::newRow("mixed ends, last line unended")
        << QByteArray("$alpha\r\n#rup\r-fast\n%x\r\n$bravo\r!limbo") << bothRows << bothFiles << bothContents;
    // "-early" comes before any "$" line and belongs to no team. Of the lines after "$alpha" only
    // "-x" has a first character that is kept.
    QTest::newRow("before first team, empty and other lines")
        << QByteArray("#rdown\r\n-early\r\n\r\n$alpha\r\n\r\n@pic.jpg\r\n^a\r\n&b\r\n<**********>\r\nplain\r\n-x\r\n")
        << QStringList{"alpha"} << QStringList{"alpha.rob"} << QByteArrayList{"-x\r\n"};
    QTest::newRow("no team line") << crlfLines({"#rup", "-fast"}) << QStringList() << QStringList() << QByteArrayList();
    QTest::newRow("empty input") << QByteArray() << QStringList() << QStringList() << QByteArrayList();
    // A team with nothing to keep still gets its file, zero bytes long.
    QTest::newRow("team without lines") << crlfLines({"$alpha", "$bravo", "-b"}) << bothRows << bothFiles
                                        << QByteArrayList{"", "-b\r\n"};
    QTest::newRow("same team twice keeps the first")
        << crlfLines({"$alpha", "-first", "$alpha", "-second"}) << QStringList{"alpha", "alpha"}
        << QStringList{"alpha.rob"} << QByteArrayList{"-first\r\n"};
    // The row shows the name up to the dot, while the file keeps all of it: "a.b" gives row "a"
    // and file a.b.rob.
    QTest::newRow("dotted name") << crlfLines({"$a.b", "#rup"}) << QStringList{"a"} << QStringList{"a.b.rob"}
                                 << QByteArrayList{"#rup\r\n"};
    // An empty name is not refused; its file is the extension alone.
    QTest::newRow("empty name") << crlfLines({"$", "-x"}) << QStringList{""} << QStringList{".rob"}
                                << QByteArrayList{"-x\r\n"};
    // Read and written a piece at a time, each as long as a window's file at most.
    const QByteArray longNote = "-" + QByteArray(3 * 1024 * 1024 + 5, 'n');
    // Exactly 1 MiB with its "-", so the line end falls just past that length; the longer note is
    // 3 MiB and 6 bytes.
    const QByteArray pieceNote = "-" + QByteArray(1024 * 1024 - 1, 'p');
    // The long "%" line has to be dropped to its end: no later part of it may be taken for a line
    // of its own.
    QTest::newRow("lines longer than a piece copied whole")
        << crlfLines({"$alpha", longNote, "%" + longNote, pieceNote, "#rup", "$bravo", longNote}) << bothRows
        << bothFiles << QByteArrayList{crlfLines({longNote, pieceNote, "#rup"}), crlfLines({longNote})};
    // Bytes such as 0x80 and 0xff are not valid UTF-8 here, so decoding and encoding the lines as
    // text would change them.
    QTest::newRow("every byte copied unchanged")
        << crlfLines({"$alpha", "-" + allBytesButLineEnds(), "#\x80\xff"}) << QStringList{"alpha"}
        << QStringList{"alpha.rob"} << QByteArrayList{crlfLines({"-" + allBytesButLineEnds(), "#\x80\xff"})};
}

void TestImport::splitsTeams()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, files);
    QFETCH(QByteArrayList, contents);
    TestFolder folder;
    folder.write(inputName, input);

    const Outcome outcome = runImport(folder, folder.filePath(inputName));

    QCOMPARE(outcome.failure, QString());
    QCOMPARE(outcome.rows, rows);
    QCOMPARE(outcome.skipped, QStringList());
    // The input lies among the team files, so it is in the listing too. The << appends it to files
    // itself, at the end, which leaves the indexes used below unchanged.
    QCOMPARE(folder.files(), sorted(files << inputName));
    for (qsizetype i = 0; i < contents.size(); ++i)
        QCOMPARE(folder.read(files.at(i)), contents.at(i));
}

void TestImport::existingFileLeftAlone()
{
    TestFolder folder;
    // Has a picture line and an unended last line, neither of which the import writes, so a
    // rewrite of any kind would show.
    const QByteArray old("@old.jpg\n#rdown");
    folder.write(QStringLiteral("alpha.rob"), old);
    folder.write(inputName, example);

    const Outcome outcome = runImport(folder, folder.filePath(inputName));

    QCOMPARE(outcome.failure, QString());
    // alpha is reported as a row although its file was left as it stood.
    QCOMPARE(outcome.rows, (QStringList{"alpha", "bravo"}));
    QCOMPARE(folder.read(QStringLiteral("alpha.rob")), old);
    QCOMPARE(folder.read(QStringLiteral("bravo.rob")), QByteArray("!limbo\r\n"));
}

void TestImport::missingInput()
{
    TestFolder folder;

    const Outcome outcome = runImport(folder, folder.filePath(QStringLiteral("absent.txt")));

    // The message gives the file's name without its folder.
    QCOMPARE(outcome.failure, QStringLiteral("absent.txt: File not found"));
    QCOMPARE(outcome.rows, QStringList());
    QCOMPARE(folder.files(), QStringList());
}

void TestImport::unsafeNamesSkipped_data()
{
    // "<outside>" stands for the folder around the program's folder.
    QTest::addColumn<QString>("name");

    QTest::newRow("parent folder") << QStringLiteral("../x");
    QTest::newRow("absolute path") << QStringLiteral("<outside>/x");
    // Refused on every platform, also where a backslash or a colon is an ordinary character in a
    // file name.
    QTest::newRow("drive and backslash") << QStringLiteral("C:\\x");
    QTest::newRow("backslash") << QStringLiteral("sub\\x");
    QTest::newRow("drive colon") << QStringLiteral("a:b");
}

void TestImport::unsafeNamesSkipped()
{
    QFETCH(QString, name);
    TestFolder folder;
    // The path exists only once the TestFolder does, so the data function cannot put it in the
    // row.
    name.replace(QLatin1String("<outside>"), folder.parentPath());
    // The input lies outside the program folder, and neither is the process's
    // working directory: the team files go into the program folder all the same.
    QFile input(QDir(folder.parentPath()).filePath(inputName));
    QVERIFY(input.open(QIODevice::WriteOnly));
    // The refused team sits between two good ones, so its lines would show up in alpha.rob or
    // bravo.rob if they were not dropped with it.
    input.write(crlfLines({"$alpha", "#rup", "$" + name.toUtf8(), "#rdown", "-evil", "$bravo", "-fast"}));
    input.close();
    // Taken after the input is written and closed, so the input itself does not count as a change.
    const QStringList outside = folder.outsideSnapshot();

    const Outcome outcome = runImport(folder, input.fileName());

    QCOMPARE(outcome.failure, QString());
    QCOMPARE(outcome.skipped, QStringList{name});
    QCOMPARE(outcome.rows, (QStringList{"alpha", "bravo"}));
    QCOMPARE(folder.outsideSnapshot(), outside);
    QCOMPARE(folder.files(), (QStringList{"alpha.rob", "bravo.rob"}));
    QCOMPARE(folder.read(QStringLiteral("alpha.rob")), QByteArray("#rup\r\n"));
    QCOMPARE(folder.read(QStringLiteral("bravo.rob")), QByteArray("-fast\r\n"));
}

void TestImport::failedCreateStops_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folderInTheWay");
    QTest::addColumn<QString>("message");

    // A folder of that name is a failure, not a team file to be left alone.
    QTest::newRow("target is a folder") << QStringLiteral("x") << QStringLiteral("x.rob")
                                        << QStringLiteral("File access denied");
    // 256 characters exceed the usual limit of 255 even before ".rob" is added. The error number
    // differs between platforms, so it is taken from errno's own constant.
    QTest::newRow("name too long") << QString(256, QLatin1Char('n')) << QString()
                                   << QStringLiteral("I/O error %1").arg(ENAMETOOLONG);
}

void TestImport::failedCreateStops()
{
    QFETCH(QString, name);
    QFETCH(QString, folderInTheWay);
    QFETCH(QString, message);
    TestFolder folder;
    if (!folderInTheWay.isEmpty())
        QVERIFY(QDir(folder.path()).mkdir(folderInTheWay));
    folder.write(inputName, crlfLines({"$alpha", "-a", "#rup", "$" + name.toUtf8(), "-lost", "$bravo", "-b"}));

    const Outcome outcome = runImport(folder, folder.filePath(inputName));

    // Both places marked %2 take the name, as in "File access denied: x.rob could not be written,
    // so the import stopped at team x".
    QCOMPARE(outcome.failure,
             QStringLiteral("%1: %2.rob could not be written, so the import stopped at team %2").arg(message, name));
    QCOMPARE(outcome.rows, QStringList{"alpha"});
    // The team before the failure is complete, and the one after it is not begun.
    QCOMPARE(folder.read(QStringLiteral("alpha.rob")), QByteArray("-a\r\n#rup\r\n"));
    QVERIFY(!folder.exists(QStringLiteral("bravo.rob")));
}

QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"

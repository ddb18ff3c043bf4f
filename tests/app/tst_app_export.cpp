#include "app/MainWindow.h"
#include "export/CsvExport.h"
#include "export/TextExport.h"
#include "import/TextImport.h"
#include "platform/FileServices.h"
#include "tests/support/Program.h"
#include "tests/support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

namespace {

// One line of each kind that matters to the text export. Only lines starting with #, - or ! come
// out, so this file yields four lines under its $alpha heading. The inner $ line has to be
// dropped, since $ starts a new team in the combined text. The comma and quotes show that text
// export does no quoting, and the bytes 80 and ff that it passes bytes through unchanged.
const QByteArray alphaFile =
    crlfLines({"@pic.jpg", "$Team 42", "#rup", "", "-fast, \"really\"", "%x", "!limbo", "-\x80\xff", "<**********>"});

// Two check boxes, an image, a memo and two edits, captions that need quotes.
const QByteArray layout =
    crlfLines({"320 200", "checkbox", "8",           "18",   "150",   "17",  "Ramp, up", "checkbox", "8",
               "38",      "150",      "17",          "Ball", "image", "170", "18",       "140",      "100",
               "picture", "memo",     "8",           "60",   "150",   "60",  "edit",     "8",        "130",
               "150",     "20",       "Team number", "edit", "8",     "150", "150",      "20",       "Say \"hi\""});

// Every team file of the folder, by name, with its bytes.
QMap<QString, QByteArray> teamFiles(const TestFolder &folder)
{
    // QMap sorts by name, so two folders compare equal whatever order their files were written in.
    QMap<QString, QByteArray> files;
    for (const QString &name : folder.files()) {
        // The match is case-sensitive and leaves out the input text that lies in the same folder.
        if (name.endsWith(QLatin1String(".rob")))
            files.insert(name, folder.read(name));
    }
    return files;
}

// A program folder with the shipped layout and one team listed, alpha.
struct OneTeam : Program
{
    OneTeam()
    {
        addShipped(QStringLiteral("edit.dat"));
        write(QStringLiteral("alpha.rob"), alphaFile);
        write(QStringLiteral("teams.lst"), "alpha\r\n");
    }
};

} // namespace

class TestExport : public QObject
{
    Q_OBJECT

private slots:
    void exportTextWritesTeamLines();
    void nothingWithoutAName_data();
    void nothingWithoutAName();
    void ownFilesAndLinksRefused_data();
    void ownFilesAndLinksRefused();
    void notAFileRefused_data();
    void notAFileRefused();
    void existingTargetAsked_data();
    void existingTargetAsked();
    void nameWithAFolder();
    void roundTrip_data();
    void roundTrip();
    void csvColumns();
    void csvFields_data();
    void csvFields();
    void cancelled_data();
    void cancelled();
};

void TestExport::exportTextWritesTeamLines()
{
    Program program;
    program.write(QStringLiteral("teams.lst"), crlfLines({"alpha", "ghost", "../up", "bravo", "alpha"}));
    program.write(QStringLiteral("alpha.rob"), alphaFile);
    // As a USB stick may leave it: the team's file all the same.
    program.write(QStringLiteral("bravo.ROB"), "#rdown\n-b\r-c");
    program.start();
    program.dialogs.answerInput(QStringLiteral("all.txt"));

    program.trigger(QStringLiteral("exportText"));

    QCOMPARE(program.read(QStringLiteral("all.txt")),
             crlfLines({"$alpha", "#rup", "-fast, \"really\"", "!limbo", "-\x80\xff", "$bravo", "#rdown", "-b", "-c"}));
    QCOMPARE(program.dialogs.messages(),
             QStringList{"2 teams exported to all.txt\nThese teams have no team file and were not exported: ghost\n"
                         "These rows name no file in the program's folder and were not exported: ../up"});
    QCOMPARE(program.dialogs.unanswered, QStringList());
}

// The optional keeps Cancel (no value) apart from an accepted but empty name (a value holding an
// empty string). Only the Cancel rows carry a prompt, because only they leave a dialog unanswered.
void TestExport::nothingWithoutAName_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("Export Text, Cancel") << "exportText" << std::optional<QString>()
                                         << "Export File: Enter name of text file";
    QTest::newRow("Export Text, empty") << "exportText" << std::optional<QString>(QString()) << "";
    QTest::newRow("Export CSV, Cancel") << "exportCsv" << std::optional<QString>()
                                        << "Export CSV: Enter name of CSV file";
    QTest::newRow("Export CSV, empty") << "exportCsv" << std::optional<QString>(QString()) << "";
}

void TestExport::nothingWithoutAName()
{
    QFETCH(QString, command);
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, prompt);
    OneTeam program;
    program.start();
    const QStringList before = program.files();
    if (answer)
        program.dialogs.answerInput(*answer);

    program.trigger(command);

    QCOMPARE(program.dialogs.unanswered, prompt.isEmpty() ? QStringList() : QStringList{prompt});
    QCOMPARE(program.dialogs.messages(), QStringList());
    QCOMPARE(program.files(), before);
}

// The names are refused by pattern, not by presence: new.rob and picklist.txt are not in the
// folder, and Other.ROB shows that case is ignored. Each row runs for both commands, so the two
// exports must share the same rule and wording.
void TestExport::ownFilesAndLinksRefused_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    const QString own =
        QStringLiteral("%1 is one of the program's own files and cannot be exported to; choose another name");
    for (const char *command : {"exportText", "exportCsv"}) {
        for (const char *name : {"teams.lst", "teams.bak", "teams.chg", "edit.dat", "dudozive.lock", "alpha.rob",
                                 "new.rob", "Other.ROB", "bksub.jpg", "Dudozive", "picklist.txt"})
            QTest::addRow("%s, %s", command, name) << command << name << own.arg(QLatin1String(name));
        // The full path is recognised as the folder's own file, and the message shortens it to the
        // bare name.
        QTest::addRow("%s, the folder's own path", command) << command << "%F/teams.lst" << own.arg("teams.lst");
        // A start removes files of this pattern, what a killed write left.
        QTest::addRow("%s, a temporary file's name", command)
            << command << "Dudozive-a1b2c3.tmp" << own.arg("Dudozive-a1b2c3.tmp");
        // The two link rows differ in what they point to. QFile::exists follows links and is false
        // for a dangling one, so a check for existing files alone would let that name through.
        QTest::addRow("%s, a link", command) << command << "link.txt"
                                             << "link.txt is a link; the program writes only its own files";
        QTest::addRow("%s, a dangling link", command)
            << command << "dangling.txt"
            << "dangling.txt is a link; the program writes only its own files";
    }
}

void TestExport::ownFilesAndLinksRefused()
{
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(QString, message);
    OneTeam program;
    QVERIFY(QFile::link(program.parentPath() + QStringLiteral("/victim.rob"),
                        program.filePath(QStringLiteral("link.txt"))));
    QVERIFY(QFile::link(program.parentPath() + QStringLiteral("/nowhere.txt"),
                        program.filePath(QStringLiteral("dangling.txt"))));
    program.start();
    const QStringList outside = program.outsideSnapshot();
    QMap<QString, QByteArray> before;
    for (const QString &file : program.files())
        before.insert(file, program.read(file));
    program.dialogs.answerInput(QString(name).replace(QStringLiteral("%F"), program.path()));

    program.trigger(command);

    QCOMPARE(program.dialogs.messages(), QStringList{message});
    QCOMPARE(program.dialogs.unanswered, QStringList());
    QMap<QString, QByteArray> after;
    for (const QString &file : program.files())
        after.insert(file, program.read(file));
    QCOMPARE(after, before);
    QCOMPARE(program.outsideSnapshot(), outside);
}

void TestExport::notAFileRefused_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    for (const QString command : {"exportText", "exportCsv", "exportWorkbook"}) {
        const QByteArray row = command.toLatin1();
        // Typed or not, the workbook's name ends in ".xlsx".
        const QString extension = command == u"exportWorkbook" ? QStringLiteral(".xlsx") : QString();
        QTest::addRow("%s, a folder", row.constData()) << command << "out"
                                                       << "out" + extension + " is a folder; choose a file name";
        QTest::addRow("%s, a named pipe", row.constData())
            << command << "pipe" + extension << "pipe" + extension + " is not a regular file; choose another name";
        if (extension.isEmpty())
            QTest::addRow("%s, a folder named with its slash", row.constData())
                << command << "%F/out/"
                << "out is a folder; choose a file name";
    }
}

// Refused as what it is, before any question whether to replace it.
void TestExport::notAFileRefused()
{
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(QString, message);
    OneTeam program;
    const QString extension = command == u"exportWorkbook" ? QStringLiteral(".xlsx") : QString();
    const QString folder = QStringLiteral("out") + extension;
    const QString pipe = QStringLiteral("pipe") + extension;
    QVERIFY(QDir(program.path()).mkdir(folder));
    QCOMPARE(::mkfifo(QFile::encodeName(program.filePath(pipe)).constData(), 0600), 0);
    program.start();
    const QStringList before = program.files();
    program.dialogs.answerInput(QString(name).replace(QStringLiteral("%F"), program.path()));

    program.trigger(command);

    QCOMPARE(program.dialogs.messages(), QStringList{message});
    // The prompt and the refusal, no question between them.
    QCOMPARE(program.dialogs.shown.size(), 2);
    QCOMPARE(program.dialogs.unanswered, QStringList());
    QCOMPARE(program.files(), before);
    QVERIFY(QDir(program.filePath(folder)).isEmpty());
    QCOMPARE(FileServices::stateOf(program.filePath(pipe)).kind, FileServices::NameState::Kind::Other);
}

void TestExport::existingTargetAsked_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<Answer>("answer");
    for (const char *command : {"exportText", "exportCsv"}) {
        QTest::addRow("%s, Yes", command) << command << Answer::Yes;
        QTest::addRow("%s, No", command) << command << Answer::No;
    }
}

void TestExport::existingTargetAsked()
{
    QFETCH(QString, command);
    QFETCH(Answer, answer);
    OneTeam program;
    program.write(QStringLiteral("all.txt"), "old");
    program.start();
    program.dialogs.answerInput(QStringLiteral("all.txt"));
    program.dialogs.answerQuestion(answer);

    program.trigger(command);

    QCOMPARE(program.dialogs.shown.at(1).text, QStringLiteral("all.txt already exists. Replace it?"));
    if (answer == Answer::No) {
        QCOMPARE(program.read(QStringLiteral("all.txt")), QByteArray("old"));
        QCOMPARE(program.dialogs.messages(), QStringList());
    } else {
        QVERIFY(program.read(QStringLiteral("all.txt"))
                    .startsWith(command == "exportText" ? "$alpha\r\n" : "\xEF\xBB\xBFTeam,"));
        QCOMPARE(program.dialogs.messages(), QStringList{"1 team exported to all.txt"});
    }
    QCOMPARE(program.files(), (QStringList{"all.txt", "alpha.rob", "edit.dat", "teams.bak"}));
}

// A path outside the program's folder is a valid target, and the message then gives it in full,
// unlike a name inside the folder.
void TestExport::nameWithAFolder()
{
    Program program;
    program.write(QStringLiteral("alpha.rob"), alphaFile);
    program.write(QStringLiteral("teams.lst"), "alpha\r\n");
    program.start();
    const QString target = program.parentPath() + QStringLiteral("/out.txt");
    program.dialogs.answerInput(target);

    program.trigger(QStringLiteral("exportText"));

    QCOMPARE(fileBytes(target), crlfLines({"$alpha", "#rup", "-fast, \"really\"", "!limbo", "-\x80\xff"}));
    QCOMPARE(program.dialogs.messages(), QStringList{"1 team exported to " + target});
}

// Inputs for import, export and import again. They need not be tidy, because the first import
// decides the team files and the comparison starts from those.
void TestExport::roundTrip_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("example") << crlfLines({"$alpha", "#rup", "-fast", "%x", "$bravo", "!limbo"});
    QTest::newRow("line ends") << QByteArray("$alpha\r\n#rup\r-fast\n%x\r\n$bravo\r!limbo");
    QTest::newRow("before first team and other lines")
        << QByteArray("#rdown\r\n-early\r\n\r\n$alpha\r\n\r\n@pic.jpg\r\n^a\r\n&b\r\n<**********>\r\nplain\r\n-x\r\n");
    QTest::newRow("teams without lines") << crlfLines({"$alpha", "$bravo", "-b"});
    QTest::newRow("same team twice") << crlfLines({"$alpha", "-first", "$alpha", "-second"});
    QTest::newRow("dotted and empty names") << crlfLines({"$a.b", "#rup", "$", "-x", "$a", "-a"});
    QByteArray allBytes;
    // An int counter, since an 8-bit one could never reach 256 and the loop would not end. CR and
    // LF are skipped because they would split the line; the other 254 values, NUL included, must
    // survive.
    for (int c = 0; c < 256; ++c) {
        if (c != '\r' && c != '\n')
            allBytes += char(c);
    }
    QTest::newRow("every byte") << crlfLines({"$alpha", "-" + allBytes, "#\x80\xff", "!" + allBytes});
    for (const QString &path : importCorpus())
        QTest::newRow(qPrintable(QFileInfo(path).fileName())) << fileBytes(path);
}

// Load Text of an export into an empty folder gives back every team file,
// and exporting those teams again gives the same bytes.
void TestExport::roundTrip()
{
    QFETCH(QByteArray, input);
    TestFolder first;
    first.write(QStringLiteral("input.txt"), input);
    ImportOutcome imported;
    importCombinedText(first.store(), first.filePath(QStringLiteral("input.txt")), imported);
    const QString exportedPath = first.parentPath() + QStringLiteral("/exported.txt");
    ExportOutcome exported;
    exportCombinedText(first.folder(), imported.rows, exportedPath, exported);

    TestFolder second;
    ImportOutcome reimported;
    importCombinedText(second.store(), exportedPath, reimported);
    QMap<QString, QByteArray> expected = teamFiles(first);
    // A dotted name is listed by its part before the dot, so its file is not exported.
    for (auto it = expected.begin(); it != expected.end();) {
        if (it.key().count(u'.') > 1)
            it = expected.erase(it);
        else
            ++it;
    }
    QCOMPARE(teamFiles(second), expected);
    QCOMPARE(reimported.leftAlone, QStringList());

    const QString againPath = second.parentPath() + QStringLiteral("/again.txt");
    ExportOutcome again;
    exportCombinedText(second.folder(), reimported.rows, againPath, again);
    QCOMPARE(fileBytes(againPath), fileBytes(exportedPath));
}

void TestExport::csvColumns()
{
    Program program;
    program.write(QStringLiteral("edit.dat"), layout);
    program.addShipped(QStringLiteral("bksub.jpg"));
    program.write(QStringLiteral("pic.jpg"), "");
    program.write(QStringLiteral("teams.lst"), crlfLines({"alpha", "bravo", "charlie", "delta", "none"}));
    // Marks as the panel reads them: "!" keeps a box bold, a keyword beyond the layout's boxes is nothing.
    program.write(QStringLiteral("alpha.rob"),
                  crlfLines({"@pic.jpg", "#rup", "!rup", "#rdown", "#bigball", "-fast, \"really\"", "-", "-line", "$42",
                             "%edit 1", "^edit 2", "<**********>"}));
    // A picture that is not here stays named; no picture line: the default picture.
    program.write(QStringLiteral("bravo.rob"), crlfLines({"!rdown", "#rdown", "@missing.jpg", "$\xe9quipe"}));
    // Notes that begin with an empty line keep it.
    program.write(QStringLiteral("charlie.rob"), crlfLines({"-", "-after"}));
    // Notes and edits a spreadsheet would run as formulas; a negative number stays one.
    program.write(QStringLiteral("delta.rob"), crlfLines({"-=HYPERLINK(\"http://x\",\"y\")", "-=1", "$-10", "%+1"}));
    program.start();
    program.dialogs.answerInput(QStringLiteral("teams.csv"));

    program.trigger(QStringLiteral("exportCsv"));

    QCOMPARE(program.read(QStringLiteral("teams.csv")),
             "\xEF\xBB\xBF"
                 + crlfLines({"Team,\"Ramp, up\",Ball,Team number,\"Say \"\"hi\"\"\",Notes,Picture",
                              "alpha,marked,checked,42,edit 1,\"fast, \"\"really\"\"\n\nline\",pic.jpg",
                              "bravo,,marked,\xc3\xa9quipe,\"Say \"\"hi\"\"\",,missing.jpg",
                              "charlie,,,Team number,\"Say \"\"hi\"\"\",\"\nafter\",bksub.jpg",
                              "delta,,,-10,'+1,\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\n=1\",bksub.jpg"}));
    QCOMPARE(program.dialogs.messages(),
             QStringList{"4 teams exported to teams.csv\nThese teams have no team file and were not exported: none"});
}

void TestExport::csvFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("plain") << "alpha" << QByteArray("alpha");
    QTest::newRow("empty") << "" << QByteArray("");
    QTest::newRow("comma") << "a,b" << QByteArray("\"a,b\"");
    QTest::newRow("quote") << "say \"x\"" << QByteArray("\"say \"\"x\"\"\"");
    QTest::newRow("line feed") << "a\nb" << QByteArray("\"a\nb\"");
    QTest::newRow("carriage return") << "a\rb" << QByteArray("\"a\rb\"");
    QTest::newRow("blanks kept") << " a " << QByteArray(" a ");
    QTest::newRow("euro sign as UTF-8") << QString(QChar(0x20AC)) << QByteArray("\xe2\x82\xac");
    // A spreadsheet would run these as formulas: an apostrophe before them keeps them text.
    QTest::newRow("a formula") << "=1+2" << QByteArray("'=1+2");
    QTest::newRow("a link a click would follow")
        << "=HYPERLINK(\"http://x\",\"y\")" << QByteArray("\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"");
    QTest::newRow("a plus") << "+3" << QByteArray("'+3");
    QTest::newRow("a minus before a word") << "-fast" << QByteArray("'-fast");
    QTest::newRow("a minus alone") << "-" << QByteArray("'-");
    QTest::newRow("an at sign") << "@SUM(A1)" << QByteArray("'@SUM(A1)");
    QTest::newRow("a tab first") << "\t=1" << QByteArray("'\t=1");
    QTest::newRow("a carriage return first") << "\r=1" << QByteArray("\"'\r=1\"");
    QTest::newRow("a negative number stays a number") << "-10" << QByteArray("-10");
    QTest::newRow("a negative fraction") << "-7.5" << QByteArray("-7.5");
    QTest::newRow("minus zero") << "-0" << QByteArray("-0");
    QTest::newRow("a negative number with a leading zero") << "-007" << QByteArray("'-007");
    QTest::newRow("a negative number of 16 digits") << "-1234567890123456" << QByteArray("'-1234567890123456");
    QTest::newRow("an equals sign later") << "a=1" << QByteArray("a=1");
    QTest::newRow("a blank first") << " =1" << QByteArray(" =1");
}

void TestExport::csvFields()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, field);
    QCOMPARE(csvField(text), field);
}

// The 63% is counted in bytes. With CRLF ends input.txt has 38 bytes, and the alpha and bravo
// parts take 12 each, so 24 of 38 are done when the cancel comes.
void TestExport::cancelled_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("Load Text") << "loadText"
                               << "Load Text cancelled after 2 teams, 63% of input.txt; they are imported and listed"
                               << QStringList{"alpha", "bravo", "x"};
    QTest::newRow("Export Text") << "exportText"
                                 << "Export Text cancelled after 2 of 3 teams; out.txt was not written"
                                 << QStringList{"x"};
    QTest::newRow("Export CSV") << "exportCsv"
                                << "Export CSV cancelled after 2 of 3 teams; out.txt was not written"
                                << QStringList{"x"};
}

// Cancel stops at the end of a team: what was imported stays, an export is not written.
void TestExport::cancelled()
{
    QFETCH(QString, command);
    QFETCH(QString, message);
    QFETCH(QStringList, rows);
    Program program;
    program.addShipped(QStringLiteral("edit.dat"));
    program.write(QStringLiteral("teams.lst"), crlfLines({"x"}));
    program.write(QStringLiteral("x.rob"), "-x\r\n");
    program.write(QStringLiteral("input.txt"), crlfLines({"$alpha", "-a", "$bravo", "-b", "$charlie", "-c"}));
    program.start();
    if (command != "loadText") {
        program.write(QStringLiteral("teams.lst"), crlfLines({"x", "y", "z"}));
        program.write(QStringLiteral("y.rob"), "-y\r\n");
        program.write(QStringLiteral("z.rob"), "-z\r\n");
        // The second start takes up the longer list, so teams.lst is written again between exit
        // and start. The exports then have three teams, one more than the cancel lets through.
        program.exit();
        program.write(QStringLiteral("teams.lst"), crlfLines({"x", "y", "z"}));
        program.start();
    }
    program.dialogs.answerInput(command == "loadText" ? QStringLiteral("input.txt") : QStringLiteral("out.txt"));
    // Two steps and then Cancel, which leaves the third team untouched in each command.
    program.dialogs.cancelProgressAfter(2);

    program.trigger(command);

    QCOMPARE(program.dialogs.messages(), QStringList{message});
    QCOMPARE(program.dialogs.progressSteps.size(), 2);
    QVERIFY(!program.exists(QStringLiteral("out.txt")));
    // Checks that the load stopped before its third team; the export rows never create this file.
    QVERIFY(!program.exists(QStringLiteral("charlie.rob")));
    if (command == "loadText") {
        QCOMPARE(program.rows(), rows);
        QCOMPARE(program.read(QStringLiteral("bravo.rob")), QByteArray("-b\r\n"));
        // Load Text measures progress in bytes of the input, while the exports below count teams.
        QCOMPARE(program.dialogs.progressTotal, program.read(QStringLiteral("input.txt")).size());
    } else {
        QCOMPARE(program.dialogs.progressTotal, 3);
    }
}

// Supplies main() with the application object the windows need. The moc include has to follow the
// class, because Q_OBJECT is used in a source file and its generated code needs the full
// definition.
QTEST_MAIN(TestExport)
#include "tst_app_export.moc"

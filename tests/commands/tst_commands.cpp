/*
 * Checks what the team commands decide and say: whether a typed team name is accepted, what
 * happens to a file chosen for adding, and how loading and exporting of text are reported. The
 * first two work on real files, which makeEntry and choose lay out in temporary folders. The
 * reports need no files, since their outcomes are built by hand with imported and exported.
 * Expected texts are written out whole, so a change of wording in the program has to be made here
 * too. A German default locale is set before the first test and holds for all of them.
 */
#include "commands/Reports.h"
#include "commands/TeamNames.h"
#include "platform/Names.h"
#include "tests/support/TestFolder.h"
#include "tests/support/Testing.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTest>

namespace {

// What the folder holds under a team file's name before the prompt is answered.
enum class Entry { None, File, LinkToNowhere, Folder };

// Where the chosen file of Add File is, against the folder's file of its name.
enum class Chosen {
    // In another folder, and the program's folder has no file of its name.
    Elsewhere,
    // The program's folder's own file.
    SameFile,
    // A link elsewhere to the folder's file.
    LinkToFolderFile,
    // Elsewhere, and the folder's file is a link to it.
    LinkedFromFolder,
    // Elsewhere, with the same bytes as the folder's file.
    SameBytes,
    // Elsewhere, while the folder's file of that name has other contents. In the table of copyIn
    // this is the layout that leads to a question.
    OtherBytes,
};

// Has to equal what failureOf gives when the call does not fail, because copyIn compares the two
// directly.
const QString noFailure = QStringLiteral("<no failure>");
const QString noExtension = QStringLiteral("Reenter with no extension");
const QString exists = QStringLiteral("File already exists");
const QString noFolder = QStringLiteral("Reenter with no folder or drive");
const QString omegaNotStorable = QStringLiteral("The character U+03A9 cannot be stored in an 8-bit text file");
// The capital omega has no place in Windows-1252, unlike the é and € of the accepted name in the
// table of teamName.
const QString omega = QStringLiteral("\u03A9mega");
// Written on both sides where equal contents are wanted; OtherBytes puts a different text
// elsewhere.
const QByteArray bytes = "#rup\r\n";

// The target comes first, as in QFile::link. A failure ends the whole run, because a test macro
// would merely return from this helper and let the test go on without its link.
void link(const QString &target, const QString &linkPath)
{
    if (!QFile::link(target, linkPath))
        qFatal("cannot link %s", qPrintable(linkPath));
}

void makeEntry(const TestFolder &program, const QString &name, Entry entry)
{
    // There is no default case, so a compiler that checks enum switches can point out a new Entry
    // left unhandled here.
    switch (entry) {
    case Entry::None:
        return;
    case Entry::File:
        program.write(name, bytes);
        return;
    case Entry::LinkToNowhere:
        // The target is not created. QFile::exists follows links and reports such a name as free,
        // although the folder has an entry under it.
        link(program.filePath(QStringLiteral("nowhere.rob")), program.filePath(name));
        return;
    case Entry::Folder:
        QVERIFY(QDir(program.path()).mkdir(name));
        return;
    }
}

// Lays the files out and gives the chosen file's path.
QString choose(const TestFolder &program, const TestFolder &elsewhere, const QString &name, Chosen chosen)
{
    // Cases that break share the last line and return the path in the other folder; SameFile
    // returns early with the path in the program's folder.
    switch (chosen) {
    case Chosen::Elsewhere:
        elsewhere.write(name, bytes);
        break;
    case Chosen::SameFile:
        program.write(name, bytes);
        return program.filePath(name);
    case Chosen::LinkToFolderFile:
        program.write(name, bytes);
        // The path returned is that of the link, so the two paths differ although they lead to one
        // file.
        link(program.filePath(name), elsewhere.filePath(name));
        break;
    case Chosen::LinkedFromFolder:
        elsewhere.write(name, bytes);
        // The reverse of the case above. A copy that wrote through this link would overwrite the
        // very file it was reading.
        link(elsewhere.filePath(name), program.filePath(name));
        break;
    case Chosen::SameBytes:
        program.write(name, bytes);
        elsewhere.write(name, bytes);
        break;
    case Chosen::OtherBytes:
        program.write(name, bytes);
        elsewhere.write(name, "!limbo\r\n");
        break;
    }
    return elsewhere.filePath(name);
}

// Outcomes as the reports read them.
constexpr bool wasCancelled = true;
// Named so that the bare bool in the tables below can be read.
constexpr bool ranThrough = false;

// Takes the number of teams met in the input and works out how many were created by subtracting
// the three lists of names. For 3 teams with one left alone and one repeated, created is 3 - 0 - 1
// - 1 = 1.
ImportOutcome imported(qsizetype teams, bool cancelled, const QStringList &skipped = {},
                       const QStringList &leftAlone = {}, const QStringList &repeated = {})
{
    ImportOutcome outcome;
    outcome.teams = teams;
    outcome.created = teams - skipped.size() - leftAlone.size() - repeated.size();
    outcome.repeated = repeated;
    outcome.cancelled = cancelled;
    outcome.skipped = skipped;
    outcome.leftAlone = leftAlone;
    return outcome;
}

// Here both numbers are given and nothing is derived. Rows left out count as done but not as
// exported: one team exported and four left out make done 5.
ExportOutcome exported(qsizetype teams, qsizetype done, bool cancelled, const QStringList &withoutFile = {},
                       const QStringList &notBare = {})
{
    ExportOutcome outcome;
    outcome.exported = teams;
    outcome.done = done;
    outcome.cancelled = cancelled;
    outcome.withoutFile = withoutFile;
    outcome.notBare = notBare;
    return outcome;
}

} // namespace

// These stand outside the unnamed namespace because the macro must be used at global scope. They
// let the test tables carry the types in addColumn and QFETCH.
Q_DECLARE_METATYPE(Entry)
Q_DECLARE_METATYPE(Chosen)
Q_DECLARE_METATYPE(CopyIn::Step)
Q_DECLARE_METATYPE(ImportOutcome)
Q_DECLARE_METATYPE(ExportOutcome)

class TestTeamCommands : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this slot once, ahead of the tests. German groups thousands as 12.345 while the
    // reports must say 12,345, so a report that used the default locale would fail.
    void initTestCase();
    void teamName_data();
    void teamName();
    void copyIn_data();
    void copyIn();
    void loadTextReport_data();
    void loadTextReport();
    void exportReport_data();
    void exportReport();
};

// The figures of the reports must not follow the system's language.
void TestTeamCommands::initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

void TestTeamCommands::teamName_data()
{
    // The entry put into the folder beforehand. Rows that need none pass a null name together with
    // Entry::None.
    QTest::addColumn<QString>("entryName");
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("name");
    // What New Team shows, and what Rename shows.
    QTest::addColumn<QStringList>("explained");
    // Messages given even when refusals are not to be explained. A dot or an existing file leaves
    // this list empty though the name is refused; a folder, a control character or an unstorable
    // character is told either way.
    QTest::addColumn<QStringList>("silent");
    QTest::addColumn<bool>("accepted");

    const QString none;
    QTest::newRow("plain name") << none << Entry::None << "charlie" << QStringList() << QStringList() << true;
    // Both characters fit in one byte of Windows-1252, é as 0xE9 and € as 0x80, so the name can be
    // stored.
    QTest::newRow("8-bit characters") << none << Entry::None << "caf\u00E9\u20AC" << QStringList() << QStringList()
                                      << true;
    QTest::newRow("empty name") << none << Entry::None << "" << QStringList() << QStringList() << true;
    // A team's file is its name with .rob added, which for the empty name is .rob itself. The
    // empty name is therefore refused only when that file is there.
    QTest::newRow("empty name, \".rob\" exists")
        << ".rob" << Entry::File << "" << QStringList{exists} << QStringList() << false;
    QTest::newRow("dot") << none << Entry::None << "abc.rob" << QStringList{noExtension} << QStringList() << false;
    // The dot does not end the judgement, so both messages come, in this order. The extension is
    // added to the name as typed, hence abc.rob.rob.
    QTest::newRow("dot, and its file exists")
        << "abc.rob.rob" << Entry::File << "abc.rob" << QStringList{noExtension, exists} << QStringList() << false;
    QTest::newRow("existing file") << "charlie.rob" << Entry::File << "charlie" << QStringList{exists} << QStringList()
                                   << false;
    // Saving would write through the link, out of the folder.
    QTest::newRow("existing link leading nowhere")
        << "charlie.rob" << Entry::LinkToNowhere << "charlie" << QStringList{exists} << QStringList() << false;
    QTest::newRow("a folder is no team file")
        << "charlie.rob" << Entry::Folder << "charlie" << QStringList() << QStringList() << true;
    // The parent folder holds victim.rob: the name is refused before any existence is looked at.
    QTest::newRow("parent folder") << none << Entry::None << "../victim" << QStringList{noFolder}
                                   << QStringList{noFolder} << false;
    QTest::newRow("parent folder with its dots")
        << none << Entry::None << "../x" << QStringList{noFolder} << QStringList{noFolder} << false;
    QTest::newRow("slash") << none << Entry::None << "a/b" << QStringList{noFolder} << QStringList{noFolder} << false;
    // A backslash or a colon is an ordinary character in a Unix file name, but here it counts as a
    // folder or drive mark on any system.
    QTest::newRow("backslash") << none << Entry::None << "a\\b" << QStringList{noFolder} << QStringList{noFolder}
                               << false;
    QTest::newRow("drive") << none << Entry::None << "c:" << QStringList{noFolder} << QStringList{noFolder} << false;
    // The line feed appears as \x0A within the quoted name, so the message itself stays on one
    // line.
    const QString lineFeed =
        QStringLiteral("\"a\\x0Ab\" holds a control character, which no file name of the program may");
    QTest::newRow("line feed") << none << Entry::None << "a\nb" << QStringList{lineFeed} << QStringList{lineFeed}
                               << false;
    QTest::newRow("character the list cannot hold")
        << none << Entry::None << omega << QStringList{omegaNotStorable} << QStringList{omegaNotStorable} << false;
}

void TestTeamCommands::teamName()
{
    QFETCH(QString, entryName);
    QFETCH(Entry, entry);
    QFETCH(QString, name);
    QFETCH(QStringList, explained);
    QFETCH(QStringList, silent);
    QFETCH(bool, accepted);
    const TestFolder program;
    makeEntry(program, entryName, entry);

    // The flag governs what is told, not the verdict: accepted has to come out the same in both
    // passes.
    for (const bool explainRefusal : {true, false}) {
        const TeamNameJudgement judgement = judgeTeamName(program.store(), name, explainRefusal);
        QCOMPARE(judgement.messages, explainRefusal ? explained : silent);
        QCOMPARE(judgement.accepted, accepted);
    }
}

void TestTeamCommands::copyIn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Chosen>("chosen");
    QTest::addColumn<CopyIn::Step>("step");
    QTest::addColumn<QString>("text");
    // What copyInOf fails with. In rows where this is not noFailure the step and text are fillers,
    // because the test stops before it looks at them.
    QTest::addColumn<QString>("failure");

    using Step = CopyIn::Step;
    QTest::newRow("target absent") << "charlie.rob" << Chosen::Elsewhere << Step::Copy << "" << noFailure;
    QTest::newRow("same file") << "charlie.rob" << Chosen::SameFile << Step::NothingToCopy << "" << noFailure;
    QTest::newRow("a link to the folder's file")
        << "charlie.rob" << Chosen::LinkToFolderFile << Step::NothingToCopy << "" << noFailure;
    QTest::newRow("the folder's file links to it")
        << "charlie.rob" << Chosen::LinkedFromFolder << Step::NothingToCopy << "" << noFailure;
    QTest::newRow("same bytes elsewhere")
        << "charlie.rob" << Chosen::SameBytes << Step::NothingToCopy << "" << noFailure;
    // Where the bytes differ, nothing is decided for the user, and the text is the question to
    // put.
    QTest::newRow("different bytes")
        << "charlie.rob" << Chosen::OtherBytes << Step::AskReplace
        << "A different charlie.rob is already in the program's folder. Replace it with the chosen file?" << noFailure;
    QTest::newRow("text file") << "charlie.txt" << Chosen::Elsewhere << Step::Copy << "" << noFailure;
    // A dot is refused in a name typed for a team but not in the name of a file chosen for adding.
    QTest::newRow("a name of two dots") << "charlie.old.txt" << Chosen::Elsewhere << Step::Copy << "" << noFailure;

    const QString own = QStringLiteral("%1 is one of the program's own files and cannot be added as a team");
    // The mixed case is deliberate: the program's own names are matched without regard to case,
    // while the message repeats the name as chosen.
    for (const QString name : {"teams.lst", "TEAMS.BAK", "Edit.Dat", "bksub.JPG", "dudozive.lock", "Dudozive"})
        QTest::addRow("own name %s", qPrintable(name))
            << name << Chosen::Elsewhere << Step::Refuse << own.arg(name) << noFailure;
    // Even the folder's own copy: adding it would make the file a team's.
    QTest::newRow("own file of the folder")
        << "edit.dat" << Chosen::SameFile << Step::Refuse << own.arg("edit.dat") << noFailure;
    // Picked under "All Files": copied in, it would become the team "" (no dot).
    QTest::newRow("the program itself") << "Dudozive" << Chosen::SameFile << Step::Refuse << own.arg("Dudozive")
                                        << noFailure;

    const QString folder = QStringLiteral("A file whose name holds a folder or drive cannot be added: %1");
    QTest::newRow("backslash") << "a\\b.rob" << Chosen::Elsewhere << Step::Refuse << folder.arg("a\\b.rob")
                               << noFailure;
    QTest::newRow("drive") << "c:x.rob" << Chosen::Elsewhere << Step::Refuse << folder.arg("c:x.rob") << noFailure;
    // A character that cannot be used makes copyInOf fail, whereas a folder or drive mark is
    // answered with Refuse and a text.
    QTest::newRow("line feed") << "a\nb.rob" << Chosen::Elsewhere << Step::Refuse << ""
                               << "\"a\\x0Ab.rob\" holds a control character, which no file name of the program may";
    QTest::newRow("character the list cannot hold")
        << omega + ".rob" << Chosen::Elsewhere << Step::Refuse << "" << omegaNotStorable;
}

void TestTeamCommands::copyIn()
{
    QFETCH(QString, name);
    QFETCH(Chosen, chosen);
    QFETCH(CopyIn::Step, step);
    QFETCH(QString, text);
    QFETCH(QString, failure);
    const TestFolder program;
    const TestFolder elsewhere;
    const QString chosenPath = choose(program, elsewhere, name, chosen);

    // Initialised with empty braces so that its members have defined values even when the call
    // fails and assigns nothing.
    CopyIn copyIn{};
    QCOMPARE(failureOf([&] { copyIn = copyInOf(program.store(), chosenPath); }), failure);
    if (failure != noFailure)
        return;
    QCOMPARE(copyIn.step, step);
    QCOMPARE(copyIn.text, text);
    // The chosen file becomes the team's file, named for the team.
    const bool refused = step == CopyIn::Step::Refuse;
    // A team name comes with every step but Refuse, also when nothing is copied, since the file in
    // the folder still becomes a team. The expected name comes from teamNameOf, so the naming rule
    // itself is not tested here.
    QCOMPARE(copyIn.teamName, refused ? QString() : teamNameOf(name));
}

void TestTeamCommands::loadTextReport_data()
{
    QTest::addColumn<ImportOutcome>("outcome");
    QTest::addColumn<QString>("inputName");
    // Together with inputSize this gives the percentage of a cancelled load; the other reports do
    // not mention it.
    QTest::addColumn<qint64>("bytesRead");
    QTest::addColumn<qint64>("inputSize");
    // The import's failure; empty when it ended or was cancelled.
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("report");

    const QString input = QStringLiteral("input.txt");
    // The percent sign after %2 is plain text and follows the figure.
    const QString cancelled =
        QStringLiteral("Load Text cancelled after %1, %2% of input.txt; they are imported and listed");
    const QString skipped =
        QStringLiteral("These teams were not imported, because their names would lead outside the program's folder: ");
    const QString leftAlone = QStringLiteral(
        "These teams' files existed already and were left as they were; their lines in %1 were not imported: %2");
    const QString failure = QStringLiteral("Cannot create file delta.rob");
    const QString repeated =
        QStringLiteral("These teams came more than once in %1; only their first block was imported: %2");
    const QString loaded = QStringLiteral("%1 loaded from %2");

    QTest::newRow("every team imported") << imported(1, ranThrough) << input << qint64(9) << qint64(9) << ""
                                         << loaded.arg("1 team", input);
    QTest::newRow("thousands") << imported(12345, ranThrough) << input << qint64(9) << qint64(9) << ""
                               << loaded.arg("12,345 teams", input);
    // Names that would lead outside are gathered in one line, ../x and c/d, and the other three
    // get a line each with their own reason. All 5 teams are skipped, so 0 count as loaded. The
    // string with the NUL is built with its length of 3, because the NUL would otherwise end it
    // after the e.
    QTest::newRow("skipped, each for what its name holds")
        << imported(5, ranThrough, {"../x", "a\nb", "c/d", QString::fromUtf16(u"e\u0000f", 3), "g\u008Fh"}) << input
        << qint64(9) << qint64(9) << ""
        << loaded.arg("0 teams", input) + '\n' + skipped
            + "../x, c/d\n"
              "Not imported: \"a\\x0Ab\" holds a control character, which no file name of the program may\n"
              "Not imported: \"e\\x00f\" holds a NUL byte, which no file name may\n"
              "Not imported: \"g\\x8Fh\" holds the byte 0x8F, which the code page leaves unassigned";
    QTest::newRow("left alone") << imported(2, ranThrough, {}, {"alpha", "bravo"}) << input << qint64(9) << qint64(9)
                                << "" << loaded.arg("0 teams", input) + '\n' + leftAlone.arg(input, "alpha, bravo");
    // 3 teams less bravo and alpha leave 1 loaded. Files left alone are told before repeated
    // blocks.
    QTest::newRow("a block repeated is no file left alone")
        << imported(3, ranThrough, {}, {"bravo"}, {"alpha"}) << input << qint64(9) << qint64(9) << ""
        << loaded.arg("1 team", input) + '\n' + leftAlone.arg(input, "bravo") + '\n' + repeated.arg(input, "alpha");
    // The file name and the team name look like placeholders. Passing both texts in one arg call
    // fills the places in a single pass; with chained calls the %2 of the file name would be taken
    // for the place of the list.
    QTest::newRow("percent signs kept") << imported(1, ranThrough, {}, {"%1"}) << "50%2.txt" << qint64(9) << qint64(9)
                                        << ""
                                        << loaded.arg("0 teams", "50%2.txt") + '\n' + leftAlone.arg("50%2.txt", "%1");
    QTest::newRow("cancelled") << imported(2, wasCancelled) << input << qint64(63) << qint64(100) << ""
                               << cancelled.arg("2 teams", "63");
    // 2 of 3 bytes are 66.67 percent, which is given as 66.
    QTest::newRow("cancelled after one team, rounded down")
        << imported(1, wasCancelled) << input << qint64(2) << qint64(3) << "" << cancelled.arg("1 team", "66");
    // The size is 0, so the percentage cannot come from a plain division; the report says 0.
    QTest::newRow("cancelled in an empty input")
        << imported(0, wasCancelled) << input << qint64(0) << qint64(0) << "" << cancelled.arg("0 teams", "0");
    // Both sizes exceed 32 bits, and 6,000,000,000 of 8,000,000,000 bytes must still come out as
    // 75 percent.
    QTest::newRow("cancelled in a large input") << imported(10000, wasCancelled) << input << qint64(6'000'000'000)
                                                << qint64(8'000'000'000) << "" << cancelled.arg("10,000 teams", "75");
    // A cancelled load counts the teams met, so it says 3 although only 1 was created; a completed
    // load counts those created.
    QTest::newRow("cancelled, then what was left out")
        << imported(3, wasCancelled, {"../x"}, {"alpha"}) << input << qint64(1) << qint64(2) << ""
        << cancelled.arg("3 teams", "50") + '\n' + skipped + "../x\n" + leftAlone.arg(input, "alpha");
    QTest::newRow("failed") << imported(1, ranThrough) << input << qint64(0) << qint64(0) << failure << failure;
    // A failure report gives no count, so the 0 passed as the number of teams plays no part in the
    // text.
    QTest::newRow("failed, then what was left out")
        << imported(0, ranThrough, {"../x"}, {"alpha"}) << input << qint64(0) << qint64(0) << failure
        << failure + '\n' + skipped + "../x\n" + leftAlone.arg(input, "alpha");
}

void TestTeamCommands::loadTextReport()
{
    QFETCH(ImportOutcome, outcome);
    QFETCH(QString, inputName);
    QFETCH(qint64, bytesRead);
    QFETCH(qint64, inputSize);
    QFETCH(QString, failure);
    QFETCH(QString, report);

    // An empty failure picks the report of a load that ended or was cancelled. The leading colons
    // are needed because this slot has the same name as the function under test and hides it.
    QCOMPARE(failure.isEmpty() ? ::loadTextReport(outcome, inputName, bytesRead, inputSize)
                               : loadTextFailureReport(outcome, inputName, failure),
             report);
}

void TestTeamCommands::exportReport_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<ExportOutcome>("outcome");
    // The number of rows in the list. It shows up in a cancelled report alone, as the second
    // figure, after the number done.
    QTest::addColumn<qsizetype>("listed");
    QTest::addColumn<QString>("targetName");
    QTest::addColumn<QString>("report");

    const QString text = QStringLiteral("Export Text");
    const QString target = QStringLiteral("all.txt");
    const QString withoutFile = QStringLiteral("These teams have no team file and were not exported: ");
    const QString notBare = QStringLiteral("These rows name no file in the program's folder and were not exported: ");

    QTest::newRow("exported") << text << exported(2, 2, ranThrough) << qsizetype(2) << target
                              << "2 teams exported to all.txt";
    QTest::newRow("one team") << text << exported(1, 1, ranThrough) << qsizetype(1) << target
                              << "1 team exported to all.txt";
    QTest::newRow("no team") << text << exported(0, 0, ranThrough) << qsizetype(0) << target
                             << "0 teams exported to all.txt";
    QTest::newRow("thousands") << text << exported(1234567, 1234567, ranThrough) << qsizetype(1234567) << target
                               << "1,234,567 teams exported to all.txt";
    // Of the 5 rows done, 1 was exported and 4 were left out for two different reasons, each with
    // its own line. Control characters are shown as codes within the names, a tab as \x09.
    QTest::newRow("left out, control characters shown")
        << text << exported(1, 5, ranThrough, {"ghost", "a\tb"}, {"../up", "c\rd"}) << qsizetype(5) << target
        << "1 team exported to all.txt\n" + withoutFile + "ghost, a\\x09b\n" + notBare + "../up, c\\x0Dd";
    QTest::newRow("percent signs kept") << text << exported(0, 1, ranThrough, {"%2"}) << qsizetype(1) << "%1.txt"
                                        << "0 teams exported to %1.txt\n" + withoutFile + "%2";
    QTest::newRow("cancelled") << "Export CSV" << exported(2, 2, wasCancelled) << qsizetype(3) << "out.csv"
                               << "Export CSV cancelled after 2 of 3 teams; out.csv was not written";
    // The noun follows the number of teams listed, not the number done: 0 of 1 team, whereas a
    // finished export of none says 0 teams.
    QTest::newRow("cancelled in a list of one") << text << exported(0, 0, wasCancelled) << qsizetype(1) << target
                                                << "Export Text cancelled after 0 of 1 team; all.txt was not written";
    QTest::newRow("cancelled in thousands")
        << text << exported(1500, 1500, wasCancelled) << qsizetype(10000) << target
        << "Export Text cancelled after 1,500 of 10,000 teams; all.txt was not written";
    // Nothing was written, so what would have been left out is not told.
    QTest::newRow("cancelled after leaving teams out")
        << text << exported(0, 2, wasCancelled, {"ghost"}, {"../up"}) << qsizetype(3) << target
        << "Export Text cancelled after 2 of 3 teams; all.txt was not written";
}

void TestTeamCommands::exportReport()
{
    QFETCH(QString, command);
    QFETCH(ExportOutcome, outcome);
    QFETCH(qsizetype, listed);
    QFETCH(QString, targetName);
    QFETCH(QString, report);

    // Whether the export was cancelled is read from the outcome, so one function serves both kinds
    // of report, and the command's name is used just for the cancelled one.
    QCOMPARE(::exportReport(command, outcome, listed, targetName), report);
}

QTEST_GUILESS_MAIN(TestTeamCommands)
#include "tst_commands.moc"

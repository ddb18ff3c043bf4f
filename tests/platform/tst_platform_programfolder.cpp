/*
 * Checks how ProgramFolder judges file names and turns them into paths. One table feeds the rules
 * for bare names to the fault, the message and the path builders together, so that these cannot
 * drift apart. Further tables cover the recognition of team files, of the program's own files and
 * of its temporary files, and the looser resolving of names that may hold folders. The tests
 * compare strings and create no files themselves.
 */
#include "platform/ProgramFolder.h"
#include "tests/support/Testing.h"

#include <QTest>

using Fault = ProgramFolder::NameFault;
Q_DECLARE_METATYPE(ProgramFolder::NameFault)

namespace {

// The expected paths are made by joining names to this one with a slash. Nothing here creates the
// folder.
const QString folderPath = QStringLiteral("/home/scout/dudozive");

// Takes the name in its printable form, where a control character stands as \x and two hex digits.
// A row whose name holds a line feed therefore passes "a/\\x0A", not the raw name.
QString folderOrDrive(const QString &shown)
{
    return QStringLiteral("\"%1\" names a folder or drive, not a file in the program's folder").arg(shown);
}

QString controlCharacter(const QString &shown)
{
    return QStringLiteral("\"%1\" holds a control character, which no file name of the program may").arg(shown);
}

} // namespace

class TestProgramFolder : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void teamFileNames_data();
    void teamFileNames();
    void ownNames_data();
    void ownNames();
    void temporaryNames_data();
    void temporaryNames();
    void resolve_data();
    void resolve();
};

// Each row gives a name, its fault and the full message expected. The fault column drives names():
// with None the paths are compared, with another value the refusals are.
void TestProgramFolder::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Fault>("fault");
    // The refusal of filePath, teamFileName and teamFilePath; empty for a bare name.
    QTest::addColumn<QString>("message");

    QTest::newRow("plain") << "alpha" << Fault::None << "";
    // An empty name counts as bare. By the checks in names(), its path is then the folder with a
    // trailing slash, and its team file name is ".rob".
    QTest::newRow("empty") << "" << Fault::None << "";
    QTest::newRow("with a dot") << "a.b" << Fault::None << "";
    // Dots are refused only when "." or ".." is the whole name, as the rows further down show.
    // Inside a longer name they are ordinary characters.
    QTest::newRow("two dots inside") << "x..y" << Fault::None << "";
    QTest::newRow("with blanks") << "team 6810" << Fault::None << "";
    QTest::newRow("parent folder") << "../x" << Fault::FolderOrDrive << folderOrDrive("../x");
    QTest::newRow("absolute") << "/abs/x" << Fault::FolderOrDrive << folderOrDrive("/abs/x");
    QTest::newRow("root folder") << "/abs" << Fault::FolderOrDrive << folderOrDrive("/abs");
    QTest::newRow("slash") << "a/b" << Fault::FolderOrDrive << folderOrDrive("a/b");
    QTest::newRow("trailing slash") << "alpha/" << Fault::FolderOrDrive << folderOrDrive("alpha/");
    // No slash is needed for a refusal: a colon or a backslash is enough, though on Unix both may
    // stand in a file name.
    QTest::newRow("drive") << "C:x" << Fault::FolderOrDrive << folderOrDrive("C:x");
    QTest::newRow("backslash") << "a\\b" << Fault::FolderOrDrive << folderOrDrive("a\\b");
    QTest::newRow("this folder") << "." << Fault::FolderOrDrive << folderOrDrive(".");
    QTest::newRow("the parent") << ".." << Fault::FolderOrDrive << folderOrDrive("..");
    QTest::newRow("line feed") << "a\nb" << Fault::ControlCharacter << controlCharacter("a\\x0Ab");
    QTest::newRow("carriage return") << "a\rb" << Fault::ControlCharacter << controlCharacter("a\\x0Db");
    // The length of 3 is given because the string would otherwise end at its NUL, leaving just
    // "a", a name without fault.
    QTest::newRow("nul") << QString::fromLatin1("a\0b", 3) << Fault::NulByte
                         << "\"a\\x00b\" holds a NUL byte, which no file name may";
    // U+0081 is the character that the unassigned byte 0x81 decodes to. It has a fault of its own,
    // and the message names the byte.
    QTest::newRow("unassigned byte") << QString::fromUtf16(u"a\u0081") << Fault::UnassignedByte
                                     << "\"a\\x81\" holds the byte 0x81, which the code page leaves unassigned";
    QTest::newRow("the last unassigned byte")
        << QString::fromUtf16(u"\u009Dz") << Fault::UnassignedByte
        << "\"\\x9Dz\" holds the byte 0x9D, which the code page leaves unassigned";
    // U+0080 looks like a neighbour of U+0081 but is judged differently: byte 0x80 is assigned, to
    // the euro sign, so this character is reported as a control character.
    QTest::newRow("C1 control") << QString::fromUtf16(u"a\u0080") << Fault::ControlCharacter
                                << controlCharacter("a\\x80");
    // The first character at fault says which.
    QTest::newRow("line feed, then NUL") << QString::fromUtf16(u"a\n\u0000", 3) << Fault::ControlCharacter
                                         << controlCharacter("a\\x0A\\x00");
    // The first faulty character decides the fault, but the name is shown with both characters
    // escaped, as a\x00\x0A.
    QTest::newRow("NUL, then line feed") << QString::fromUtf16(u"a\u0000\n", 3) << Fault::NulByte
                                         << "\"a\\x00\\x0A\" holds a NUL byte, which no file name may";
    // A separator is named before a control character.
    QTest::newRow("separator and line feed") << "a/\n" << Fault::FolderOrDrive << folderOrDrive("a/\\x0A");
    // This message names the character by its code point and leaves out the name, unlike the
    // messages of the other faults.
    QTest::newRow("not storable") << QString::fromUtf16(u"\u03a9mega") << Fault::NotStorable
                                  << "The character U+03A9 cannot be stored in an 8-bit text file";
}

// Runs each name through the three judging functions, then through the three that build names or
// paths. Both groups must agree: a name without fault is built from unchanged, and a name with one
// is refused by all three builders with the very message refusalMessage gives.
void TestProgramFolder::names()
{
    QFETCH(QString, name);
    QFETCH(Fault, fault);
    QFETCH(QString, message);
    const ProgramFolder folder(folderPath);

    QCOMPARE(ProgramFolder::faultOf(name), fault);
    QCOMPARE(ProgramFolder::isBareName(name), fault == Fault::None);
    QCOMPARE(ProgramFolder::refusalMessage(name), message);
    if (fault == Fault::None) {
        QCOMPARE(folder.filePath(name), folderPath + u'/' + name);
        QCOMPARE(ProgramFolder::teamFileName(name), name + QStringLiteral(".rob"));
        QCOMPARE(folder.teamFilePath(name), folderPath + u'/' + name + QStringLiteral(".rob"));
        QCOMPARE(ProgramFolder::printable(name), name);
        return;
    }
    // Refused before any path is built from the name.
    QString built;
    QCOMPARE(failureOf([&] { built = folder.filePath(name); }), message);
    QCOMPARE(failureOf([&] { built = ProgramFolder::teamFileName(name); }), message);
    QCOMPARE(failureOf([&] { built = folder.teamFilePath(name); }), message);
    // Each lambda assigns only if its call returns, so a string that is still empty shows that
    // none of the three calls gave a result.
    QCOMPARE(built, QString());
}

void TestProgramFolder::teamFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("teamFile");

    QTest::newRow("team file") << "alpha.rob" << true;
    // The extension is matched without regard to case, so a file copied from a system that writes
    // names in capitals still counts as a team's.
    QTest::newRow("upper case") << "ALPHA.ROB" << true;
    QTest::newRow("mixed case") << "alpha.Rob" << true;
    QTest::newRow("dots before") << "a.b.rob" << true;
    // Nothing need stand before the extension. This fits the empty name, whose team file name is
    // ".rob".
    QTest::newRow("extension only") << ".rob" << true;
    QTest::newRow("no dot") << "alpharob" << false;
    QTest::newRow("another extension after") << "alpha.rob.bak" << false;
    // The extension must be the very end of the name. A single blank after it makes this another
    // file.
    QTest::newRow("trailing blank") << "alpha.rob " << false;
    QTest::newRow("text file") << "alpha.txt" << false;
    QTest::newRow("empty") << "" << false;
}

void TestProgramFolder::teamFileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, teamFile);
    QCOMPARE(ProgramFolder::isTeamFileName(name), teamFile);
}

void TestProgramFolder::ownNames_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("own");

    const QString installed = ProgramFolder::installedExecutableName;
    // The first five names are fixed, while the last is the executable's and counts only because
    // the folder was given it.
    for (const char *name : {"teams.lst", "teams.bak", "edit.dat", "bksub.jpg", "dudozive.lock", "Dudozive"})
        QTest::addRow("%s", name) << installed << name << true;
    QTest::newRow("in capitals") << installed << "EDIT.DAT" << true;
    QTest::newRow("the program in small letters") << installed << "dudozive" << true;
    QTest::newRow("a team file") << installed << "alpha.rob" << false;
    // Whole names are compared, not their beginnings, so a team may bear the program's name: its
    // file is Dudozive.rob.
    QTest::newRow("the program's name as a team's file") << installed << "Dudozive.rob" << false;
    // The executable's name is the one the folder was given.
    QTest::newRow("another executable name") << "Scout"
                                             << "Scout" << true;
    // A folder given "Scout" no longer counts "Dudozive" as its own, while the fixed names stay
    // its own under either executable name.
    QTest::newRow("the installed name beside another") << "Scout"
                                                       << "Dudozive" << false;
    QTest::newRow("the fixed names beside another") << "Scout"
                                                    << "teams.lst" << true;
}

void TestProgramFolder::ownNames()
{
    QFETCH(QString, executable);
    QFETCH(QString, name);
    QFETCH(bool, own);
    QCOMPARE(ProgramFolder(folderPath, executable).isProgramsOwnName(name), own);
}

void TestProgramFolder::temporaryNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("temporary");

    // Ties the maker of names to their recognition: if one changed its pattern without the other,
    // this row would fail.
    QTest::newRow("fresh") << ProgramFolder::newTemporaryName() << true;
    QTest::newRow("letters and digits") << "dudozive-a1b2c3.tmp" << true;
    // FAT shows names in the case it likes.
    QTest::newRow("upper case") << "DUDOZIVE-A1B2C3.TMP" << true;
    // Exactly six characters stand between the hyphen and the extension. Five, seven, or six with
    // a dot among them do not match.
    QTest::newRow("five letters") << "dudozive-a1b2c.tmp" << false;
    QTest::newRow("seven letters") << "dudozive-a1b2c3d.tmp" << false;
    QTest::newRow("a dot inside") << "dudozive-a1.2c3.tmp" << false;
    QTest::newRow("a team file") << "dudozive-a1b2c3.rob" << false;
    // The pattern must cover the name from end to end, so further text after ".tmp" rules it out.
    QTest::newRow("another extension after") << "dudozive-a1b2c3.tmp.jpg" << false;
    QTest::newRow("another prefix") << "dudozivx-a1b2c3.tmp" << false;
    QTest::newRow("a scout's temporary file") << "notes.tmp" << false;
    QTest::newRow("empty") << "" << false;
}

// The pattern no team file, picture or export can take, so a start removes any left.
void TestProgramFolder::temporaryNames()
{
    QFETCH(QString, name);
    QFETCH(bool, temporary);
    QCOMPARE(ProgramFolder::isTemporaryName(name), temporary);
    // Checked for matching names alone, because a name that does not match may well be a team's,
    // as "dudozive-a1b2c3.rob" is.
    if (temporary)
        QVERIFY(!ProgramFolder::isTeamFileName(name) && !ProgramFolder(folderPath).isProgramsOwnName(name));
}

void TestProgramFolder::resolve_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");

    QTest::newRow("bare name") << "bksub.jpg" << folderPath + "/bksub.jpg";
    QTest::newRow("in a subfolder") << "pictures/robot.bmp" << folderPath + "/pictures/robot.bmp";
    // The ".." is kept as written: the path is joined, not shortened to the parent folder.
    // filePath would refuse the same name, since it takes bare names only.
    QTest::newRow("above the folder") << "../robot.bmp" << folderPath + "/../robot.bmp";
    // An absolute name comes back unchanged, with the folder left out.
    QTest::newRow("absolute") << "/media/card/robot.bmp"
                              << "/media/card/robot.bmp";
}

// Names that files hold or users type: relative ones mean the folder,
// whatever the process's working directory is.
void TestProgramFolder::resolve()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QCOMPARE(ProgramFolder(folderPath).resolve(name), path);
}

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_platform_programfolder.moc"

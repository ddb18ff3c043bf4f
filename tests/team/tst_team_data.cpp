/*
 * Checks that a team panel turns the lines of a team file into control states, and the controls
 * back into lines, byte for byte. A test writes a layout and often a team file into a fresh
 * folder, builds a panel on them, acts on its controls or leaves them alone, and compares the
 * file, the described controls or the scripted dialogs' messages. Folder, dialogs and panel live
 * in three optionals that init() and cleanup() renew around each data row. A team file has to be
 * on disk before the panel is built, because building reads it.
 */
#include "records/Layout.h"
#include "team/ImageControl.h"
#include "team/TeamPanel.h"
#include "tests/support/Panels.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFolder.h"
#include "tests/team/TeamTesting.h"
#include "widgets/Guard.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextOption>

#include <functional>
#include <optional>

using Lines = QList<QByteArray>;
using Action = std::function<void(TeamPanel &)>;
// Makes the function type known to Qt's meta type system, so that a data column can hold a step to
// run on the panel.
Q_DECLARE_METATYPE(Action)

namespace {

// A check box's place, not its caption, picks its keyword in the team file: A goes with rup, B
// with rdown, C with bigball.
const QStringList exampleControls = {"checkbox:A", "checkbox:B", "checkbox:C", "image", "memo", "edit:layout text"};

// What a save of those controls gives, in layout order: A ticked, B unticked and so without a
// line, C ticked in bold and so with "!", an image with no picture as a bare "@", then the memo,
// the edit and the end marker.
const QByteArray exampleFile = crlfLines({"#rup", "!bigball", "@", "-fast", "$alpha", "<**********>"});

// Every byte a memo line can hold past ASCII.
QByteArray highBytes(int from, int to)
{
    QByteArray bytes;
    // The counter is an int so that a range up to 0xFF ends. An 8-bit counter would wrap to 0 and
    // stay within the range for good.
    for (int b = from; b <= to; ++b)
        bytes.append(char(b));
    return bytes;
}

// Types at the control's cursor, so text already there stays unless the caller selected it first,
// as saveExample() does.
void typeInto(QWidget *control, const QString &text)
{
    control->setFocus();
    QTest::keyClicks(control, text);
}

} // namespace

class TestTeamData : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveExample();
    void read_data();
    void read();
    void readFailure();
    void pictureElsewhereByItsPath();
    void roundTrip_data();
    void roundTrip();
    void memoLines_data();
    void memoLines();
    void memoWrap_data();
    void memoWrap();
    void failedSave_data();
    void failedSave();
    void beyondTheTables();
    void editHoldsOneLine_data();
    void editHoldsOneLine();
    void modified_data();
    void modified();
    void shippedLayout();

private:
    // Builds a panel for the team alpha from these layout controls.
    TeamPanel &build(const QStringList &controls);

    // Declared in the order they are made. The panel works on the store that the folder owns, so
    // the folder has to outlive it.
    std::optional<TestFolder> m_folder;
    std::optional<ScriptedDialogs> m_dialogs;
    // Filled by build() or, for the shipped layout, by hand. A test that builds inside a lambda
    // reaches the panel here.
    std::optional<TeamPanel> m_team;
};

// Qt Test calls this before each data row, so no row finds files or messages that another left.
void TestTeamData::init()
{
    m_folder.emplace();
    m_dialogs.emplace();
}

void TestTeamData::cleanup()
{
    // The panel goes first, while the dialogs and the folder's store it was built on still exist.
    m_team.reset();
    m_dialogs.reset();
    m_folder.reset();
}

// The layout replaces any earlier "edit.dat", and a team file the test needs must be written
// before the call. The reference returned holds until the next build() or cleanup(), since
// emplace() destroys the panel before it.
TeamPanel &TestTeamData::build(const QStringList &controls)
{
    m_folder->write("edit.dat", layoutOf(controls));
    m_team.emplace(m_folder->store(), QStringLiteral("alpha"));
    m_team->build();
    return *m_team;
}

// Starts with no team file, so each line saved comes from the input below or from the layout.
void TestTeamData::saveExample()
{
    TeamPanel &team = build(exampleControls);
    // A left click ticks A plainly and gives "#rup"; the right click on C ticks it in bold and
    // gives "!bigball". B is left alone to show that an unticked box writes nothing.
    click(checkBoxOf(team, 0), Qt::LeftButton);
    click(checkBoxOf(team, 2), Qt::RightButton);
    typeInto(memoOf(team), "fast");
    // The edit starts with "layout text". Selecting it lets the typed word replace it instead of
    // joining it.
    editOf(team, 0)->selectAll();
    typeInto(editOf(team, 0), "alpha");

    team.save();

    QCOMPARE(m_folder->read("alpha.rob"), exampleFile);
    QCOMPARE(m_dialogs->messages(), QStringList{"alpha.rob successfully saved"});
}

void TestTeamData::editHoldsOneLine_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");

    // Kept as one line the file holds "$abc #limbo". Split at the break it would hold "$abc" and
    // then "#limbo", which reads as a mark.
    QTest::newRow("line feed") << "abc\n#limbo"
                               << "abc #limbo";
    // The pair CR LF counts as one break and gives one space, not two; a CR alone gives one as
    // well.
    QTest::newRow("CR LF, then CR") << "a\r\nb\rc"
                                    << "a b c";
    QTest::newRow("no line break") << "abc"
                                   << "abc";
}

// A line break pasted into an edit would split its entry, and its second line would tick an ability.
void TestTeamData::editHoldsOneLine()
{
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    TeamPanel &team = build({"checkbox:A", "edit:layout text"});
    QLineEdit *edit = editOf(team, 0);
    edit->selectAll();
    // The text goes in by way of the clipboard, as a user would bring a line break into a
    // single-line edit.
    QApplication::clipboard()->setText(pasted);
    edit->paste();

    QCOMPARE(edit->text(), shown);
    team.save();
    // The unticked box has no line, so the file is the edit's line and the end marker alone.
    QCOMPARE(m_folder->read("alpha.rob"), crlfLines({"$" + shown.toLatin1(), "<**********>"}));
    // A second panel on the same file shows what the bytes mean when read, apart from what the
    // first panel still holds.
    TeamPanel again(m_folder->store(), QStringLiteral("alpha"));
    again.build();
    QVERIFY(!checkBoxOf(again, 0)->isChecked());
    QCOMPARE(editOf(again, 0)->text(), shown);
}

void TestTeamData::read_data()
{
    QTest::addColumn<QStringList>("controls");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("state");

    // What the layout alone gives: boxes unticked, no picture, no notes, and the edit with its
    // initial text, which stays until a "$" line replaces it.
    const QStringList built = {"checkbox A [ ]", "checkbox B [ ]", "checkbox C [ ]",
                               "image [ ]",      "memo ",          "edit layout text"};
    QTest::newRow("the example") << exampleControls << exampleFile
                                 << QStringList{"checkbox A [x]", "checkbox B [ ]", "checkbox C [x] bold",
                                                "image [ ]",      "memo -fast",     "edit alpha"};
    QTest::newRow("empty file") << exampleControls << QByteArray() << built;
    QTest::newRow("only the end marker") << exampleControls << crlfLines({"<**********>"}) << built;
    // The end marker does not stop the reading: the mark and the note after it count like lines
    // before it.
    QTest::newRow("on past the end marker") << exampleControls << crlfLines({"<**********>", "#rdown", "-late"})
                                            << QStringList{"checkbox A [ ]", "checkbox B [x]", "checkbox C [ ]",
                                                           "image [ ]",      "memo -late",     "edit layout text"};
    // The keyword is recognised with more words behind it; smallball belongs to the fourth box.
    QTest::newRow("keyword inside extra words")
        << QStringList{"checkbox:A", "checkbox:B", "checkbox:C", "checkbox:D"} << crlfLines({"#smallball extra words"})
        << QStringList{"checkbox A [ ]", "checkbox B [ ]", "checkbox C [ ]", "checkbox D [x]"};
    // Both lines name the third box's keyword. With two boxes nothing is ticked, and read() checks
    // that no dialog reports it.
    QTest::newRow("keyword beyond the check boxes")
        << QStringList{"checkbox:A", "checkbox:B"} << crlfLines({"#bigball", "!bigball"})
        << QStringList{"checkbox A [ ]", "checkbox B [ ]"};
    // A mark needs "#" or "!" first and a known keyword after it, so neither a bare "rup" nor
    // "*rup" ticks the box.
    QTest::newRow("unchecked lines skipped")
        << QStringList{"checkbox:A"} << crlfLines({"", "#", "#nothing", "rup", "*rup", "x"})
        << QStringList{"checkbox A [ ]"};
    // "!" ticks in bold and "#" ticks plainly, but the second line does not take back the bold
    // that the first has set.
    QTest::newRow("a later # keeps the bold")
        << QStringList{"checkbox:A"} << crlfLines({"!rup", "#rup"}) << QStringList{"checkbox A [x] bold"};
    // The empty line is passed over, while a lone "-" is an empty note and stays as a line of the
    // memo.
    QTest::newRow("memo lines keep their dash")
        << QStringList{"memo"} << crlfLines({"-x", "", "--y", "-"}) << QStringList{"memo -x|--y|-"};
    QTest::newRow("memo lines without a memo")
        << QStringList{"checkbox:A"} << crlfLines({"-x", "#rup"}) << QStringList{"checkbox A [x]"};
    // The prefix picks the edit, not the order of the lines: "$" the first, "%" the second, "^"
    // the third, "&" the fourth. A bare "%" empties its edit, and of the two "$" lines the later
    // one wins.
    QTest::newRow("edits by their prefixes")
        << QStringList{"edit:0", "edit:1", "edit:2", "edit:3"} << crlfLines({"&d", "$a", "%", "^c c", "$again"})
        << QStringList{"edit again", "edit ", "edit c c", "edit d"};
    // "%" belongs to a second edit, which this layout lacks, so the one edit keeps its layout
    // text.
    QTest::newRow("edit beyond the layout") << QStringList{"edit:0"} << crlfLines({"%b"}) << QStringList{"edit 0"};
    // Grey, for a picture not here.
    QTest::newRow("missing picture") << QStringList{"image"} << crlfLines({"@nowhere.bmp"})
                                     << QStringList{"image [picture]"};
    // With no image control the name raises no message, though edit.dat is no picture. With one it
    // does, as readFailure() shows.
    QTest::newRow("picture without an image")
        << QStringList{"checkbox:A"} << crlfLines({"@edit.dat", "#rup"}) << QStringList{"checkbox A [x]"};
}

void TestTeamData::read()
{
    QFETCH(QStringList, controls);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, state);
    m_folder->write("alpha.rob", file);

    const TeamPanel &team = build(controls);

    QCOMPARE(describe(team), state);
    // Building sets texts, ticks and fonts itself, and none of that may count as a change by the
    // user.
    QVERIFY(!team.isModified());
    QVERIFY(m_dialogs->shown.isEmpty());
}

// A picture that cannot be shown keeps no team out: the panel is whole,
// grey where the picture would be, and one message names the file.
void TestTeamData::readFailure()
{
    // edit.dat exists, as build() writes it, but its extension is no picture's. Lines stand on
    // both sides of it, so a reading that stopped at the picture would lose "#rdown" and "-after".
    const QByteArray file = crlfLines({"-before", "#rup", "@edit.dat", "#rdown", "-after"});
    m_folder->write("alpha.rob", file);

    QCOMPARE(failureOf([&] { build({"image", "checkbox:A", "checkbox:B", "memo"}); }), QStringLiteral("<no failure>"));
    QCOMPARE(m_dialogs->messages(), QStringList{"edit.dat: Unknown picture file extension (.dat)"});
    QCOMPARE(m_dialogs->shown.constLast().kind, ScriptedDialogs::Kind::Error);
    QCOMPARE(describe(*m_team),
             (QStringList{"image [picture]", "checkbox A [x]", "checkbox B [x]", "memo -before|-after"}));
    QCOMPARE(imageOf(*m_team)->picture().pixelColor(0, 0), QColor(128, 128, 128));
    QVERIFY(!m_team->isModified());
    // The name of the picture not shown has to survive the save. The lines come back in layout
    // order, so the image's moves to the top and the two notes come together.
    m_team->save();
    QCOMPARE(m_folder->read("alpha.rob"),
             crlfLines({"@edit.dat", "#rup", "#rdown", "-before", "-after", "<**********>"}));
}

// A team file of an earlier version names its picture by the path chosen; it shows and stays so.
void TestTeamData::pictureElsewhereByItsPath()
{
    // The parent folder lies outside the program's folder, so the bare file name would not find
    // the picture there.
    const QString path = m_folder->parentPath() + QStringLiteral("/robot.bmp");
    QImage bitmap(4, 4, QImage::Format_RGB32);
    bitmap.fill(Qt::blue);
    QVERIFY(bitmap.save(path, "BMP"));
    const QByteArray file = crlfLines({"@" + QFile::encodeName(path), "<**********>"});
    m_folder->write("alpha.rob", file);

    TeamPanel &team = build({"image"});

    // BMP stores the colours without loss, so the pixel can be compared exactly.
    QCOMPARE(imageOf(team)->picture().pixelColor(0, 0), QColor(Qt::blue));
    team.save();
    QCOMPARE(m_folder->read("alpha.rob"), file);
}

void TestTeamData::roundTrip_data()
{
    QTest::addColumn<QStringList>("controls");
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("the example") << exampleControls << exampleFile;
    // No box is ticked, so no mark line is due, but the image still writes its "@" without a
    // picture.
    QTest::newRow("edit texts") << exampleControls
                                << crlfLines({"@", "-notes", "$typed, not the layout's", "<**********>"});
    // Covers 0x80 to 0xFF, one byte to a character, in the memo and again in the edit. Among them
    // are control codes and the no-break space 0xA0, which a text control could drop or change.
    QTest::newRow("high bytes") << QStringList{"memo", "edit:e"}
                                << crlfLines({"-" + highBytes(0x80, 0x9F), "-" + highBytes(0xA0, 0xCF),
                                              "-" + highBytes(0xD0, 0xFF), "$" + highBytes(0x80, 0xFF),
                                              "<**********>"});
    // Text that starts with a dash gets no second one, the space at the end of "- a " stays, and
    // so do the empty notes at both ends.
    QTest::newRow("dashes and empty memo lines")
        << QStringList{"memo"} << crlfLines({"-", "--x", "- a ", "-", "<**********>"});
    QTest::newRow("picture") << QStringList{"image"} << crlfLines({"@robot.bmp", "<**********>"});
    // As a folder copied from another computer, or before its photos, holds them.
    QTest::newRow("a picture not here") << QStringList{"image"} << crlfLines({"@nowhere.bmp", "<**********>"});
    QTest::newRow("the default picture not here") << QStringList{"image"} << crlfLines({"@bksub.jpg", "<**********>"});
    // Here and in the next row the path must come back whole, neither cut to its file name nor
    // with its separators turned.
    QTest::newRow("another computer's path")
        << QStringList{"image"} << crlfLines({"@/media/scout/stick/254.jpg", "<**********>"});
    QTest::newRow("a Windows path") << QStringList{"image"} << crlfLines({"@C:\\Scouting\\254.png", "<**********>"});
}

void TestTeamData::roundTrip()
{
    QFETCH(QStringList, controls);
    QFETCH(QByteArray, file);
    // Made for the one row that names robot.bmp. The other picture rows name files that are not
    // there.
    QImage bitmap(2, 2, QImage::Format_RGB32);
    bitmap.fill(Qt::blue);
    QVERIFY(bitmap.save(m_folder->filePath("robot.bmp"), "BMP"));
    m_folder->write("alpha.rob", file);

    // Nothing is changed before this save, so a difference in the bytes comes from reading or
    // writing.
    build(controls).save();

    QCOMPARE(m_folder->read("alpha.rob"), file);
}

void TestTeamData::memoLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("file");

    // This row and the next give the same file: a dash is added where the line has none and is not
    // doubled where it has one.
    QTest::newRow("line without a dash") << "x" << crlfLines({"-x", "<**********>"});
    QTest::newRow("line with a dash") << "-x" << crlfLines({"-x", "<**********>"});
    // A text document holds one empty line even when it has no text, and that line must not be
    // saved as "-".
    QTest::newRow("empty memo") << "" << crlfLines({"<**********>"});
    QTest::newRow("break at the end") << "a\n" << crlfLines({"-a", "<**********>"});
    QTest::newRow("empty line inside") << "a\n\nb" << crlfLines({"-a", "-", "-b", "<**********>"});
    // The text splits into "a", "" and "". The last, empty piece is dropped and the one before it
    // is saved as "-", so one break at the end is lost, not all of them.
    QTest::newRow("empty lines at the end") << "a\n\n" << crlfLines({"-a", "-", "<**********>"});
    // The expected literal is cut after \xA0 because a hex escape takes in each hex digit that
    // follows, and "b" is one.
    QTest::newRow("no-break space") << QString::fromUtf16(u"a\u00A0b")
                                    << crlfLines({"-a\xA0"
                                                  "b",
                                                  "<**********>"});
    // A line separator breaks a line without starting a new paragraph in the document, and it
    // still has to give a new "-" line.
    QTest::newRow("line separator") << QString::fromUtf16(u"a\u2028b") << crlfLines({"-a", "-b", "<**********>"});
}

void TestTeamData::memoLines()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, file);
    TeamPanel &team = build({"memo"});
    // A cursor on the document inserts the text as it is, without key events.
    QTextCursor(memoOf(team)->document()).insertText(text);

    team.save();

    QCOMPARE(m_folder->read("alpha.rob"), file);
}

void TestTeamData::memoWrap_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QTextOption::WrapMode>("wrap");

    const auto word = QTextOption::WrapAtWordBoundaryOrAnywhere;
    QTest::newRow("no notes") << QByteArray() << word;
    QTest::newRow("a note") << crlfLines({"-fast", "-climbs"}) << word;
    QTest::newRow("a page of words in one line") << crlfLines({"-" + QByteArray("word ").repeated(600)}) << word;
    // These 5000 lines of 23 characters make 115,000 in all and still wrap at words, while the
    // next row's single line of 100,001 does not. The length of one line decides, not the size of
    // the memo.
    QTest::newRow("many lines") << crlfLines(Lines(5000, "-a longer line of notes")) << word;
    // Word-wrapped, a word this long takes seconds to lay out, one of 10 MB hours.
    QTest::newRow("one long word") << crlfLines({"-" + QByteArray(100000, 'w')}) << QTextOption::WrapAnywhere;
    // This line has spaces all through, so its length counts and not that of its words. The wrap
    // mode belongs to the whole memo, so one such line sets it for the short ones too.
    QTest::newRow("a long line among short ones")
        << crlfLines({"-fast", "-" + QByteArray("word ").repeated(20000), "-climbs"}) << QTextOption::WrapAnywhere;
}

// Normal notes wrap at words; a line no scout types is broken anywhere.
void TestTeamData::memoWrap()
{
    QFETCH(QByteArray, file);
    QFETCH(QTextOption::WrapMode, wrap);
    m_folder->write("alpha.rob", file);

    QCOMPARE(memoOf(build({"memo"}))->wordWrapMode(), wrap);
}

void TestTeamData::failedSave_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");

    // The message names the edit by its layout text, since what the edit shows by then is the
    // refused character.
    QTest::newRow("character an 8-bit file cannot hold")
        << "character"
        << "layout text: the character \u0142 (U+0142) cannot be stored in a team file.";
    QTest::newRow("file name taken by a folder") << "folder"
                                                 << "File access denied";
    QTest::newRow("read-only folder") << "read-only folder"
                                      << "File access denied";
}

void TestTeamData::failedSave()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    m_folder->write("alpha.rob", exampleFile);
    TeamPanel &team = build(exampleControls);
    // Gives the panel a change that is still unsaved when the save fails, for the last check.
    typeInto(memoOf(team), "!");

    if (fault == "character") {
        // This character lies outside Latin-1, whose 256 characters are what one byte each can
        // hold.
        editOf(team, 0)->setText(QString::fromUtf16(u"\u0142"));
    } else if (fault == "folder") {
        // Renamed to a team whose file name a folder holds: no file the panel
        // read, so it asks before replacing that, and is told Yes.
        QVERIFY(QDir(m_folder->path()).mkdir("taken.rob"));
        team.setTeamName(QStringLiteral("taken"));
        m_dialogs->answerQuestion(Answer::Yes);
    } else {
        // Asked before the permissions change, because QSKIP leaves the function at once.
        if (runningAsRoot())
            QSKIP("permissions do not bind root");
        // Read and search rights stay, so files can still be found and read in the folder, but
        // none can be made or replaced.
        QVERIFY(QFile::setPermissions(m_folder->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    // Saved the way the team window does, under the command guard.
    guarded([&] { team.save(); });
    // Given back before the first comparison: a failing QCOMPARE returns at once and would leave a
    // folder that QTemporaryDir cannot empty.
    QFile::setPermissions(m_folder->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QCOMPARE(m_dialogs->messages(), QStringList{message});
    QCOMPARE(m_dialogs->shown.constLast().kind, ScriptedDialogs::Kind::Error);
    QCOMPARE(m_folder->read("alpha.rob"), exampleFile);
    // No half-written file is left behind either.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"alpha.rob", "edit.dat"}));
    // The typed "!" is not on disk, so the panel must go on counting it as unsaved.
    QVERIFY(team.isModified());
}

// The file has entries for 14 check boxes and 4 edits, so this layout has one of each too many.
void TestTeamData::beyondTheTables()
{
    QStringList controls;
    for (int n = 1; n <= 15; ++n)
        controls.append(QStringLiteral("checkbox:Box %1").arg(n));
    for (int n = 1; n <= 5; ++n)
        controls.append(QStringLiteral("edit:e%1").arg(n));
    TeamPanel &team = build(controls);
    click(checkBoxOf(team, 0), Qt::LeftButton);
    // Index 14 is the fifteenth box. It is ticked here, so there is a mark the file cannot hold.
    click(checkBoxOf(team, 14), Qt::RightButton);

    team.save();

    // The edits were not touched and save their layout texts. "e5" is missing, as the four
    // prefixes are used up.
    QCOMPARE(m_folder->read("alpha.rob"), crlfLines({"#rup", "$e1", "%e2", "^e3", "&e4", "<**********>"}));
    QCOMPARE(m_dialogs->messages(),
             QStringList{"alpha.rob successfully saved\n"
                         "Not saved, the file has no entry for: check box 15 \"Box 15\", edit 5"});
}

void TestTeamData::modified_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("modified");

    QTest::newRow("built and read") << Action([](TeamPanel &) {}) << false;
    QTest::newRow("left click") << Action([](TeamPanel &t) { click(checkBoxOf(t, 1), Qt::LeftButton); }) << true;
    QTest::newRow("right click") << Action([](TeamPanel &t) { click(checkBoxOf(t, 1), Qt::RightButton); }) << true;
    // The save in the middle clears the modified state, so the last click alone has to set it
    // again.
    QTest::newRow("bold only") << Action([](TeamPanel &t) {
        click(checkBoxOf(t, 1), Qt::RightButton);
        click(checkBoxOf(t, 1), Qt::LeftButton);
        t.save();
        // Bold and unchecked to plain and unchecked: only the font changes.
        click(checkBoxOf(t, 1), Qt::RightButton);
    }) << true;
    QTest::newRow("typed in the memo") << Action([](TeamPanel &t) { typeInto(memoOf(t), "x"); }) << true;
    QTest::newRow("typed in the edit") << Action([](TeamPanel &t) { typeInto(editOf(t, 0), "x"); }) << true;
    // The function looks up m_folder when it runs. Qt Test calls this data function before init(),
    // when there is no folder yet.
    QTest::newRow("picture chosen") << Action([this](TeamPanel &t) {
        // The answer is scripted before the click, because the dialog opens and returns within it.
        dynamic_cast<ScriptedDialogs &>(dialogs()).answerOpenPicture(m_folder->filePath("robot.bmp"));
        click(imageOf(t), Qt::LeftButton);
    }) << true;
    // No answer is scripted for the dialog, which stands for a user who cancels it.
    QTest::newRow("picture dialog cancelled")
        << Action([](TeamPanel &t) { click(imageOf(t), Qt::LeftButton); }) << false;
    QTest::newRow("saved") << Action([](TeamPanel &t) {
        typeInto(memoOf(t), "x");
        t.save();
    }) << false;
    QTest::newRow("saved under a new name") << Action([this](TeamPanel &t) {
        typeInto(memoOf(t), "x");
        // As Rename does: the file first, then the panel.
        QVERIFY(QFile::rename(m_folder->filePath("alpha.rob"), m_folder->filePath("copy.rob")));
        t.setTeamName(QStringLiteral("copy"));
        t.save();
    }) << false;
}

void TestTeamData::modified()
{
    QFETCH(Action, action);
    QFETCH(bool, modified);
    QImage bitmap(2, 2, QImage::Format_RGB32);
    bitmap.fill(Qt::green);
    QVERIFY(bitmap.save(m_folder->filePath("robot.bmp"), "BMP"));
    // The panel starts from a team file with marks, notes and an edit text, so the first row also
    // shows that reading them changes nothing.
    m_folder->write("alpha.rob", exampleFile);
    TeamPanel &team = build(exampleControls);

    action(team);

    QCOMPARE(team.isModified(), modified);
}

void TestTeamData::shippedLayout()
{
    m_folder->addShipped("edit.dat");
    // Emplaced by hand, as build() would write a layout of its own over the shipped one.
    m_team.emplace(m_folder->store(), QStringLiteral("alpha"));
    m_team->build();
    TeamPanel &team = *m_team;

    QCOMPARE(team.size(), QSize(330, 420));
    const QList<QWidget *> controls = controlsOf(team);
    QCOMPARE(controls.size(), 20);
    // Twenty records, each a control: the controls fill slots 0 to 19.
    const Layout layout = Layout::read(m_folder->filePath("edit.dat"));
    QCOMPARE(layout.controls.size(), 20);
    QCOMPARE(layout.controls.constLast().slot, 19);
    // The layout holds 14 check boxes, the image, 4 edits and the memo, in that order. The lookups
    // count within one kind, so edit 0 is control 15 and edit 3 is control 18.
    for (int n = 0; n < 14; ++n)
        QCOMPARE(checkBoxOf(team, n), controls[n]);
    // One past the last check box gives a null pointer, not a failure.
    QCOMPARE(checkBoxOf(team, 14), nullptr);
    QCOMPARE(static_cast<QWidget *>(imageOf(team)), controls[14]);
    for (int n = 0; n < 4; ++n)
        QCOMPARE(editOf(team, n), controls[15 + n]);
    QCOMPARE(editOf(team, 4), nullptr);
    QCOMPARE(static_cast<QWidget *>(memoOf(team)), controls[19]);

    // Every third box plain, marked or checked; every edit and the memo typed in.
    for (int n = 0; n < 14; ++n) {
        // Boxes 1, 4, 7, 10 and 13 are ticked in bold, 2, 5, 8 and 11 plainly, and 0, 3, 6, 9 and
        // 12 stay as built.
        if (n % 3 == 1)
            click(checkBoxOf(team, n), Qt::RightButton);
        else if (n % 3 == 2)
            click(checkBoxOf(team, n), Qt::LeftButton);
    }
    for (int n = 0; n < 4; ++n)
        editOf(team, n)->setText(QStringLiteral("edit %1").arg(n));
    // Mixes lines with and without a dash and an empty one. The memo goes on showing them as typed
    // after the save, so its entry in the state differs from what the file gives back.
    memoOf(team)->setPlainText("first\n-second\n\nlast");
    team.save();
    const QStringList state = describe(team);

    TeamPanel again(m_folder->store(), QStringLiteral("alpha"));
    again.build();

    QStringList expected = state;
    // The memo shows its lines as the file holds them.
    expected[19] = QStringLiteral("memo -first|-second|-|-last");
    QCOMPARE(describe(again), expected);
}

// Widgets and the clipboard need the QApplication that this main function creates.
QTEST_MAIN(TestTeamData)
#include "tst_team_data.moc"

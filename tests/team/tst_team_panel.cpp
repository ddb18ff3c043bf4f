/*
 * Tests a team's panel against a scratch program folder. The tests put a layout in edit.dat and
 * often a record in the team's .rob file, build the panel, and act on its controls with
 * synthesised mouse and key events. They then compare the controls' text form, the dialogs
 * recorded and the bytes that save() writes. Files and scripted answers have to be in place before
 * the call that uses them: build() reads the folder, and a click on the picture takes its answer
 * from the script. A fresh folder and dialog script for each data row keep rows independent.
 */
#include "records/Layout.h"
#include "team/ImageControl.h"
#include "team/TeamPanel.h"
#include "tests/support/JpegFixtures.h"
#include "tests/support/Panels.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFolder.h"
#include "tests/team/TeamTesting.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>

#include <optional>

namespace {

// Lies outside nearColour()'s tolerance from the red, green and blue of the test bitmaps, so a
// JPEG row cannot pass with the old picture still shown: against pure red the channels differ by
// 55, 40 and 60.
const QColor photoColour(200, 40, 60);

// JPEG coding leaves a solid colour near what it was.
bool nearColour(QColor actual, QColor expected)
{
    // Each channel may be off by up to 6, so an expected red of 200 accepts 194 to 206. All three
    // channels have to pass.
    return qAbs(actual.red() - expected.red()) <= 6 && qAbs(actual.green() - expected.green()) <= 6
        && qAbs(actual.blue() - expected.blue()) <= 6;
}

// A layout whose first records are `count` blank lines, then the given records.
QByteArray afterBlankLines(int count, const QList<QByteArray> &records)
{
    // The size line comes before the records and takes no slot. Slots count from 0 and each blank
    // line uses one, so a count of 255 puts the first given record in slot 255.
    return crlfLines(QList<QByteArray>{"300 200"} + QList<QByteArray>(count, QByteArray()) + records);
}

// The slot the layout gives a control of the panel; -1 for none.
int slotOf(const TeamPanel &team, const Layout &layout, const QWidget *control)
{
    // Relies on controlsOf() and layout.controls running in the same order, so that an index into
    // one finds the slot in the other; build() compares their sizes first. A null control is not
    // in the list, so a layout without a memo or picture ends up as -1.
    const qsizetype n = controlsOf(team).indexOf(control);
    return n < 0 ? -1 : layout.controls.at(n).slot;
}

// Space pressed and released on the control, as the keyboard sends it; a
// held key adds an auto-repeated press.
void pressSpace(QWidget *control, Qt::KeyboardModifiers modifiers, bool held)
{
    // Press and release are sent apart so that a repeat can come between them. Qt's buttons act on
    // the release of a plain Space, so a press alone would not toggle the box.
    QTest::keyPress(control, Qt::Key_Space, modifiers);
    if (held) {
        // The last argument marks the press as auto-repeated, which QTest::keyPress() has no
        // parameter for. sendEvent() delivers at once and does not take ownership, so the event
        // can live on the stack.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, modifiers, QStringLiteral(" "), true);
        QApplication::sendEvent(control, &repeat);
    }
    QTest::keyRelease(control, Qt::Key_Space, modifiers);
}

} // namespace

// Qt Test runs a function once for each row its _data partner adds, with init() and cleanup()
// around each row. A test without a partner runs once.
class TestTeamPanel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void build_data();
    void build();
    void controlsInThePanel();
    void buildFailures_data();
    void buildFailures();
    void defaultPicture_data();
    void defaultPicture();
    void marking_data();
    void marking();
    void pictureClick_data();
    void pictureClick();
    void notesScrollWhenLong_data();
    void notesScrollWhenLong();
    void longLineDroppedBeforeWrappingAtWords();
    void tabInTheNotes();

private:
    // Optional so that init() can construct both anew for each row, while the test object itself
    // lives through the whole run.
    std::optional<TestFolder> m_folder;
    std::optional<ScriptedDialogs> m_dialogs;
};

void TestTeamPanel::init()
{
    m_folder.emplace();
    m_dialogs.emplace();
}

void TestTeamPanel::cleanup()
{
    // Runs even when a failed check has returned early from the test, so neither object reaches
    // the next row. They go in the reverse of the order init() made them.
    m_dialogs.reset();
    m_folder.reset();
}

void TestTeamPanel::build_data()
{
    QTest::addColumn<QByteArray>("layout");
    // One entry for each slot, with "-" where a slot holds no control. The trailing underscore is
    // needed because QFETCH declares a variable of this name, and Qt defines slots as a macro.
    QTest::addColumn<QStringList>("slots_");
    // The slot of each check box, in the order checkBoxOf() counts them: {0, 4} puts box 0 in slot
    // 0 and box 1 in slot 4. The edits column works the same way with editOf().
    QTest::addColumn<QList<int>>("checkBoxes");
    QTest::addColumn<QList<int>>("edits");
    // -1: the layout has none.
    QTest::addColumn<int>("memoSlot");
    QTest::addColumn<int>("imageSlot");

    QTest::newRow("one check box") << layoutOf({"checkbox:Drives"}) << QStringList{"checkbox Drives [ ]"}
                                   << QList<int>{0} << QList<int>() << -1 << -1;
    // The unknown kind "label" takes slot 1 and the blank line slot 2 without making a control, so
    // the edit lands in slot 3, box B in 4, the image in 5 and the memo in 6.
    QTest::newRow("other kinds and blank lines take slots")
        << layoutOf({"checkbox:A", "label", "", "edit:x", "checkbox:B", "image", "memo"})
        << QStringList{"checkbox A [ ]", "-", "-", "edit x", "checkbox B [ ]", "image [ ]", "memo "} << QList<int>{0, 4}
        << QList<int>{3} << 6 << 5;
    // A capital letter or a trailing space is enough to make a kind unknown. The first three
    // records still use slots 0 to 2, which is why the edit is in slot 3.
    QTest::newRow("kinds matched exactly")
        << layoutOf({"Memo", "memo ", "EDIT", "edit:e"}) << QStringList{"-", "-", "-", "edit e"} << QList<int>()
        << QList<int>{3} << -1 << -1;
    // A caption that spells a kind must stay a caption. Were it taken for the start of a record, a
    // memo or an edit would turn up here.
    QTest::newRow("captions memo and edit")
        << layoutOf({"checkbox:memo", "checkbox:edit"}) << QStringList{"checkbox memo [ ]", "checkbox edit [ ]"}
        << QList<int>{0, 1} << QList<int>() << -1 << -1;
    // All four controls are made, but memoOf() and imageOf() have to give the later of each kind,
    // in slots 2 and 3.
    QTest::newRow("the last memo and image count")
        << layoutOf({"memo", "image", "memo", "image"}) << QStringList{"memo ", "image [ ]", "memo ", "image [ ]"}
        << QList<int>() << QList<int>() << 2 << 3;
    // A layout with a size line alone is valid: the panel gets its size, and hasControls() stays
    // false after build().
    QTest::newRow("no records") << layoutOf({}) << QStringList() << QList<int>() << QList<int>() << -1 << -1;
    // 255 is the highest slot a control may take; buildFailures_data() has the same record fail in
    // slot 256.
    QTest::newRow("check box in slot 255")
        << afterBlankLines(255, {"checkbox", "1", "2", "3", "4", "Last"})
        << (QStringList(255, "-") << "checkbox Last [ ]") << QList<int>{255} << QList<int>() << -1 << -1;
}

void TestTeamPanel::build()
{
    QFETCH(QByteArray, layout);
    QFETCH(QStringList, slots_);
    QFETCH(QList<int>, checkBoxes);
    QFETCH(QList<int>, edits);
    QFETCH(int, memoSlot);
    QFETCH(int, imageSlot);
    m_folder->write("edit.dat", layout);

    TeamPanel team(m_folder->store(), QStringLiteral("alpha"));
    // Constructing the panel makes no controls; they come with build().
    QVERIFY(!hasControls(team));
    team.build();

    QCOMPARE(hasControls(team), !slots_.isEmpty());
    // The size comes from the layout's first line, the title from the team name given to the
    // constructor.
    QCOMPARE(team.size(), QSize(300, 200));
    QCOMPARE(team.title(), QStringLiteral("alpha"));
    // The controls laid out at their slots; an empty slot holds no control.
    const Layout read = Layout::read(m_folder->filePath("edit.dat"));
    const QStringList described = describe(team);
    QCOMPARE(described.size(), read.controls.size());
    QStringList bySlot;
    for (qsizetype n = 0; n < described.size(); ++n) {
        // describe() lists the controls alone, so the gap before each one is filled up to its
        // slot. In the row with other kinds, the edit has slot 3 while one entry is present, so
        // two "-" go in before it.
        while (bySlot.size() < read.controls.at(n).slot)
            bySlot.append(QStringLiteral("-"));
        bySlot.append(described.at(n));
    }
    QCOMPARE(bySlot, slots_);
    for (qsizetype n = 0; n < checkBoxes.size(); ++n)
        QCOMPARE(slotOf(team, read, checkBoxOf(team, int(n))), checkBoxes.at(n));
    // Asking for one box past the last expected has to give null, which proves there are no more
    // boxes than the row lists.
    QCOMPARE(checkBoxOf(team, int(checkBoxes.size())), nullptr);
    for (qsizetype n = 0; n < edits.size(); ++n)
        QCOMPARE(slotOf(team, read, editOf(team, int(n))), edits.at(n));
    QCOMPARE(editOf(team, int(edits.size())), nullptr);
    QCOMPARE(slotOf(team, read, memoOf(team)), memoSlot);
    QCOMPARE(slotOf(team, read, imageOf(team)), imageSlot);
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestTeamPanel::controlsInThePanel()
{
    // The strings are one flat list whose rows do not match the records. A record is its kind,
    // left, top, width and height, then one text line for a check box, image or edit. A memo has
    // no text line, so "edit" follows straight after its height of 118.
    m_folder->write("edit.dat",
                    crlfLines({"330 420", "checkbox", "8",    "18",  "158",     "17",   "Ramp", "image",
                               "170",     "18",       "150",  "113", "picture", "memo", "8",    "292",
                               "312",     "118",      "edit", "170", "140",     "150",  "21",   "Team number"}));
    TeamPanel team(m_folder->store(), QStringLiteral("alpha"));
    // Shown before build() on purpose. Qt leaves a child added to a visible parent hidden until it
    // is shown itself, whereas controls made first would appear along with the panel and the
    // visibility check would prove nothing.
    team.show();
    team.build();

    const QList<QRect> bounds = {{8, 18, 158, 17}, {170, 18, 150, 113}, {8, 292, 312, 118}, {170, 140, 150, 21}};
    const QList<QWidget *> controls = controlsOf(team);
    QCOMPARE(controls.size(), bounds.size());
    for (qsizetype slot = 0; slot < controls.size(); ++slot) {
        QWidget *control = controls[slot];
        QCOMPARE(control->parentWidget(), &team);
        QCOMPARE(control->geometry(), bounds[slot]);
        // Controls added to a panel already on screen show too.
        QVERIFY(control->isVisible());
    }
    const QPlainTextEdit *memo = memoOf(team);
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // Lines wrap at the memo's width, so nothing runs off to the side and a horizontal bar would
    // just take room from the notes.
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(memo->toPlainText().isEmpty());
    // No alpha.rob exists here, so the edit shows the text its layout record ends with.
    QCOMPARE(editOf(team, 0)->text(), QStringLiteral("Team number"));
}

void TestTeamPanel::buildFailures_data()
{
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<QString>("message");
    // The controls the panel still holds after the failure. Those made before the bad record stay.
    QTest::addColumn<QStringList>("built");

    // A null layout leaves "edit.dat" out.
    QTest::newRow("no layout file") << QByteArray() << "edit.dat: File not found" << QStringList();
    // The size line is read before the records, so a bad one leaves no control at all, although
    // the check box after it is well formed.
    QTest::newRow("bad size line") << crlfLines({"300x200", "checkbox", "1", "2", "3", "4", "A"})
                                   << "Invalid numeric input" << QStringList();
    // "x18" stands where the edit's top is read. By then the check box before it has been made,
    // and it remains in the panel.
    QTest::newRow("bad value line") << crlfLines(
        {"300 200", "checkbox", "1", "2", "3", "4", "A", "edit", "1", "x18", "3", "4", "e"})
                                    << "'x18' is not a valid integer value" << QStringList{"checkbox A [ ]"};
    // The image record breaks off after two numbers. The missing third reads as an empty string,
    // which gives the message its ''.
    QTest::newRow("cut-off end") << crlfLines({"300 200", "memo", "1", "2", "3", "4", "image", "1", "2"})
                                 << "'' is not a valid integer value" << QStringList{"memo "};
    // Blank lines make no control.
    QTest::newRow("check box in slot 256")
        << afterBlankLines(256, {"checkbox", "1", "2", "3", "4", "A"}) << "Range check error" << QStringList();
    // The limit is tested for each kind of control in turn: 256 is one past the highest slot that
    // works in build_data().
    QTest::newRow("image in slot 256") << afterBlankLines(256, {"image", "1", "2", "3", "4", "p"})
                                       << "Range check error" << QStringList();
    QTest::newRow("memo in slot 256") << afterBlankLines(256, {"memo", "1", "2", "3", "4"}) << "Range check error"
                                      << QStringList();
    // Further past the limit than the other rows, so a check for exactly 256 would not be enough.
    QTest::newRow("edit in slot 300") << afterBlankLines(300, {"edit", "1", "2", "3", "4", "e"}) << "Range check error"
                                      << QStringList();
}

void TestTeamPanel::buildFailures()
{
    QFETCH(QByteArray, layout);
    QFETCH(QString, message);
    QFETCH(QStringList, built);
    if (!layout.isNull())
        m_folder->write("edit.dat", layout);
    // "#rup" would check the first box. That the "bad value line" row still ends with "checkbox A
    // [ ]" shows that a failed build leaves the team's record unapplied.
    m_folder->write("alpha.rob", crlfLines({"#rup"}));

    TeamPanel team(m_folder->store(), QStringLiteral("alpha"));
    QCOMPARE(failureOf([&] { team.build(); }), message);
    QCOMPARE(describe(team), built);
    QVERIFY(!team.isModified());

    // A failed panel is not tried again, even once the layout is mended.
    m_folder->write("edit.dat", layoutOf({"checkbox:A"}));
    QCOMPARE(failureOf([&] { team.build(); }), QStringLiteral("<no failure>"));
    QCOMPARE(describe(team), built);
}

void TestTeamPanel::defaultPicture_data()
{
    QTest::addColumn<bool>("shipped");
    // The team's picture line; none without a file.
    QTest::addColumn<QByteArray>("line");
    // "default", "grey" or "none".
    QTest::addColumn<QString>("shown");
    // The picture line save() writes. In the rows that name a picture it equals the line read,
    // whatever the panel shows in its place.
    QTest::addColumn<QByteArray>("saved");

    // With no record the panel holds the default picture by name, so a save writes that name out.
    QTest::newRow("bksub.jpg present") << true << QByteArray() << "default" << QByteArray("@bksub.jpg");
    // Without the default there is no name to hold either, and a save writes the bare "@".
    QTest::newRow("bksub.jpg absent") << false << QByteArray() << "none" << QByteArray("@");
    // A photo not copied yet, or another computer's path: shown as the default, and kept.
    QTest::newRow("a picture not here, bksub.jpg present")
        << true << QByteArray("@gone.jpg") << "default" << QByteArray("@gone.jpg");
    // Grey tells a named picture that cannot be found from a team with no picture, once the
    // default is missing as well.
    QTest::newRow("a picture not here, bksub.jpg absent")
        << false << QByteArray("@gone.jpg") << "grey" << QByteArray("@gone.jpg");
    // Naming the default counts as having no picture of one's own, so its absence shows nothing
    // rather than grey. The name is still kept for the save.
    QTest::newRow("bksub.jpg named, absent") << false << QByteArray("@bksub.jpg") << "none" << QByteArray("@bksub.jpg");
}

void TestTeamPanel::defaultPicture()
{
    QFETCH(bool, shipped);
    QFETCH(QByteArray, line);
    QFETCH(QString, shown);
    QFETCH(QByteArray, saved);
    if (shipped)
        m_folder->addShipped("bksub.jpg");
    m_folder->write("edit.dat", layoutOf({"image"}));
    if (!line.isNull())
        m_folder->write("alpha.rob", crlfLines({line}));
    // A team without a file shows the default picture.
    TeamPanel blank(m_folder->store(), QStringLiteral("bravo"));
    blank.build();

    TeamPanel team(m_folder->store(), QStringLiteral("alpha"));
    team.build();

    const QImage &picture = imageOf(team)->picture();
    QCOMPARE(picture.isNull(), shown == u"none");
    // Compared with what the team without a file shows, so the test need not know what the shipped
    // JPEG decodes to.
    if (shown == u"default")
        QCOMPARE(picture, imageOf(blank)->picture());
    if (shown == u"grey")
        QCOMPARE(picture.pixelColor(0, 0), QColor(128, 128, 128));
    QVERIFY(m_dialogs->shown.isEmpty());
    QVERIFY(!team.isModified());
    // What the panel holds as its picture is what it saves.
    team.save();
    QCOMPARE(m_folder->read("alpha.rob"), crlfLines({saved, "<**********>"}));
}

void TestTeamPanel::marking_data()
{
    // One letter for each action, carried out from left to right: R, L and M are clicks of the
    // right, left and middle button.
    QTest::addColumn<QString>("clicks");
    // The box as describe() puts it: [x] when checked, with "bold" after it when it is marked.
    QTest::addColumn<QString>("state");
    // What save() writes for the box: "!rup" when checked and bold, "#rup" when checked alone, and
    // no line when unchecked, even if bold.
    QTest::addColumn<QByteArray>("saved");

    // A right click goes by the bold alone: it sets both check and bold to the opposite of the
    // present bold. From a plain box "R" gives both, and "RR" clears both.
    QTest::newRow("right") << "R"
                           << "checkbox A [x] bold" << crlfLines({"!rup", "<**********>"});
    QTest::newRow("right twice") << "RR"
                                 << "checkbox A [ ]" << crlfLines({"<**********>"});
    QTest::newRow("left") << "L"
                          << "checkbox A [x]" << crlfLines({"#rup", "<**********>"});
    QTest::newRow("left twice") << "LL"
                                << "checkbox A [ ]" << crlfLines({"<**********>"});
    // A left click toggles the check and leaves the bold as it is, so "RL" ends bold but
    // unchecked. Nothing is saved for that state, so the bold does not outlive the panel.
    QTest::newRow("left on a bold box") << "RL"
                                        << "checkbox A [ ] bold" << crlfLines({"<**********>"});
    QTest::newRow("left twice on a bold box") << "RLL"
                                              << "checkbox A [x] bold" << crlfLines({"!rup", "<**********>"});
    // The box is bold when the last click comes, so both are cleared. A right click that toggled
    // the check by itself would leave it checked here.
    QTest::newRow("right on a bold unchecked box") << "RLR"
                                                   << "checkbox A [ ]" << crlfLines({"<**********>"});
    // The box is checked but not bold, so the right click adds the bold and the check stays on.
    QTest::newRow("right on a checked box") << "LR"
                                            << "checkbox A [x] bold" << crlfLines({"!rup", "<**********>"});
    QTest::newRow("middle") << "M"
                            << "checkbox A [ ]" << crlfLines({"<**********>"});
    // A lower-case letter is the second click of a quick pair, whose press Qt delivers as a double click.
    QTest::newRow("right twice quickly") << "Rr"
                                         << "checkbox A [ ]" << crlfLines({"<**********>"});
    // The second press arrives as a double click and has to count like any other: on, off, on. If
    // it were dropped, the box would end up cleared.
    QTest::newRow("right three times quickly") << "RrR"
                                               << "checkbox A [x] bold" << crlfLines({"!rup", "<**********>"});
    QTest::newRow("marked, then right twice quickly") << "RRr"
                                                      << "checkbox A [x] bold" << crlfLines({"!rup", "<**********>"});
    QTest::newRow("left twice quickly") << "Ll"
                                        << "checkbox A [ ]" << crlfLines({"<**********>"});
    // S is Shift+Space, s the same key held (an auto-repeated press), K a plain Space.
    QTest::newRow("Shift+Space") << "S"
                                 << "checkbox A [x] bold" << crlfLines({"!rup", "<**********>"});
    QTest::newRow("Shift+Space twice") << "SS"
                                       << "checkbox A [ ]" << crlfLines({"<**********>"});
    // The repeat must not act as a second press, since a second Shift+Space clears the mark, as
    // the row above shows.
    QTest::newRow("Shift+Space held") << "s"
                                      << "checkbox A [x] bold" << crlfLines({"!rup", "<**********>"});
    QTest::newRow("Shift+Space on a checked box") << "KS"
                                                  << "checkbox A [x] bold" << crlfLines({"!rup", "<**********>"});
    // Key and right button work on one shared state, so either undoes the other.
    QTest::newRow("Shift+Space after a right click") << "RS"
                                                     << "checkbox A [ ]" << crlfLines({"<**********>"});
    QTest::newRow("Space") << "K"
                           << "checkbox A [x]" << crlfLines({"#rup", "<**********>"});
    // A plain Space acts as a left click does: it takes the check off and leaves the bold.
    QTest::newRow("Space on a marked box") << "SK"
                                           << "checkbox A [ ] bold" << crlfLines({"<**********>"});
}

void TestTeamPanel::marking()
{
    QFETCH(QString, clicks);
    QFETCH(QString, state);
    QFETCH(QByteArray, saved);
    m_folder->write("edit.dat", layoutOf({"checkbox:A"}));
    TeamPanel team(m_folder->store(), QStringLiteral("alpha"));
    team.build();

    for (const QChar c : clicks) {
        // Keys are handled before the letter is upper-cased, because case means something else for
        // them: "s" is a held key, while "r" is the second click of a pair. The continue keeps
        // them from falling through to the mouse code, which would take "S" for the middle button.
        if (c == u'S' || c == u's' || c == u'K') {
            pressSpace(checkBoxOf(team, 0), c == u'K' ? Qt::NoModifier : Qt::ShiftModifier, c == u's');
            continue;
        }
        const QChar letter = c.toUpper();
        // Whatever is not R or L becomes the middle button, so a new letter in the table needs a
        // case of its own before this.
        const Qt::MouseButton button = letter == u'R' ? Qt::RightButton
            : letter == u'L'                          ? Qt::LeftButton
                                                      : Qt::MiddleButton;
        if (c.isLower())
            secondClickOfPair(checkBoxOf(team, 0), button);
        else
            click(checkBoxOf(team, 0), button);
    }
    QCOMPARE(describe(team), QStringList{state});

    team.save();
    QCOMPARE(m_folder->read("alpha.rob"), saved);
}

void TestTeamPanel::pictureClick_data()
{
    QTest::addColumn<QString>("team");
    // "" for Cancel; a name of the program folder, or "elsewhere/" and a name there.
    QTest::addColumn<QString>("chosen");
    // What the folder holds under the team's name for a bitmap before the click:
    // "other" bytes, the "same" as the chosen file's, or nothing.
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QByteArray>("saved");
    // The files the click added to the program folder, each with the file it copies.
    QTest::addColumn<QStringList>("added");
    // The colour expected in the picture's top left pixel after the click, compared through
    // nearColour().
    QTest::addColumn<QColor>("shown");
    QTest::addColumn<QStringList>("messages");

    // The colour of robot.bmp, the picture each team starts with, so a row that expects red
    // expects the old picture to stay.
    const QColor red(Qt::red);
    QTest::newRow("cancelled") << "alpha"
                               << ""
                               << "" << QByteArray("@robot.bmp") << QStringList() << red << QStringList();
    // A file already in the program folder is recorded under its own name, with no copy made.
    QTest::newRow("a picture of the program folder keeps its name")
        << "alpha"
        << "blue.bmp"
        << "" << QByteArray("@blue.bmp") << QStringList() << QColor(Qt::blue) << QStringList();
    // The copy takes the team's name and the extension of the chosen file.
    QTest::newRow("one from elsewhere is copied in under the team's name")
        << "alpha"
        << "elsewhere/green.bmp"
        << "" << QByteArray("@alpha.bmp") << QStringList{"alpha.bmp elsewhere/green.bmp"} << QColor(Qt::green)
        << QStringList();
    // The folder's alpha.bmp is blue and the chosen file green. The bytes differ, so the copy gets
    // a number and alpha.bmp is left alone.
    QTest::newRow("a name another file holds is not replaced")
        << "alpha"
        << "elsewhere/green.bmp"
        << "other" << QByteArray("@alpha-2.bmp") << QStringList{"alpha-2.bmp elsewhere/green.bmp"} << QColor(Qt::green)
        << QStringList();
    // alpha.bmp already holds the bytes of the chosen file, so it is recorded as it is. Choosing
    // the same picture again does not pile up copies.
    QTest::newRow("a file of the same bytes is the copy")
        << "alpha"
        << "elsewhere/green.bmp"
        << "same" << QByteArray("@alpha.bmp") << QStringList() << QColor(Qt::green) << QStringList();
    // No bksub.jpg is in the folder, yet the team of that name may not have it, as it is the
    // default picture's. The name is held back whatever its case, since bksub.JPG is passed over
    // too, and the copy keeps the capitals of the extension.
    QTest::newRow("never a name the program keeps")
        << "bksub"
        << "elsewhere/photo.JPG"
        << "" << QByteArray("@bksub-2.JPG") << QStringList{"bksub-2.JPG elsewhere/photo.JPG"} << photoColour
        << QStringList();
    // JPEG bytes behind a .bmp ending. The copy keeps .jpg.bmp whole, because under plain
    // alpha.bmp the name would no longer say that it is a JPEG.
    QTest::newRow("a JPEG by its name stays one")
        << "alpha"
        << "elsewhere/photo.jpg.bmp"
        << "" << QByteArray("@alpha.jpg.bmp") << QStringList{"alpha.jpg.bmp elsewhere/photo.jpg.bmp"} << photoColour
        << QStringList();
    QTest::newRow("unknown extension") << "alpha"
                                       << "elsewhere/robot.doc"
                                       << "" << QByteArray("@robot.bmp") << QStringList() << red
                                       << QStringList{"Unknown picture file extension (.doc)"};
    // The bytes start with "BM" like a real bitmap, so the failure comes from the contents and not
    // from the name or the first two letters.
    QTest::newRow("a damaged picture") << "alpha"
                                       << "elsewhere/broken.bmp"
                                       << "" << QByteArray("@robot.bmp") << QStringList() << red
                                       << QStringList{"Bitmap image is not valid"};
}

// A click on the picture chooses another: one from outside the program
// folder is copied in at once, and a picture that cannot be shown is neither
// copied nor recorded, so the save keeps the old one.
void TestTeamPanel::pictureClick()
{
    QFETCH(QString, team);
    QFETCH(QString, chosen);
    QFETCH(QString, taken);
    QFETCH(QByteArray, saved);
    QFETCH(QStringList, added);
    QFETCH(QColor, shown);
    QFETCH(QStringList, messages);
    // Beside the program folder, under the same parent, so files there count as coming from
    // outside.
    const QString elsewhere = m_folder->parentPath() + QStringLiteral("/elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    // The same colour gives the same bytes at each call, which is what lets the "same" row stand
    // for an identical file. The format is named in save() because a buffer has no file name to
    // tell it from.
    const auto bitmap = [](QColor colour) {
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "BMP");
        return bytes;
    };
    const QByteArray jpeg = encodeJpeg(solidPicture(QSize(4, 3), photoColour));
    const QList<std::pair<QString, QByteArray>> files = {
        {"robot.bmp", bitmap(Qt::red)},
        {"blue.bmp", bitmap(Qt::blue)},
        {"elsewhere/green.bmp", bitmap(Qt::green)},
        {"elsewhere/photo.JPG", jpeg},
        {"elsewhere/photo.jpg.bmp", jpeg},
        {"elsewhere/robot.doc", "notes"},
        {"elsewhere/broken.bmp", "BM not really"},
    };
    const auto pathOf = [&](const QString &name) {
        return name.startsWith(u"elsewhere/") ? m_folder->parentPath() + u'/' + name : m_folder->filePath(name);
    };
    for (const auto &[name, bytes] : files) {
        // The file closes at the end of each pass, so its bytes are on disk before the panel reads
        // them.
        QFile file(pathOf(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Green is what elsewhere/green.bmp holds, so it makes the "same" file; blue makes the "other"
    // one.
    if (!taken.isEmpty())
        m_folder->write(team + QStringLiteral(".bmp"), bitmap(taken == u"same" ? Qt::green : Qt::blue));
    m_folder->write("edit.dat", layoutOf({"image"}));
    m_folder->write(team + QStringLiteral(".rob"), crlfLines({"@robot.bmp"}));
    // Listed once all the test's own files are in place, so that what is new afterwards comes from
    // the click.
    const QStringList before = m_folder->files();

    TeamPanel panel(m_folder->store(), team);
    panel.build();
    // Queued before the click, which opens the dialog and needs its answer while it runs. nullopt
    // stands for Cancel.
    m_dialogs->answerOpenPicture(chosen.isEmpty() ? std::nullopt : std::optional<QString>(pathOf(chosen)));
    click(imageOf(panel), Qt::LeftButton);

    // One file dialog in each row, then the row's messages if it has any. The size is checked
    // before shown[0] is used.
    QCOMPARE(m_dialogs->shown.size(), 1 + messages.size());
    QCOMPARE(m_dialogs->shown[0].kind, ScriptedDialogs::Kind::OpenPicture);
    QCOMPARE(m_dialogs->shown[0].text,
             QStringLiteral(
                 "Pictures|*.jpg;*.jpeg;*.png;*.gif;*.bmp;*.ico|Bitmaps|*.BMP|All Images|*.BMP;*.GIF;*.JPG"));
    QCOMPARE(m_dialogs->dialogDirectory, m_folder->path());
    QCOMPARE(m_dialogs->messages(), messages);
    QVERIFY(nearColour(imageOf(panel)->picture().pixelColor(0, 0), shown));
    // The panel counts as modified exactly when the picture's name changes. Cancelling, or
    // choosing a file that cannot be shown, leaves it unmodified.
    QCOMPARE(panel.isModified(), saved != "@robot.bmp");
    // The copy is there at once, before any save.
    QStringList copies;
    for (const QString &name : m_folder->files()) {
        if (!before.contains(name))
            copies.append(name);
    }
    // Sizes first, so that at(k) below cannot run past the end of either list.
    QCOMPARE(copies.size(), added.size());
    for (qsizetype k = 0; k < added.size(); ++k) {
        // An entry splits at its first space: "alpha.bmp elsewhere/green.bmp" gives the new name
        // alpha.bmp, then the source elsewhere/green.bmp. The new name may therefore contain no
        // space.
        QCOMPARE(copies.at(k), added.at(k).section(u' ', 0, 0));
        QCOMPARE(m_folder->read(copies.at(k)), fileBytes(pathOf(added.at(k).section(u' ', 1))));
    }
    panel.save();
    QCOMPARE(m_folder->read(team + QStringLiteral(".rob")), crlfLines({saved, "<**********>"}));
}

// More notes than the memo shows bring a scroll bar, so no note hides unseen.
void TestTeamPanel::notesScrollWhenLong_data()
{
    QTest::addColumn<QList<QByteArray>>("notes");
    QTest::addColumn<bool>("scrolls");
    QList<QByteArray> many;
    for (int n = 0; n < 40; ++n)
        many.append("-note " + QByteArray::number(n));
    QTest::newRow("one short line") << QList<QByteArray>{"-note"} << false;
    QTest::newRow("many lines") << many << true;
    // A single paragraph of 30000 letters with no place to break at a word. It scrolls because it
    // gets broken anywhere, into many lines.
    QTest::newRow("one line too long to wrap at words") << QList<QByteArray>{"-" + QByteArray(30000, 'w')} << true;
}

void TestTeamPanel::notesScrollWhenLong()
{
    QFETCH(const QList<QByteArray>, notes);
    QFETCH(const bool, scrolls);
    m_folder->write("edit.dat", crlfLines({"330 420", "memo", "8", "18", "312", "60"}));
    m_folder->write("alpha.rob", crlfLines(notes));
    TeamPanel team(m_folder->store(), QStringLiteral("alpha"));
    // A scroll bar is visible only while its window is, so the panel has to be on screen for the
    // checks below.
    team.show();
    team.build();
    QPlainTextEdit *memo = memoOf(team);
    QTRY_COMPARE(memo->verticalScrollBar()->isVisible(), scrolls);
    // Shown again with a short note, as after another program changed the file, the memo is as for any.
    m_folder->write("alpha.rob", crlfLines({"-note"}));
    team.reload();
    QTRY_VERIFY(!memo->verticalScrollBar()->isVisible());
    // The row with the long line switched the memo to another wrap mode; a reload has to bring
    // back the usual one.
    QCOMPARE(memo->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

// Shown again, as after another program changed the file, a memo holding a
// line too long to wrap at words lets go of it before it wraps at words: laid
// out at words, such a line of the largest file shown takes minutes.
void TestTeamPanel::longLineDroppedBeforeWrappingAtWords()
{
    const QByteArray longLine = "-" + QByteArray(30000, 'w');
    m_folder->write("edit.dat", crlfLines({"330 420", "memo", "8", "18", "312", "60"}));
    m_folder->write("alpha.rob", crlfLines({longLine}));
    TeamPanel team(m_folder->store(), QStringLiteral("alpha"));
    team.show();
    team.build();
    QPlainTextEdit *memo = memoOf(team);
    QList<QTextOption::WrapMode> wrapWhenDropped;
    // Connected after build(), so just the changes of reload() are seen. The signal comes while
    // the text is being replaced, so the mode read here is the one in force at that moment.
    connect(memo->document(), &QTextDocument::contentsChange, memo, [&](int, int removed, int) {
        // The memo holds the line with its dash, 30001 characters. The comparison is >= because Qt
        // may count the paragraph's end as removed too.
        if (removed >= longLine.size())
            wrapWhenDropped.append(memo->wordWrapMode());
    });
    m_folder->write("alpha.rob", crlfLines({"-note"}));
    team.reload();
    // Exactly one entry: the line went in one removal, while still broken anywhere. Had the mode
    // been set first, the entry would be WrapAtWordBoundaryOrAnywhere.
    QCOMPARE(wrapWhenDropped, QList<QTextOption::WrapMode>{QTextOption::WrapAnywhere});
    QCOMPARE(memo->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    // And back, the long line is broken anywhere again.
    m_folder->write("alpha.rob", crlfLines({longLine}));
    team.reload();
    QCOMPARE(memo->wordWrapMode(), QTextOption::WrapAnywhere);
    QTRY_VERIFY(memo->verticalScrollBar()->isVisible());
    QCOMPARE(memo->toPlainText(), QString::fromLatin1(longLine));
}

// Tab leaves the notes for the next control; Ctrl+Tab types a tab, which the
// file keeps as it stands.
void TestTeamPanel::tabInTheNotes()
{
    m_folder->write("edit.dat",
                    crlfLines(
                        {"330 420", "memo", "8", "18", "312", "60", "edit", "8", "90", "100", "21", "layout text"}));
    TeamPanel team(m_folder->store(), QStringLiteral("alpha"));
    team.build();
    team.show();
    team.activateWindow();
    // Key focus goes to a widget of the active window, so hasFocus() would fail before the window
    // system has made this one active.
    QVERIFY(QTest::qWaitForWindowActive(&team));
    QPlainTextEdit *memo = memoOf(team);
    memo->setFocus(Qt::TabFocusReason);
    QVERIFY(memo->hasFocus());

    QTest::keyClicks(memo, QStringLiteral("a"));
    QTest::keyClick(memo, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClicks(memo, QStringLiteral("b"));
    // Ctrl+Tab must not have moved the focus, or the tab would be missing from the notes.
    QVERIFY(memo->hasFocus());
    QTest::keyClick(memo, Qt::Key_Tab);

    QVERIFY(editOf(team, 0)->hasFocus());
    QCOMPARE(memo->toPlainText(), QStringLiteral("a\tb"));
    team.save();
    // A note is saved behind "-", with its tab unchanged. The edit's text goes behind "$" even
    // though nobody typed in it.
    QCOMPARE(m_folder->read("alpha.rob"), crlfLines({"-a\tb", "$layout text", "<**********>"}));
}

// Supplies main() with a QApplication. The .moc include after it is needed because a class with
// Q_OBJECT is defined in this source file rather than in a header.
QTEST_MAIN(TestTeamPanel)
#include "tst_team_panel.moc"

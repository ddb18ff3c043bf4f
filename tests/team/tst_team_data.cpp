#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "team/ImageControl.h"
#include "tests/team/TeamTesting.h"
#include "team/TeamPanel.h"
#include "tests/support/TestFolder.h"

#include <QCheckBox>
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
Q_DECLARE_METATYPE(Action)

namespace {

const QStringList exampleControls = {"checkbox:A", "checkbox:B", "checkbox:C", "image", "memo", "edit:layout text"};

const QByteArray exampleFile = crlfLines({"#rup", "!bigball", "@", "-fast", "$alpha", "<**********>"});

// Every byte a memo line can hold past ASCII.
QByteArray highBytes(int from, int to)
{
    QByteArray bytes;
    for (int b = from; b <= to; ++b)
        bytes.append(char(b));
    return bytes;
}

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
    void roundTrip_data();
    void roundTrip();
    void memoLines_data();
    void memoLines();
    void memoWrap_data();
    void memoWrap();
    void failedSave_data();
    void failedSave();
    void beyondTheTables();
    void modified_data();
    void modified();
    void shippedLayout();

private:
    // Builds a panel for alpha.rob from these layout controls.
    TeamPanel &build(const QStringList &controls);

    std::optional<TestFolder> m_folder;
    std::optional<ScriptedDialogs> m_dialogs;
    std::optional<TeamPanel> m_team;
};

void TestTeamData::init()
{
    m_folder.emplace();
    m_dialogs.emplace();
}

void TestTeamData::cleanup()
{
    m_team.reset();
    m_dialogs.reset();
    m_folder.reset();
}

TeamPanel &TestTeamData::build(const QStringList &controls)
{
    m_folder->write("edit.dat", layoutOf(controls));
    m_team.emplace(m_folder->folder(), QStringLiteral("alpha.rob"));
    m_team->build();
    return *m_team;
}

void TestTeamData::saveExample()
{
    TeamPanel &team = build(exampleControls);
    click(team.checkBox(0), Qt::LeftButton);
    click(team.checkBox(2), Qt::RightButton);
    typeInto(team.memo(), "fast");
    team.edit(0)->selectAll();
    typeInto(team.edit(0), "alpha");

    team.save();

    QCOMPARE(m_folder->read("alpha.rob"), exampleFile);
    QCOMPARE(m_dialogs->messages(), QStringList{"alpha.rob successfully saved"});
}

void TestTeamData::read_data()
{
    QTest::addColumn<QStringList>("controls");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("state");

    const QStringList built = {"checkbox A [ ]", "checkbox B [ ]", "checkbox C [ ]", "image ", "memo ",
                               "edit layout text"};
    QTest::newRow("the example") << exampleControls << exampleFile
                                 << QStringList{"checkbox A [x]", "checkbox B [ ]", "checkbox C [x] bold", "image ",
                                                "memo -fast", "edit alpha"};
    QTest::newRow("empty file") << exampleControls << QByteArray() << built;
    QTest::newRow("only the end marker") << exampleControls << crlfLines({"<**********>"}) << built;
    QTest::newRow("on past the end marker") << exampleControls << crlfLines({"<**********>", "#rdown", "-late"})
                                            << QStringList{"checkbox A [ ]", "checkbox B [x]", "checkbox C [ ]",
                                                           "image ", "memo -late", "edit layout text"};
    QTest::newRow("keyword inside extra words")
        << QStringList{"checkbox:A", "checkbox:B", "checkbox:C", "checkbox:D"} << crlfLines({"#smallball extra words"})
        << QStringList{"checkbox A [ ]", "checkbox B [ ]", "checkbox C [ ]", "checkbox D [x]"};
    QTest::newRow("keyword beyond the check boxes") << QStringList{"checkbox:A", "checkbox:B"}
                                                    << crlfLines({"#bigball", "!bigball"})
                                                    << QStringList{"checkbox A [ ]", "checkbox B [ ]"};
    QTest::newRow("unchecked lines skipped")
        << QStringList{"checkbox:A"} << crlfLines({"", "#", "#nothing", "rup", "*rup", "x"})
        << QStringList{"checkbox A [ ]"};
    QTest::newRow("a later # keeps the bold") << QStringList{"checkbox:A"} << crlfLines({"!rup", "#rup"})
                                              << QStringList{"checkbox A [x] bold"};
    QTest::newRow("memo lines keep their dash") << QStringList{"memo"} << crlfLines({"-x", "", "--y", "-"})
                                                << QStringList{"memo -x|--y|-"};
    QTest::newRow("memo lines without a memo") << QStringList{"checkbox:A"} << crlfLines({"-x", "#rup"})
                                               << QStringList{"checkbox A [x]"};
    QTest::newRow("edits by their prefixes")
        << QStringList{"edit:0", "edit:1", "edit:2", "edit:3"} << crlfLines({"&d", "$a", "%", "^c c", "$again"})
        << QStringList{"edit again", "edit ", "edit c c", "edit d"};
    QTest::newRow("edit beyond the layout") << QStringList{"edit:0"} << crlfLines({"%b"}) << QStringList{"edit 0"};
    QTest::newRow("missing picture") << QStringList{"image"} << crlfLines({"@nowhere.bmp"})
                                     << QStringList{"image "};
    QTest::newRow("picture without an image") << QStringList{"checkbox:A"} << crlfLines({"@edit.dat", "#rup"})
                                              << QStringList{"checkbox A [x]"};
}

void TestTeamData::read()
{
    QFETCH(QStringList, controls);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, state);
    m_folder->write("alpha.rob", file);

    const TeamPanel &team = build(controls);

    QCOMPARE(describe(team), state);
    QVERIFY(!team.isModified());
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestTeamData::readFailure()
{
    m_folder->write("alpha.rob", crlfLines({"-before", "#rup", "@edit.dat", "#rdown", "-after"}));

    QCOMPARE(failureOf([&] { build({"image", "checkbox:A", "checkbox:B", "memo"}); }),
             QStringLiteral("Unknown picture file extension (.dat)"));
    // Reading stops at the failing line; what it had done stays done.
    QCOMPARE(describe(*m_team), (QStringList{"image edit.dat", "checkbox A [x]", "checkbox B [ ]", "memo -before"}));
    QVERIFY(!m_team->isModified());
}

void TestTeamData::roundTrip_data()
{
    QTest::addColumn<QStringList>("controls");
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("the example") << exampleControls << exampleFile;
    QTest::newRow("edit texts") << exampleControls
                                << crlfLines({"@", "-notes", "$typed, not the layout's", "<**********>"});
    QTest::newRow("high bytes")
        << QStringList{"memo", "edit:e"}
        << crlfLines({"-" + highBytes(0x80, 0x9F), "-" + highBytes(0xA0, 0xCF), "-" + highBytes(0xD0, 0xFF),
                      "$" + highBytes(0x80, 0xFF), "<**********>"});
    QTest::newRow("dashes and empty memo lines") << QStringList{"memo"}
                                                 << crlfLines({"-", "--x", "- a ", "-", "<**********>"});
    QTest::newRow("picture") << QStringList{"image"} << crlfLines({"@robot.bmp", "<**********>"});
}

void TestTeamData::roundTrip()
{
    QFETCH(QStringList, controls);
    QFETCH(QByteArray, file);
    QImage bitmap(2, 2, QImage::Format_RGB32);
    bitmap.fill(Qt::blue);
    QVERIFY(bitmap.save(m_folder->filePath("robot.bmp"), "BMP"));
    m_folder->write("alpha.rob", file);

    build(controls).save();

    QCOMPARE(m_folder->read("alpha.rob"), file);
}

void TestTeamData::memoLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("line without a dash") << "x" << crlfLines({"-x", "<**********>"});
    QTest::newRow("line with a dash") << "-x" << crlfLines({"-x", "<**********>"});
    QTest::newRow("empty memo") << "" << crlfLines({"<**********>"});
    QTest::newRow("break at the end") << "a\n" << crlfLines({"-a", "<**********>"});
    QTest::newRow("empty line inside") << "a\n\nb" << crlfLines({"-a", "-", "-b", "<**********>"});
    QTest::newRow("empty lines at the end") << "a\n\n" << crlfLines({"-a", "-", "<**********>"});
    QTest::newRow("no-break space") << QString::fromUtf16(u"a\u00A0b") << crlfLines({"-a\xA0" "b", "<**********>"});
    QTest::newRow("line separator") << QString::fromUtf16(u"a\u2028b") << crlfLines({"-a", "-b", "<**********>"});
}

void TestTeamData::memoLines()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, file);
    TeamPanel &team = build({"memo"});
    QTextCursor(team.memo()->document()).insertText(text);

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
    QTest::newRow("many lines") << crlfLines(Lines(5000, "-a longer line of notes")) << word;
    // Word-wrapped, a word this long takes seconds to lay out, one of 10 MB hours.
    QTest::newRow("one long word") << crlfLines({"-" + QByteArray(100000, 'w')}) << QTextOption::WrapAnywhere;
    QTest::newRow("a long line among short ones")
        << crlfLines({"-fast", "-" + QByteArray("word ").repeated(20000), "-climbs"}) << QTextOption::WrapAnywhere;
}

// Normal notes wrap at words; a line no scout types is broken anywhere.
void TestTeamData::memoWrap()
{
    QFETCH(QByteArray, file);
    QFETCH(QTextOption::WrapMode, wrap);
    m_folder->write("alpha.rob", file);

    QCOMPARE(build({"memo"}).memo()->wordWrapMode(), wrap);
}

void TestTeamData::failedSave_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");

    QTest::newRow("character an 8-bit file cannot hold") << "character"
                                                         << "The character U+0142 cannot be stored in an 8-bit text file";
    QTest::newRow("file name taken by a folder") << "folder" << "File access denied";
    QTest::newRow("read-only folder") << "read-only folder" << "File access denied";
}

void TestTeamData::failedSave()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    m_folder->write("alpha.rob", exampleFile);
    TeamPanel &team = build(exampleControls);
    typeInto(team.memo(), "!");
    QString target = QStringLiteral("alpha.rob");

    if (fault == "character") {
        team.edit(0)->setText(QString::fromUtf16(u"\u0142"));
    } else if (fault == "folder") {
        QVERIFY(QDir(m_folder->path()).mkdir("taken.rob"));
        target = QStringLiteral("taken.rob");
    } else {
        if (runningAsRoot())
            QSKIP("permissions do not bind root");
        QVERIFY(QFile::setPermissions(m_folder->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    // Saved the way the team window does, under the command guard.
    guarded([&] { team.saveTo(target); });
    QFile::setPermissions(m_folder->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown[0].kind, ScriptedDialogs::Kind::Error);
    QCOMPARE(m_dialogs->shown[0].text, message);
    QCOMPARE(m_folder->read("alpha.rob"), exampleFile);
    // No half-written file is left behind either.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"alpha.rob", "edit.dat"}));
    QVERIFY(team.isModified());
}

void TestTeamData::beyondTheTables()
{
    QStringList controls;
    for (int n = 1; n <= 15; ++n)
        controls.append(QStringLiteral("checkbox:Box %1").arg(n));
    for (int n = 1; n <= 5; ++n)
        controls.append(QStringLiteral("edit:e%1").arg(n));
    TeamPanel &team = build(controls);
    click(team.checkBox(0), Qt::LeftButton);
    click(team.checkBox(14), Qt::RightButton);

    team.save();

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
    QTest::newRow("left click") << Action([](TeamPanel &t) { click(t.checkBox(1), Qt::LeftButton); }) << true;
    QTest::newRow("right click") << Action([](TeamPanel &t) { click(t.checkBox(1), Qt::RightButton); }) << true;
    QTest::newRow("bold only") << Action([](TeamPanel &t) {
        click(t.checkBox(1), Qt::RightButton);
        click(t.checkBox(1), Qt::LeftButton);
        t.save();
        // Bold and unchecked to plain and unchecked: only the font changes.
        click(t.checkBox(1), Qt::RightButton);
    }) << true;
    QTest::newRow("typed in the memo") << Action([](TeamPanel &t) { typeInto(t.memo(), "x"); }) << true;
    QTest::newRow("typed in the edit") << Action([](TeamPanel &t) { typeInto(t.edit(0), "x"); }) << true;
    QTest::newRow("picture chosen") << Action([](TeamPanel &t) {
        // A relative name means the program folder, where the test writes robot.bmp.
        dynamic_cast<ScriptedDialogs &>(dialogs()).answerOpenPicture(QStringLiteral("robot.bmp"));
        click(t.image(), Qt::LeftButton);
    }) << true;
    QTest::newRow("picture dialog cancelled") << Action([](TeamPanel &t) { click(t.image(), Qt::LeftButton); }) << false;
    QTest::newRow("saved") << Action([](TeamPanel &t) {
        typeInto(t.memo(), "x");
        t.save();
    }) << false;
    QTest::newRow("saved elsewhere") << Action([](TeamPanel &t) {
        typeInto(t.memo(), "x");
        t.saveTo(QStringLiteral("copy.rob"));
    }) << false;
}

void TestTeamData::modified()
{
    QFETCH(Action, action);
    QFETCH(bool, modified);
    QImage bitmap(2, 2, QImage::Format_RGB32);
    bitmap.fill(Qt::green);
    QVERIFY(bitmap.save(m_folder->filePath("robot.bmp"), "BMP"));
    m_folder->write("alpha.rob", exampleFile);
    TeamPanel &team = build(exampleControls);

    action(team);

    QCOMPARE(team.isModified(), modified);
}

void TestTeamData::shippedLayout()
{
    m_folder->addShipped("edit.dat");
    m_team.emplace(m_folder->folder(), QStringLiteral("alpha.rob"));
    m_team->build();
    TeamPanel &team = *m_team;

    QCOMPARE(team.size(), QSize(330, 420));
    const QList<QWidget *> controls = team.slotControls();
    QCOMPARE(controls.size(), 20);
    for (int n = 0; n < 14; ++n)
        QCOMPARE(team.checkBox(n), controls[n]);
    QCOMPARE(team.checkBox(14), nullptr);
    QCOMPARE(static_cast<QWidget *>(team.image()), controls[14]);
    for (int n = 0; n < 4; ++n)
        QCOMPARE(team.edit(n), controls[15 + n]);
    QCOMPARE(team.edit(4), nullptr);
    QCOMPARE(static_cast<QWidget *>(team.memo()), controls[19]);

    // Every third box plain, marked or checked; every edit and the memo typed in.
    for (int n = 0; n < 14; ++n) {
        if (n % 3 == 1)
            click(team.checkBox(n), Qt::RightButton);
        else if (n % 3 == 2)
            click(team.checkBox(n), Qt::LeftButton);
    }
    for (int n = 0; n < 4; ++n)
        team.edit(n)->setText(QStringLiteral("edit %1").arg(n));
    team.memo()->setPlainText("first\n-second\n\nlast");
    team.save();
    const QStringList state = describe(team);

    TeamPanel again(m_folder->folder(), QStringLiteral("alpha.rob"));
    again.build();

    QStringList expected = state;
    // The memo shows its lines as the file holds them.
    expected[19] = QStringLiteral("memo -first|-second|-|-last");
    QCOMPARE(describe(again), expected);
}

QTEST_MAIN(TestTeamData)
#include "tst_team_data.moc"

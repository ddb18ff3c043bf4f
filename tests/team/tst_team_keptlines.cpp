// Lines of a team file that the layout has no control for come back unchanged
// at the next save, after the layout's lines and before the end marker.

#include "records/Layout.h"
#include "records/TeamRecord.h"
#include "team/TeamPanel.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFolder.h"

#include <QApplication>
#include <QTest>

class TeamKeptLines : public QObject
{
    Q_OBJECT

private slots:
    void linesPutKeptLinesBeforeTheEndMarker();
    void saveKeepsWhatTheLayoutDoesNotShow_data();
    void saveKeepsWhatTheLayoutDoesNotShow();
};

void TeamKeptLines::linesPutKeptLinesBeforeTheEndMarker()
{
    TestFolder folder;
    folder.write(QStringLiteral("edit.dat"), layoutOf({"checkbox:Up", "image", "edit:start"}));
    const Layout layout = Layout::read(folder.filePath(QStringLiteral("edit.dat")));
    TeamRecord record;
    // Marks and edits go by their place among the controls of their kind, so the one mark is for
    // the box "Up".
    record.marks = {Mark::Ticked};
    record.edits = {QStringLiteral("alpha")};

    // The record names no picture, yet the layout's image still gives a bare "@".
    QCOMPARE(record.lines(layout).lines, QStringList({"#rup", "@", "$alpha", "<**********>"}));
    // Kept lines are put out as they stand, prefix included, and a character past ASCII stays as
    // it is.
    record.keptLines = {QStringLiteral("!limbo"), QStringLiteral("%x\u00ff y")};
    QCOMPARE(record.lines(layout).lines, QStringList({"#rup", "@", "$alpha", "!limbo", "%x\u00ff y", "<**********>"}));
    // A layout without controls gives no lines of its own, which leaves the kept one and the end
    // marker.
    TeamRecord keptOnly;
    keptOnly.keptLines = {QStringLiteral("-note")};
    QCOMPARE(keptOnly.lines(Layout()).lines, QStringList({"-note", "<**********>"}));
}

void TeamKeptLines::saveKeepsWhatTheLayoutDoesNotShow_data()
{
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("saved");

    // Raw layout lines: the size, then six lines for each box. The boxes are 17 high and 18 apart,
    // so the last starts at 4 + 18 * 9 = 166 and none overlap.
    QList<QByteArray> tenBoxes = {"300 300"};
    for (int n = 0; n < 10; ++n)
        tenBoxes += {"checkbox", "4", QByteArray::number(4 + 18 * n), "90", "17", "Box " + QByteArray::number(n)};
    const QByteArray oneEdit = crlfLines({"300 200", "edit", "4", "4", "90", "20", "start"});
    // One control of each kind. Their order, check box, image, memo, edit, is the order of the
    // lines in the saves that use it.
    const QByteArray whole =
        crlfLines({"300 200", "checkbox", "4", "4",  "90",  "17", "Up",   "image", "100", "4",   "60", "40",
                   "-",       "memo",     "4", "50", "200", "60", "edit", "4",     "120", "100", "20", "start"});

    // The file's marks go by position, and limbo belongs to a box after the tenth, so its line is
    // kept with its "!".
    QTest::newRow("mark beyond the check boxes") << crlfLines(tenBoxes) << crlfLines({"#rup", "!limbo", "<**********>"})
                                                 << crlfLines({"#rup", "!limbo", "<**********>"});
    // The kept line stood first but is saved after "#rup", as the layout's lines come first, and
    // it keeps the words behind its keyword.
    QTest::newRow("mark beyond, with words after its keyword")
        << crlfLines(tenBoxes) << crlfLines({"#squish and more", "#rup"})
        << crlfLines({"#rup", "#squish and more", "<**********>"});
    QTest::newRow("edit line beyond the edits") << oneEdit << crlfLines({"$alpha", "%Tank drive", "<**********>"})
                                                << crlfLines({"$alpha", "%Tank drive", "<**********>"});
    QTest::newRow("picture line without an image")
        << oneEdit << crlfLines({"@robot.jpg", "$alpha"}) << crlfLines({"$alpha", "@robot.jpg", "<**********>"});
    // A lone "-" is a note as well, so it is kept along with "-fast" and not taken for an empty
    // line.
    QTest::newRow("notes without a memo")
        << oneEdit << crlfLines({"-fast", "$alpha", "-"}) << crlfLines({"$alpha", "-fast", "-", "<**********>"});
    // "@late.bmp" stood after the end marker and comes back before it, since the marker closes the
    // saved file. The other kept lines hold their order around the "$alpha" taken out.
    QTest::newRow("kept in the order read, also after the end marker")
        << oneEdit << crlfLines({"^Driver", "!limbo", "$alpha", "<**********>", "@late.bmp"})
        << crlfLines({"$alpha", "^Driver", "!limbo", "@late.bmp", "<**********>"});
    QTest::newRow("unknown first characters, empty lines and marks without keyword, in order")
        << oneEdit << crlfLines({"*junk", "", "#nokeyword", "$alpha", "?", "", "<**********>", "*#limbo"})
        << crlfLines({"$alpha", "*junk", "", "#nokeyword", "?", "", "*#limbo", "<**********>"});
    // An edit or picture line has one value, so just the last of each prefix is kept, at the place
    // where it stood: "%Tank" and "%Swerve" give way to "%Mecanum", "@a.jpg" to "@b.jpg". "*x" and
    // "^Sam" have no later rival and stay.
    QTest::newRow("a later edit or picture line supersedes an earlier one kept")
        << oneEdit << crlfLines({"%Tank", "@a.jpg", "$alpha", "*x", "%Swerve", "^Sam", "@b.jpg", "%Mecanum"})
        << crlfLines({"$alpha", "*x", "^Sam", "@b.jpg", "%Mecanum", "<**********>"});
    // This layout has an image, so the name is saved as the image's own line, ahead of the edit's,
    // even though no such file exists.
    QTest::newRow("a picture whose file is not here stays named")
        << whole << crlfLines({"@gone.bmp", "$alpha"}) << crlfLines({"@gone.bmp", "$alpha", "<**********>"});
    QTest::newRow("a file the layout covers, byte for byte")
        << whole << crlfLines({"!rup", "@", "-fast", "-", "$alpha", "<**********>"})
        << crlfLines({"!rup", "@", "-fast", "-", "$alpha", "<**********>"});
}

void TeamKeptLines::saveKeepsWhatTheLayoutDoesNotShow()
{
    QFETCH(QByteArray, layout);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, saved);

    ScriptedDialogs dialogs;
    TestFolder folder;
    folder.write(QStringLiteral("edit.dat"), layout);
    folder.write(QStringLiteral("alpha.rob"), file);
    TeamPanel panel(folder.store(), QStringLiteral("alpha"));
    panel.build();
    // Nothing was changed in the panel, so the saved file shows what reading and writing alone do
    // to the lines.
    panel.save();
    QCOMPARE(folder.read(QStringLiteral("alpha.rob")), saved);
    // Read and saved again, nothing changes.
    TeamPanel again(folder.store(), QStringLiteral("alpha"));
    // Kept lines must settle after one save. Were they added again or moved each time, the file
    // would grow or change here.
    again.build();
    again.save();
    QCOMPARE(folder.read(QStringLiteral("alpha.rob")), saved);
    // One plain message for each save: kept lines are not reported as lost, and no question is
    // asked about the file.
    QCOMPARE(dialogs.messages(), QStringList(2, QStringLiteral("alpha.rob successfully saved")));
}

// The panels are widgets, so this test needs a full QApplication.
QTEST_MAIN(TeamKeptLines)
#include "tst_team_keptlines.moc"

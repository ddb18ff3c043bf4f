/*
 * Checks TeamTable against small program folders written to disk by the tests themselves. Most of
 * the tests use a folder with a layout, pictures and five team files; a table built on it takes
 * the team list, then picks, a sort or a filter, and is read back through its rows, cell texts or
 * shown order. Row numbers count in list order, while shown() gives row numbers in display order,
 * so the order checks turn them into team or cell texts first.
 */
#include "records/TeamTable.h"
#include "tests/support/TestFolder.h"

#include <QFile>
#include <QTest>

#include <sys/stat.h>

namespace {

// The picture and the memo stand before the two edits here, but the table's columns put the edits
// first and Notes and Picture after them. The three checkboxes give a row three marks and the two
// edits give it two texts.
const QByteArray layout = layoutOf({"checkbox:Climbs the ramp", "checkbox:Shoots high", "checkbox:Blocks", "image",
                                    "memo", "edit:Team number", "edit:Drive train"});

// The table keeps whatever order the team list gives it.
const QStringList teams{"007", "1678", "254", "33", "alpha", "Bravo"};

// A program folder holding the layout, the default picture and the teams' files; 007 has none.
struct Teams : TestFolder
{
    Teams()
    {
        write(QStringLiteral("edit.dat"), layout);
        write(QStringLiteral("bksub.jpg"), "a picture");
        write(QStringLiteral("photo.png"), "a picture");
        // #rup ticks Climbs the ramp, !bigball marks Blocks, @ names the picture, $ and % fill the
        // first and second edit, and the two dash lines are notes. The row of stars must not count
        // as a third note.
        write(QStringLiteral("254.rob"),
              crlfLines({"#rup", "!bigball", "@photo.png", "$Poofs", "%Swerve", "-fast", "-accurate", "<**********>"}));
        // The same code as in 254's file, but with ! for Marked instead of # for Ticked, so a sort
        // by that ability meets all three states.
        write(QStringLiteral("1678.rob"), crlfLines({"!rup", "-strong defense"}));
        write(QStringLiteral("33.rob"), crlfLines({"#rdown", "@bksub.jpg", "$Killer Bees", "%Tank"}));
        // The picture gone.png is not in the folder, yet the team still counts as having one. A
        // bare dash counts as one note.
        write(QStringLiteral("alpha.rob"), crlfLines({"%Tank", "@gone.png", "-"}));
        // The text repeats the layout's own caption for the first edit, so it must count as
        // nothing entered, both in the cell and in the filter.
        write(QStringLiteral("Bravo.rob"), crlfLines({"#rup", "$Team number"}));
    }
};

QStringList shownTeams(const TeamTable &table)
{
    QStringList shown;
    // The numbers from shown() are already filtered and sorted; row() takes them as they are, not
    // as places on the screen.
    for (const qsizetype i : table.shown())
        shown.append(table.row(i).team);
    return shown;
}

int columnOf(const TeamTable &table, const QString &heading)
{
    for (int c = 0; c < table.columns().size(); ++c) {
        if (table.columns().at(c).heading == heading)
            return c;
    }
    // sortBy takes -1 for list order, so a missing heading ends the program here rather than
    // giving -1 and passing for that.
    qFatal("no column %s", qPrintable(heading));
}

PickList picks()
{
    PickList list;
    // Places are shown from 1: 33 becomes "1st 1" and 1678 "1st 2", while alpha opens the other
    // list as "DNP 1". The remaining three teams stay without a pick.
    list.place({"33", "1678"}, PickList::firstPick, 0);
    list.place({"alpha"}, PickList::doNotPick, 0);
    list.setState("1678", PickState::Picked);
    list.setState("alpha", PickState::Declined);
    return list;
}

} // namespace

// Qt Test calls these slots itself, once for each data row where a slot ending in _data stands
// beside the test. Each test builds its own folder and table, so none relies on what another left
// behind.
class TestTeamTable : public QObject
{
    Q_OBJECT

private slots:
    void columns();
    void values();
    void unreadableTeams_data();
    void unreadableTeams();
    void texts();
    void sorting_data();
    void sorting();
    void numbersByValue_data();
    void numbersByValue();
    void filter_data();
    void filter();
    void status();
    void followsTheList();
};

void TestTeamTable::columns()
{
    Teams folder;
    // No teams are set, since the columns must come from the layout alone.
    TeamTable table(folder.folder());

    QStringList headings;
    for (const TeamTableColumn &column : table.columns())
        headings.append(column.heading);
    QCOMPARE(headings,
             (QStringList{"Team", "Climbs the ramp", "Shoots high", "Blocks", "Team number", "Drive train", "Notes",
                          "Picture", "Pick"}));
}

void TestTeamTable::values()
{
    Teams folder;
    TeamTable table(folder.folder());
    table.setTeams(teams);

    QCOMPARE(table.size(), 6);
    // 254 stands third in the list, hence row 2. Nothing changes the list or the order while the
    // reference is in use.
    const TeamTableRow &poofs = table.row(2);
    QCOMPARE(poofs.team, QStringLiteral("254"));
    QCOMPARE(poofs.marks, (QList<Mark>{Mark::Ticked, Mark::None, Mark::Marked}));
    QCOMPARE(poofs.edits, (QStringList{"Poofs", "Swerve"}));
    QCOMPARE(poofs.notes, 2);
    QCOMPARE(poofs.picture, QStringLiteral("photo.png"));
    QVERIFY(poofs.problem.isEmpty());
    // No file: the layout's texts, which show empty, and the default picture, which shows none.
    const TeamTableRow &none = table.row(0);
    QCOMPARE(none.marks, (QList<Mark>{Mark::None, Mark::None, Mark::None}));
    QCOMPARE(none.edits, (QStringList{"", ""}));
    QCOMPARE(none.picture, QString());
    // The default picture named in the file shows none; a picture of the team's own, here or not, its name.
    QCOMPARE(table.row(3).picture, QString());
    QCOMPARE(table.row(4).picture, QStringLiteral("gone.png"));
    QCOMPARE(table.row(4).notes, 1);
    // A text equal to the layout's shows empty.
    QCOMPARE(table.row(5).edits, (QStringList{"", ""}));
}

void TestTeamTable::unreadableTeams_data()
{
    QTest::addColumn<QString>("team");
    QTest::addColumn<QString>("problem");

    // Opening it would wait for a writer for ever.
    QTest::newRow("a named pipe") << "pipe"
                                  << "File access denied";
    QTest::newRow("too large") << "large"
                               << "large.rob is too large to show (65 MiB; at most 1 MiB)";
    // No such file is made: the name alone must give the problem.
    QTest::newRow("a name reaching out of the folder")
        << "../victim"
        << "\"../victim\" names a folder or drive, not a file in the program's folder";
}

void TestTeamTable::unreadableTeams()
{
    QFETCH(QString, team);
    QFETCH(QString, problem);
    Teams folder;
    // The pipe and the large file are both made for every data row, even for the one that asks for
    // neither.
    QCOMPARE(mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("pipe.rob"))).constData(), 0600), 0);
    QFile large(folder.filePath(QStringLiteral("large.rob")));
    QVERIFY(large.open(QIODevice::WriteOnly));
    // Growing the file sets its size to 65 MiB, the figure in the expected message, without
    // writing that much data.
    QVERIFY(large.resize(65 * 1024 * 1024));
    large.close();
    TeamTable table(folder.folder());

    // A readable team goes first, so the last check can show that a bad file leaves its
    // neighbour's data alone.
    table.setTeams({"254", team});

    QCOMPARE(table.row(1).team, team);
    QCOMPARE(table.row(1).problem, problem);
    // A team that could not be read still has one mark for each checkbox, all None.
    QCOMPARE(table.row(1).marks, (QList<Mark>{Mark::None, Mark::None, Mark::None}));
    // value(0) gives an empty string if the list is too short, so a fault shows as a failed
    // comparison and not as a read past the end.
    QCOMPARE(table.row(0).edits.value(0), QStringLiteral("Poofs"));
}

void TestTeamTable::texts()
{
    Teams folder;
    TeamTable table(folder.folder());
    table.setTeams(teams);
    table.setPicks(picks());

    QStringList poofs;
    QStringList bees;
    // The place in each collected list is the column number: 0 team, 1 to 3 abilities, 4 and 5
    // edits, 6 notes, 7 picture, 8 pick.
    for (int c = 0; c < table.columns().size(); ++c) {
        poofs.append(table.text(2, c));
        bees.append(table.text(3, c));
    }
    // Ticked and Marked show the same check mark. The picture cell has no text, although the row
    // holds photo.png.
    QCOMPARE(poofs, (QStringList{"254", "\u2713", "", "\u2713", "Poofs", "Swerve", "2", "", ""}));
    // No notes show as an empty cell, not as 0.
    QCOMPARE(bees, (QStringList{"33", "", "\u2713", "", "Killer Bees", "Tank", "", "", "1st 1"}));
    QCOMPARE(table.pickText(QStringLiteral("1678")), QStringLiteral("1st 2 picked"));
    QCOMPARE(table.pickText(QStringLiteral("alpha")), QStringLiteral("DNP 1 declined"));
    QCOMPARE(table.pickText(QStringLiteral("Bravo")), QString());
}

void TestTeamTable::sorting_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("list order") << "" << false << teams;
    QTest::newRow("team, natural order") << "Team" << false
                                         << QStringList{"007", "33", "254", "1678", "alpha", "Bravo"};
    QTest::newRow("team, descending") << "Team" << true << QStringList{"Bravo", "alpha", "1678", "254", "33", "007"};
    QTest::newRow("ability: marked, ticked, none, ties in list order")
        << "Climbs the ramp" << false << QStringList{"1678", "254", "Bravo", "007", "33", "alpha"};
    // Not the ascending order reversed: the groups turn round, but 007, 33 and alpha keep their
    // list order within theirs.
    QTest::newRow("ability, descending: ties still in list order")
        << "Climbs the ramp" << true << QStringList{"007", "33", "alpha", "254", "Bravo", "1678"};
    // Swerve comes before the two Tanks. 007, 1678 and Bravo have no text of their own and follow
    // in list order, whichever way the column is sorted.
    QTest::newRow("edit text, empty ones last")
        << "Drive train" << false << QStringList{"254", "33", "alpha", "007", "1678", "Bravo"};
    QTest::newRow("edit text, descending, empty ones still last")
        << "Drive train" << true << QStringList{"33", "alpha", "254", "007", "1678", "Bravo"};
    QTest::newRow("notes by number") << "Notes" << false << QStringList{"007", "33", "Bravo", "1678", "alpha", "254"};
    QTest::newRow("notes, most first") << "Notes" << true << QStringList{"254", "1678", "alpha", "007", "33", "Bravo"};
    // Only having a picture matters: 254 and alpha lead in list order, although photo.png sorts
    // after gone.png.
    QTest::newRow("pictures first") << "Picture" << false << QStringList{"254", "alpha", "007", "1678", "33", "Bravo"};
    QTest::newRow("picks by list and place, the others last")
        << "Pick" << false << QStringList{"33", "1678", "alpha", "007", "254", "Bravo"};
    QTest::newRow("picks, descending, the others still last")
        << "Pick" << true << QStringList{"alpha", "1678", "33", "007", "254", "Bravo"};
}

void TestTeamTable::sorting()
{
    QFETCH(QString, heading);
    QFETCH(bool, descending);
    QFETCH(QStringList, expected);
    Teams folder;
    TeamTable table(folder.folder());
    table.setTeams(teams);
    table.setPicks(picks());

    // The empty heading of the first data row stands for list order, which sortBy takes as column
    // -1.
    table.sortBy(heading.isEmpty() ? -1 : columnOf(table, heading),
                 descending ? Qt::DescendingOrder : Qt::AscendingOrder);

    QCOMPARE(shownTeams(table), expected);
}

void TestTeamTable::numbersByValue_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QStringList>("expected");

    // By value 45.12 is less than 45.9, whereas natural order compares 12 with 9 and puts it
    // after. 0 and -0 are equal, so they keep their list order in both directions.
    const QStringList numbers{"45.9", "-3", "", "45.12", "0", "-10", "-0"};
    QTest::newRow("numbers by value, empty ones last")
        << "Team number" << numbers << false << QStringList{"-10", "-3", "0", "-0", "45.12", "45.9", ""};
    QTest::newRow("descending, empty ones still last")
        << "Team number" << numbers << true << QStringList{"45.9", "45.12", "0", "-0", "-3", "-10", ""};
    // The trailing zero of 1.50 makes it no plain number, and that one text moves the whole column
    // to natural order: -3 comes before -10, and 45.9 before 45.12.
    QTest::newRow("one text that is no plain number: natural order for all")
        << "Team number" << QStringList{"45.9", "-3", "45.12", "-10", "1.50"} << false
        << QStringList{"-3", "-10", "1.50", "45.9", "45.12"};
    QTest::newRow("a leading zero is no plain number")
        << "Team number" << QStringList{"-10", "007", "-3"} << false << QStringList{"-3", "-10", "007"};
    QTest::newRow("team names") << "Team" << QStringList{"45.9", "-3", "45.12", "-10"} << false
                                << QStringList{"-10", "-3", "45.12", "45.9"};
}

// A column whose texts are all plain numbers sorts by their value; any other in natural order.
void TestTeamTable::numbersByValue()
{
    QFETCH(QString, heading);
    QFETCH(QStringList, texts);
    QFETCH(bool, descending);
    QFETCH(QStringList, expected);
    TestFolder folder;
    folder.write(QStringLiteral("edit.dat"), layout);
    QStringList rows;
    for (qsizetype n = 0; n < texts.size(); ++n) {
        // For the Team column the text is the team's name and so its file's name too; otherwise
        // the rows are called team0, team1 and so on, and only the edit carries the text.
        const QString team = heading == u"Team" ? texts.at(n) : QStringLiteral("team%1").arg(n);
        folder.write(team + QStringLiteral(".rob"), crlfLines({"$" + texts.at(n).toLatin1()}));
        rows.append(team);
    }
    TeamTable table(folder.folder());
    table.setTeams(rows);
    const int column = columnOf(table, heading);

    table.sortBy(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);

    QStringList shown;
    // Reads the sorted column itself, because names such as team3 would not show which text landed
    // where.
    for (const qsizetype i : table.shown())
        shown.append(table.text(i, column));
    QCOMPARE(shown, expected);
}

void TestTeamTable::filter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("nothing typed") << "" << teams;
    QTest::newRow("blanks only") << "  \t " << teams;
    QTest::newRow("an edit's text") << "poo" << QStringList{"254"};
    QTest::newRow("a notes line, ignoring case") << "DEFENSE" << QStringList{"1678"};
    // A name matches anywhere inside it: 7 ends 007 and stands within 1678.
    QTest::newRow("a name") << "7" << QStringList{"007", "1678"};
    // 1678 has the ability marked, 254 and Bravo have it ticked. Teams without it must not match
    // on the caption.
    QTest::newRow("a caption's word it starts: ticked or marked") << "climb" << QStringList{"1678", "254", "Bravo"};
    QTest::newRow("inside a caption's word is no match") << "limbs" << QStringList{};
    QTest::newRow("a marked ability") << "blocks" << QStringList{"254"};
    // The words may match in different places: climb in a caption, fast in a note. 1678 and Bravo
    // have only the first.
    QTest::newRow("every word must match") << "climb fast" << QStringList{"254"};
    QTest::newRow("words in any order") << "fast Climbs" << QStringList{"254"};
    // Bravo's file does hold "Team number", but as that equals the layout's text it is not found.
    QTest::newRow("the layout's text is not the team's") << "number" << QStringList{};
    QTest::newRow("one text must hold the word") << "poofsswerve" << QStringList{};
    QTest::newRow("the notes' dash is not searched") << "-" << QStringList{};
    QTest::newRow("a word nobody has") << "hover" << QStringList{};
}

void TestTeamTable::filter()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    Teams folder;
    TeamTable table(folder.folder());
    table.setTeams(teams);

    table.setFilter(filter);

    QCOMPARE(shownTeams(table), expected);
    // A sort keeps the filter.
    table.sortBy(columnOf(table, QStringLiteral("Team")), Qt::DescendingOrder);
    // Both lists are put in one order before comparing, since only the set of shown teams matters
    // here; the sorting test checks the order.
    QStringList sorted = shownTeams(table);
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(sorted, expected);
}

void TestTeamTable::status()
{
    Teams folder;
    TeamTable table(folder.folder());
    table.setTeams(teams);
    table.setFilter(QStringLiteral("climb"));

    // The first three counts cover the whole list, only the last one the filter. alpha is hidden
    // by "climb" but counts for its missing picture and its bare dash; 254 makes the second
    // picture, and 254 and 1678 the other notes.
    QCOMPARE(table.status(), QStringLiteral("6 teams \u00B7 2 with a picture \u00B7 3 with notes \u00B7 showing 3"));
}

void TestTeamTable::followsTheList()
{
    Teams folder;
    TeamTable table(folder.folder());
    table.setTeams(teams);
    // A new list reads every team again: Load Text may have given one a file.
    folder.write(QStringLiteral("007.rob"), crlfLines({"#rup"}));
    table.setTeams(teams + QStringList{"zulu"});
    QCOMPARE(table.row(0).marks.value(0), Mark::Ticked);
    QCOMPARE(table.row(6).team, QStringLiteral("zulu"));

    // A row the list gained is read afresh, and so is every other row of its team.
    folder.write(QStringLiteral("254.rob"), crlfLines({"-changed"}));
    // The list may hold a team twice. Rows 2 and 3 are now both 254, and each must show the single
    // note of the new file instead of the two read before.
    table.insertTeams(3, {"254"});
    QCOMPARE(table.size(), 8);
    QCOMPARE(table.row(2).notes, 1);
    QCOMPARE(table.row(3).notes, 1);

    // Takes out both rows of 254, leaving six, so alpha is row 3 from here on.
    table.removeTeams(2, 2);
    QCOMPARE(shownTeams(table), (QStringList{"007", "1678", "33", "alpha", "Bravo", "zulu"}));

    folder.write(QStringLiteral("alpha.rob"), crlfLines({"!shootshigh", "!rdown"}));
    table.reread({"alpha"});
    QCOMPARE(table.row(3).marks, (QList<Mark>{Mark::None, Mark::Marked, Mark::None}));
    // The new file has no % line, so the Tank from the earlier reading must be gone.
    QCOMPARE(table.row(3).edits, (QStringList{"", ""}));
}

// Runs without a GUI application, so no display is needed. The moc include below it is required
// because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestTeamTable)
#include "tst_records_teamtable.moc"

// The merge's rules without the main window: what the record merge does to
// one record, how a combined file is indexed and planned, and what the
// writer makes of a plan when the folder changed after the planning.

#include "import/TextMerge.h"
#include "platform/Failure.h"
#include "tests/support/TestFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

namespace {

// Climbs and Defends are check boxes 0 and 1 (rup, rdown), the third has no
// caption (bigball); Driver is edit 0 ($), the second edit has no text (%).
const QStringList controls{"checkbox:Climbs", "checkbox:Defends", "checkbox:", "memo", "edit:Driver", "edit:"};
// These controls have no memo and no check box for rdown, so a merge against them must put notes
// and "#rdown" among the record's kept lines.
const QStringList noMemo{"checkbox:Climbs", "edit:Driver"};

// The lines go through the program's own reader as one CR LF file, so a merge gets the entries a
// real file would give it, not ones built by hand.
QList<TeamFile::Entry> entriesOfLines(const QList<QByteArray> &lines)
{
    QList<TeamFile::Entry> entries;
    TeamFile::readBytes(crlfLines(lines), [&](const TeamFile::Entry &entry) { entries.append(entry); });
    return entries;
}

// The change as the test reads it, one item for each thing changed.
QStringList describe(const TeamChange &change)
{
    // The items are grouped by kind, not by the order of the lines merged: "!rup" before "#rdown"
    // still gives "ticks Defends" ahead of "marks Climbs". Expected lists have to follow this
    // grouping.
    QStringList items;
    for (const QString &name : change.ticked)
        items.append(QStringLiteral("ticks ") + name);
    for (const QString &name : change.marked)
        items.append(QStringLiteral("marks ") + name);
    for (const QString &line : change.keptLines)
        items.append(QStringLiteral("keeps ") + line);
    // Notes are told as a number, and a count of zero gives no item, so an empty list stands for a
    // merge that changed nothing.
    if (change.notes > 0)
        items.append(QStringLiteral("notes +%1").arg(change.notes));
    for (const EditTaken &taken : change.edits)
        items.append(QStringLiteral("takes %1: %2").arg(taken.edit, taken.text));
    // The text kept here comes first, the other's after the slash: "conflict edit 2: 7 / 9" is 7
    // here and 9 there.
    for (const EditConflict &conflict : change.conflicts)
        items.append(QStringLiteral("conflict %1: %2 / %3").arg(conflict.edit, conflict.here, conflict.there));
    return items;
}

// A file's bytes as one line of text, each CR LF shown as "|".
QString shown(const QByteArray &bytes) { return QString::fromLatin1(bytes).replace(QLatin1String("\r\n"), "|"); }

// What one record merge left behind: the lines the record would write, the change in the words of
// describe(), and the lines the merge reported while it ran.
struct Merged
{
    QStringList lines;
    QStringList change;
    QStringList applied;
};

// Merges the lines there into a record read from the lines here, against a layout of these controls.
Merged mergeRecord(const QStringList &layoutControls, const QList<QByteArray> &here, const QList<QByteArray> &there)
{
    TestFolder folder;
    folder.write(QStringLiteral("edit.dat"), layoutOf(layoutControls));
    // The layout has to be in the folder before the reader looks for it. The record itself is read
    // from memory, so no team file is needed.
    TeamRecordReader reader(folder.folder());
    TeamRecord record = reader.readBytes(crlfLines(here));
    Merged merged;
    const TeamChange change =
        RecordMerge(reader.layout()).merge(record, entriesOfLines(there), [&](const TeamFile::Entry &entry) {
            // The tables show which lines come through here: marks, ticks and notes that changed
            // the record. A text taken for an edit, or one put into the notes by a conflict,
            // appears in the change but not in this list.
            merged.applied.append(entry.line);
        });
    merged.lines = record.lines(reader.layout()).lines;
    // The record writes its end marker last. Dropping it here keeps it out of each expected list
    // in the tables.
    merged.lines.removeLast();
    merged.change = describe(change);
    return merged;
}

// A plan's team as the test reads it: its outcome, why it is skipped, and the row it gets.
QString describe(const MergePlan &plan, const MergeTeam &team)
{
    QString text = team.name + QLatin1String(": ");
    // Each kind of skip returns from inside the inner switch, so a skipped team's text ends with
    // its reason and never reaches the part about the row.
    switch (team.outcome) {
    case MergeTeam::Outcome::New:
        text += QLatin1String("new");
        break;
    case MergeTeam::Outcome::Changed:
        text += QLatin1String("changed");
        break;
    case MergeTeam::Outcome::Unchanged:
        text += QLatin1String("unchanged");
        break;
    case MergeTeam::Outcome::Skipped:
        switch (team.skip) {
        case MergeTeam::Skip::NameRefused:
            return text + QLatin1String("skipped, name refused");
        case MergeTeam::Skip::UnsavedChanges:
            return text + QLatin1String("skipped, unsaved changes");
        case MergeTeam::Skip::NoFileThere:
            return text + QLatin1String("skipped, no file there");
        case MergeTeam::Skip::Failure:
            return text + QLatin1String("skipped, ") + team.failure;
        }
    }
    // A team whose row is already listed gets no row, so "alpha: changed" stands without one while
    // bravo, not listed, reads "unchanged, row bravo". An empty row name leaves the text ending in
    // "row ".
    if (team.getsRow)
        text += QLatin1String(", row ") + plan.rowOf(team.name);
    return text;
}

// Lines here: alpha listed, ticked and with a note; bravo not listed.
const QByteArray alphaHere = crlfLines({"#rup", "-a", "$Sam", "<**********>"});
// The mark matters: a "#rdown" merged into this file changes nothing, since a tick does not undo a
// mark. That makes bravo the unchanged team in write().
const QByteArray bravoHere = crlfLines({"!rdown", "$Kim", "<**********>"});

// Gives a folder its layout and two team files. There is no delta.rob, so a delta in the input is
// planned as a new team.
void writeFolder(const TestFolder &folder)
{
    folder.write(QStringLiteral("edit.dat"), layoutOf({"checkbox:Climbs", "checkbox:Defends", "memo", "edit:Driver"}));
    folder.write(QStringLiteral("alpha.rob"), alphaHere);
    folder.write(QStringLiteral("bravo.rob"), bravoHere);
}

// Writes the input into the team folder itself and plans its merge, so input.txt appears in the
// folder's files from then on. The text goes to the planner as a shared pointer, which lets it
// live on after this function returns.
MergePlan planFrom(const TestFolder &folder, const QByteArray &input, const MergeContext &context)
{
    folder.write(QStringLiteral("input.txt"), input);
    const auto text = std::make_shared<CombinedText>(folder.filePath(QStringLiteral("input.txt")));
    // The planner works from the teams found here, so the indexing has to come before
    // planTextMerge().
    text->index();
    return planTextMerge(folder.folder(), text, context);
}

// The largest size a team's carried lines may reach. The skip message expected in carriedBound()
// gives it as 1 MiB.
constexpr qint64 bound = FileServices::largestShownFile;

// What another program does to the folder between the planning and the writing.
enum class Meanwhile {
    // The plan is written as it was made, which is the case the others are measured against.
    Nothing,
    // One letter of a note differs and the length does not, so comparing file sizes cannot reveal
    // the change.
    AlphaRewrittenSameSize,
    // A team planned as changed has no file left to merge into and must be counted as added.
    AlphaRemoved,
    // The new text lacks the mark that made bravo unchanged, so the same input line now changes
    // it.
    BravoRewritten,
    // A link leading out of the folder takes the name that the new team's file was to have.
    DeltaLinked,
    // Unlike the others, this happens during the writing, from inside the listing callback, so
    // planning again once does not settle it.
    AlphaAtEveryListing
};

} // namespace

// Lets Meanwhile be the type of a table column and be fetched by QFETCH. The macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Meanwhile)

class TestMergeRules : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs slots by name: the one ending in _data fills a table, and its partner runs
    // once for each row. Renaming one of a pair without the other breaks that link.
    void recordMerge_data();
    void recordMerge();
    void manyNotes_data();
    void manyNotes();
    void otherTextHeld_data();
    void otherTextHeld();
    void index_data();
    void index();
    void indexAdvance();
    void planText_data();
    void planText();
    void carriedBound_data();
    void carriedBound();
    void write_data();
    void write();
};

// Each row gives the controls, the lines here and the lines there, then three results: the lines
// written, the change, and the lines reported as applied. Most rows isolate one rule, so a failing
// row's name says which rule broke.
void TestMergeRules::recordMerge_data()
{
    QTest::addColumn<QStringList>("layoutControls");
    QTest::addColumn<QList<QByteArray>>("here");
    QTest::addColumn<QList<QByteArray>>("there");
    // The record's file after the merge, without its end marker.
    QTest::addColumn<QStringList>("after");
    // In the order describe() groups its items, which may differ from the order of the lines.
    QTest::addColumn<QStringList>("change");
    // The lines there that changed the record, in order.
    QTest::addColumn<QStringList>("applied");

    const QStringList none;
    // Lines the record writes for what the layout shows and the merge leaves alone.
    const QStringList rest{"$Sam", "%"};

    // Three directions in one row: the mark replaces the tick on rup, rdown had nothing and gets
    // its tick, and the mark on bigball stands against a tick from there.
    QTest::newRow("a tick ticks, a mark marks, nothing cleared")
        << controls << QList<QByteArray>{"#rup", "!bigball", "$Sam"} << QList<QByteArray>{"!rup", "#rdown", "#bigball"}
        << QStringList{"!rup", "#rdown", "!bigball"} + rest << QStringList{"ticks Defends", "marks Climbs"}
        << QStringList{"!rup", "#rdown"};
    // The number counts from one, so the check box at index 2 is called "check box 3".
    QTest::newRow("a check box without a caption named by its number")
        << controls << QList<QByteArray>{"$Sam"} << QList<QByteArray>{"#bigball"} << QStringList{"#bigball"} + rest
        << QStringList{"ticks check box 3"} << QStringList{"#bigball"};
    // Words after the ability's name do not make it another line, so "#smallball x" adds nothing
    // after "#smallball". A later mark is kept beside the tick here, whereas a check box's mark
    // takes the tick's place.
    QTest::newRow("an ability without a check box kept once, then its mark")
        << controls << QList<QByteArray>{"$Sam"}
        << QList<QByteArray>{"#smallball", "#smallball x", "!smallball", "!smallball x"}
        << rest + QStringList{"#smallball", "!smallball"} << QStringList{"keeps #smallball", "keeps !smallball"}
        << QStringList{"#smallball", "!smallball"};
    // The mark already kept outranks the tick, and "!limbo extra" is the same mark again, so the
    // record stays as it was.
    QTest::newRow("an ability kept marked takes no tick")
        << controls << QList<QByteArray>{"$Sam", "!limbo"} << QList<QByteArray>{"#limbo", "!limbo extra"}
        << rest + QStringList{"!limbo"} << none << none;
    // Of seven notes there, "-a" is already held, three are empty or only spaces, and the second
    // "-b" repeats the first. That leaves two added.
    QTest::newRow("notes added once, in order, empty ones not")
        << controls << QList<QByteArray>{"-a", "$Sam"} << QList<QByteArray>{"-b", "-a", "-", "- ", "-  ", "-c", "-b"}
        << QStringList{"-a", "-b", "-c"} + rest << QStringList{"notes +2"} << QStringList{"-b", "-c"};
    // Only spaces: a tab or a space in front makes another line.
    QTest::newRow("notes compared without the spaces at their end")
        << controls << QList<QByteArray>{"-a  ", "$Sam"} << QList<QByteArray>{"-a", "-b ", "-b", "-a\t", "- a"}
        << QStringList{"-a  ", "-b ", "-a\t", "- a"} + rest << QStringList{"notes +3"}
        << QStringList{"-b ", "-a\t", "- a"};
    // Without a memo, "-b" lands in the kept lines but is still counted under notes, while
    // "#rdown" is told as kept. The "-a " there is held by the kept "-a" despite its space.
    QTest::newRow("notes without a memo join the kept lines, counted as notes")
        << noMemo << QList<QByteArray>{"-a", "$Sam"} << QList<QByteArray>{"-a ", "-b", "#rdown"}
        << QStringList{"$Sam", "-a", "-b", "#rdown"} << QStringList{"keeps #rdown", "notes +1"}
        << QStringList{"-b", "#rdown"};
    // The edit is empty here, so a text from there is taken without a conflict. Kim is passed over
    // because Alex comes later for the same edit.
    QTest::newRow("the last text of an edit there counts")
        << controls << QList<QByteArray>{"$"} << QList<QByteArray>{"$Kim", "$Alex"} << QStringList{"$Alex", "%"}
        << QStringList{"takes Driver: Alex"} << none;
    // With no text in the layout to name it, the edit is called by its number, counted from one:
    // the edit at index 1 is "edit 2".
    QTest::newRow("an edit without a text in the layout, taken")
        << controls << QList<QByteArray>{"$Sam", "%"} << QList<QByteArray>{"%9"} << QStringList{"$Sam", "%9"}
        << QStringList{"takes edit 2: 9"} << none;
    // Both sides have a text, so 7 stays in the edit and 9 is saved as a note. That one event
    // shows twice in the change, as an added note and as a conflict.
    QTest::newRow("an edit without a text in the layout, in conflict")
        << controls << QList<QByteArray>{"$Sam", "%7"} << QList<QByteArray>{"%9"}
        << QStringList{"-edit 2 (other scout): 9", "$Sam", "%7"} << QStringList{"notes +1", "conflict edit 2: 7 / 9"}
        << none;
    // "Driver" is the text the layout gives this edit, so there it means nothing was entered.
    // Taking it would fill the empty edit here with its own caption.
    QTest::newRow("the layout's text there is no text")
        << controls << QList<QByteArray>{"$"} << QList<QByteArray>{"$Driver", "%"} << QStringList{"$", "%"} << none
        << none;
    // The note is merged in before the conflict is settled. By then the notes hold Alex in the
    // form the program writes, so no second line and no conflict are reported.
    QTest::newRow("the other's note of its text comes once")
        << controls << QList<QByteArray>{"$Sam"} << QList<QByteArray>{"-Driver (other scout): Alex", "$Alex"}
        << QStringList{"-Driver (other scout): Alex"} + rest << QStringList{"notes +1"}
        << QStringList{"-Driver (other scout): Alex"};
    // The other's text goes after the kept "-x" because there is no memo to take it.
    QTest::newRow("a conflict without a memo joins the kept lines")
        << noMemo << QList<QByteArray>{"$Sam", "-x"} << QList<QByteArray>{"$Alex"}
        << QStringList{"$Sam", "-x", "-Driver (other scout): Alex"}
        << QStringList{"notes +1", "conflict Driver: Sam / Alex"} << none;
    // A kept line counts as a note when the merge looks for the other's text, so nothing is added.
    QTest::newRow("a conflict without a memo, held by a kept line")
        << noMemo << QList<QByteArray>{"$Sam", "-Driver: Alex"} << QList<QByteArray>{"$Alex"}
        << QStringList{"$Sam", "-Driver: Alex"} << none << none;
    // The third edit has no control in this layout. The last of its two texts wins, as with any
    // edit, and its whole line is kept at the end of the record.
    QTest::newRow("an edit the layout has no place for kept as its line")
        << controls << QList<QByteArray>{"$Sam"} << QList<QByteArray>{"^x", "^y"} << rest + QStringList{"^y"}
        << QStringList{"keeps ^y"} << none;
    QTest::newRow("an edit the layout has no place for, the same text kept")
        << controls << QList<QByteArray>{"$Sam", "^y"} << QList<QByteArray>{"^y"} << rest + QStringList{"^y"} << none
        << none;
    // The kept "^x" is treated as this edit's text here, so it stays and y becomes a note under
    // the number 3.
    QTest::newRow("an edit the layout has no place for, another text kept")
        << controls << QList<QByteArray>{"$Sam", "^x"} << QList<QByteArray>{"^y"}
        << QStringList{"-edit 3 (other scout): y"} + rest + QStringList{"^x"}
        << QStringList{"notes +1", "conflict edit 3: x / y"} << none;
    // A kept "^" with nothing after it counts as empty. The line from there takes its place, so
    // the record ends with a single "^y" rather than both lines.
    QTest::newRow("an edit the layout has no place for, empty here")
        << controls << QList<QByteArray>{"$Sam", "^"} << QList<QByteArray>{"^y"} << rest + QStringList{"^y"}
        << QStringList{"keeps ^y"} << none;
    // The texts count as equal, so there is neither a taking nor a conflict, and the spelling here
    // stays.
    QTest::newRow("edit texts that differ in spaces at their end")
        << controls << QList<QByteArray>{"$Alex"} << QList<QByteArray>{"$Alex "} << QStringList{"$Alex", "%"} << none
        << none;
    // Unlike "#smallball" or "#limbo", "#nothing" is not kept, so an unknown word after "#" is
    // dropped and not carried as an ability.
    QTest::newRow("pictures and lines of no meaning change nothing")
        << controls << QList<QByteArray>{"$Sam"} << QList<QByteArray>{"@robot.jpg", "*x", "", "#nothing"} << rest
        << none << none;
}

void TestMergeRules::recordMerge()
{
    QFETCH(QStringList, layoutControls);
    QFETCH(QList<QByteArray>, here);
    QFETCH(QList<QByteArray>, there);
    QFETCH(QStringList, after);
    QFETCH(QStringList, change);
    QFETCH(QStringList, applied);

    const Merged merged = mergeRecord(layoutControls, here, there);

    QCOMPARE(merged.lines, after);
    QCOMPARE(merged.change, change);
    QCOMPARE(merged.applied, applied);
}

// Both rows expect the same outcome, one added note. How the notes are compared may depend on
// their number, but the result may not.
void TestMergeRules::manyNotes_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("a few, compared one by one") << 10;
    QTest::newRow("many, compared by their hash") << 100;
}

// However many notes there are, a line is held whatever spaces end it, and added once.
void TestMergeRules::manyNotes()
{
    QFETCH(int, count);
    QList<QByteArray> here{"$Sam"};
    QList<QByteArray> there;
    QStringList after;
    for (int k = 0; k < count; ++k) {
        const QByteArray note = "-note " + QByteArray::number(k);
        // Spaces differ in every pair: odd notes have two here and none there, even ones have none
        // here and one there. Comparing the raw bytes would therefore add every note again.
        here.append(k % 2 ? note + "  " : note);
        // The record keeps its own spelling of a note it already holds, so the expected line has
        // the spaces from here and not those from there.
        after.append(QString::fromLatin1(here.constLast()));
        there.append(k % 2 ? note : note + " ");
    }
    // Three spellings of one note and an empty one: the first, "-new ", is added with its space,
    // and the others find it held.
    there += {"-new ", "-new", "-", "-new  "};
    after.append(QStringLiteral("-new "));

    const Merged merged = mergeRecord(controls, here, there);

    QCOMPARE(merged.lines, (after + QStringList{"$Sam", "%"}));
    QCOMPARE(merged.change, QStringList{"notes +1"});
}

// The accepted form is the edit's name, optionally a space and one pair of brackets, then a colon,
// a space and the text. Letter case counts, and spaces at the end of either text do not.
void TestMergeRules::otherTextHeld_data()
{
    QTest::addColumn<QByteArray>("note");
    QTest::addColumn<QByteArray>("there");
    QTest::addColumn<bool>("held");

    QTest::newRow("without a bracket") << QByteArray("-Driver: Alex") << QByteArray("Alex") << true;
    QTest::newRow("the program's own") << QByteArray("-Driver (other scout): Alex") << QByteArray("Alex") << true;
    QTest::newRow("empty brackets") << QByteArray("-Driver (): Alex") << QByteArray("Alex") << true;
    QTest::newRow("spaces at its end") << QByteArray("-Driver (Kim): Alex  ") << QByteArray("Alex") << true;
    QTest::newRow("spaces at the end of the other's") << QByteArray("-Driver: Alex") << QByteArray("Alex  ") << true;
    // The space before the bracket belongs to the form. Without it the name reads "Driver(Kim)",
    // which is not this edit.
    QTest::newRow("a bracket without a space") << QByteArray("-Driver(Kim): Alex") << QByteArray("Alex") << false;
    QTest::newRow("words after the bracket") << QByteArray("-Driver (Kim) x: Alex") << QByteArray("Alex") << false;
    QTest::newRow("another letter case") << QByteArray("-driver: Alex") << QByteArray("Alex") << false;
    QTest::newRow("another edit's name") << QByteArray("-Drivers: Alex") << QByteArray("Alex") << false;
    // The text must match as a whole. A note that merely begins with it does not save the other's
    // text, so Alex is added as a line of its own.
    QTest::newRow("more text") << QByteArray("-Driver: Alex and Kim") << QByteArray("Alex") << false;
    QTest::newRow("the text only") << QByteArray("-Alex") << QByteArray("Alex") << false;
}

// An edit in conflict keeps the other's text in the notes unless a notes line holds it, brackets or not.
void TestMergeRules::otherTextHeld()
{
    QFETCH(QByteArray, note);
    QFETCH(QByteArray, there);
    QFETCH(bool, held);

    // Sam here against Alex there puts the edit in conflict in every row, so the note alone
    // decides the result.
    const Merged merged = mergeRecord(controls, {note, "$Sam"}, {"$" + there});

    // The other's text is quoted as it came, under the same heading the program writes.
    const QString other = QStringLiteral("-Driver (other scout): ") + QString::fromLatin1(there);
    QCOMPARE(merged.lines,
             (QStringList{QString::fromLatin1(note)} + (held ? QStringList() : QStringList{other})
              + QStringList{"$Sam", "%"}));
    // A held text leaves no trace in the change. If it is not held, the change has both the added
    // note and the conflict.
    QCOMPARE(merged.change.isEmpty(), held);
}

void TestMergeRules::index_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("names");
    // Each team's carried lines: those of its first "$" line, "/", those of the later ones.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<qint64>>("carried");

    // The two lines ahead of "$alpha" are in no count: "-a" and its CR LF make the 4 bytes.
    QTest::newRow("lines before the first team belong to none")
        << crlfLines({"#rup", "-orphan", "$alpha", "-a"}) << QStringList{"alpha"} << QStringList{"-a /"}
        << QList<qint64>{4};
    QTest::newRow("no team") << crlfLines({"#rup", "-orphan"}) << QStringList() << QStringList() << QList<qint64>();
    // The two later alpha blocks are joined after the slash. Its count is 6 for "#rup" with CR LF
    // and 4 each for "-a" and "!x", 14 in all.
    QTest::newRow("a team twice, its lines from both")
        << crlfLines({"$alpha", "#rup", "$bravo", "-b", "$alpha", "-a", "$alpha", "!x"})
        << QStringList{"alpha", "bravo"} << QStringList{"#rup / -a !x", "-b /"} << QList<qint64>{14, 4};
    // Edit texts, pictures, empty lines, the end marker and lines starting with "*" are left out,
    // so 4 and 4 bytes remain of seven lines.
    QTest::newRow("only the lines carried")
        << crlfLines({"$alpha", "%x", "@robot.jpg", "", "<**********>", "*#rup", "-a", "!x"}) << QStringList{"alpha"}
        << QStringList{"-a !x /"} << QList<qint64>{8};
    // Each counted as it will be written, with CR LF.
    QTest::newRow("line ends of every kind")
        << QByteArray("$alpha\r#rup\n-a\r\n$bravo\r!x") << QStringList{"alpha", "bravo"}
        << QStringList{"#rup -a /", "!x /"} << QList<qint64>{10, 4};
    // Index names are compared exactly, so these are four teams. Matching a name to a file in
    // another letter case, or refusing it, is left to the planning.
    QTest::newRow("names as they are: case, spaces, none")
        << crlfLines({"$alpha", "#a", "$ALPHA", "#b", "$alpha ", "#c", "$", "#d"})
        << QStringList{"alpha", "ALPHA", "alpha ", ""} << QStringList{"#a /", "#b /", "#c /", "#d /"}
        << QList<qint64>{4, 4, 4, 4};
    // A "$" line alone makes a team, with a count of 0. The planning relies on this to create a
    // team that has no lines.
    QTest::newRow("a team without lines") << crlfLines({"$alpha", "$bravo", "-b"}) << QStringList{"alpha", "bravo"}
                                          << QStringList{"/", "-b /"} << QList<qint64>{0, 4};
}

void TestMergeRules::index()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, names);
    QFETCH(QStringList, lines);
    QFETCH(QList<qint64>, carried);
    TestFolder folder;
    folder.write(QStringLiteral("input.txt"), input);
    CombinedText text(folder.filePath(QStringLiteral("input.txt")));

    QVERIFY(text.index());

    // The size is that of the whole file, including lines that belong to no team or are not
    // carried.
    QCOMPARE(text.size(), input.size());
    QCOMPARE(text.teamCount(), names.size());
    QStringList found;
    QList<qint64> counted;
    for (qsizetype k = 0; k < text.teamCount(); ++k) {
        const CombinedText::Lines team = text.linesOf(k);
        QStringList first;
        QStringList later;
        // firstEnd divides the team's lines: those before it follow its first "$" line, and those
        // from it on come from later ones. A new team copies the first part as it is and merges
        // the rest.
        team.lines.forEach([&](QByteArrayView line) { first.append(QString::fromLatin1(line)); }, 0, team.firstEnd);
        team.lines.forEach([&](QByteArrayView line) { later.append(QString::fromLatin1(line)); }, team.firstEnd);
        found.append((first + QStringList{"/"} + later).join(u' '));
        counted.append(text.carriedBytes(k));
    }
    QCOMPARE(found, lines);
    QCOMPARE(counted, carried);
    // The names are taken after the other checks, so none of those depends on what the taking
    // leaves behind.
    QCOMPARE(text.takeNames(), names);
}

// The bar is told where each "$" line after the first starts; false stops the reading there.
void TestMergeRules::indexAdvance()
{
    TestFolder folder;
    folder.write(QStringLiteral("input.txt"), crlfLines({"-x", "$alpha", "#rup", "$bravo", "$alpha", "-a"}));
    const QString path = folder.filePath(QStringLiteral("input.txt"));
    QList<qint64> told;
    CombinedText text(path);
    QVERIFY(text.index([&](qint64 bytesRead) {
        told.append(bytesRead);
        return true;
    }));
    // "-x" takes 4 bytes, "$alpha" 8 and "#rup" 6, so "$bravo" starts at 18 and the second
    // "$alpha" at 26. The first "$alpha", at 4, is not told, and a repeated name is told like a
    // new one.
    QCOMPARE(told, (QList<qint64>{18, 26}));

    told.clear();
    CombinedText stopped(path);
    // index() passes the refusal on as false, so a caller can tell a stopped index from a finished
    // one. The callback is not asked again at 26.
    QVERIFY(!stopped.index([&](qint64 bytesRead) {
        told.append(bytesRead);
        return false;
    }));
    QCOMPARE(told, QList<qint64>{18});
}

void TestMergeRules::planText_data()
{
    QTest::addColumn<QByteArray>("input");
    // The teams with changes not saved in a window.
    QTest::addColumn<QStringList>("unsaved");
    QTest::addColumn<QStringList>("teams");
    // The files the plan kept, by team: the file's name and its bytes.
    QTest::addColumn<QStringList>("planned");

    const QStringList none;
    // Alpha's two blocks end in one file: "!rup" replaces its tick, and the second "-b " is held
    // by the first. Bravo has no lines, so no file is planned for it, yet it gets a row.
    QTest::newRow("a team twice, planned once with all its lines")
        << crlfLines({"$alpha", "#rdown", "-b", "$bravo", "$alpha", "-b ", "-c", "!rup"}) << none
        << QStringList{"alpha: changed", "bravo: unchanged, row bravo"}
        << QStringList{"alpha.rob: !rup|#rdown|-a|-b|-c|$Sam|<**********>|"};
    // "#rdown" would have changed alpha had it been counted as alpha's, so its absence from the
    // planned file is what this row shows.
    QTest::newRow("lines before the first team merged into none")
        << crlfLines({"#rdown", "-orphan", "$alpha", "-b"}) << none << QStringList{"alpha: changed"}
        << QStringList{"alpha.rob: #rup|-a|-b|$Sam|<**********>|"};
    // The first block is copied with its repeated "-a", less the "%x" that is not carried. The
    // later block adds only what is not held, so "-a " and the second "#rup" go. Bytes above 0x7F
    // pass unchanged, and a new file gets no end marker.
    QTest::newRow("a new team as Load Text makes it, then what its later lines add")
        << crlfLines({"$delta", "-a", "-a", "#rup", "%x", "$delta", "-a ", "-b", "!rup", "#rup",
                      "-\x81\x8d\x8f\x90\x9d", "#limbo"})
        << none << QStringList{"delta: new, row delta"}
        << QStringList{QString::fromLatin1("delta.rob: -a|-a|#rup|-b|!rup|-\x81\x8d\x8f\x90\x9d|#limbo|")};
    QTest::newRow("a dotted name's row is its name up to the first dot")
        << crlfLines({"$a.b.c", "#rup"}) << none << QStringList{"a.b.c: new, row a"} << QStringList{"a.b.c.rob: #rup|"};
    // All three would have the row "a", so the first team claims it and the other two are new
    // without one. Their files stay separate, and empty.
    QTest::newRow("dotted names of one row listed once")
        << crlfLines({"$a.b", "$a.c", "$a"}) << none << QStringList{"a.b: new, row a", "a.c: new", "a: new"}
        << QStringList{"a.b.rob: ", "a.c.rob: ", "a.rob: "};
    // The row would be alpha, which the context already lists. The new file is planned without
    // announcing that row a second time.
    QTest::newRow("a dotted name of a listed row")
        << crlfLines({"$alpha.x", "-x"}) << none << QStringList{"alpha.x: new"} << QStringList{"alpha.x.rob: -x|"};
    // As Load Text lists it.
    QTest::newRow("a name starting with a dot")
        << crlfLines({"$.x"}) << none << QStringList{".x: new, row "} << QStringList{".x.rob: "};
    // The team keeps the name from the input, but its file is the existing alpha.rob under its own
    // spelling. No second file is planned, and the listed row is recognised too.
    QTest::newRow("a listed team's file in another letter case")
        << crlfLines({"$ALPHA", "#rdown"}) << none << QStringList{"ALPHA: changed"}
        << QStringList{"alpha.rob: #rup|#rdown|-a|$Sam|<**********>|"};
    // Names that hold a path separator, are ".." or contain a tab get no file. They remain in the
    // plan as skipped, so they can be reported.
    QTest::newRow("names refused") << crlfLines({"$../alpha", "#rdown", "$sub/x", "$..", "$a\tb"}) << none
                                   << QStringList{"../alpha: skipped, name refused", "sub/x: skipped, name refused",
                                                  "..: skipped, name refused", "a\tb: skipped, name refused"}
                                   << none;
    // As Load Text makes it.
    QTest::newRow("an empty name") << crlfLines({"$", "#rup"}) << none << QStringList{": new, row "}
                                   << QStringList{".rob: #rup|"};
    // Unsaved changes block alpha although "#rdown" would change it. Delta is planned regardless,
    // as an empty file because it has no lines.
    QTest::newRow("changes not saved") << crlfLines({"$alpha", "#rdown", "$delta"}) << QStringList{"alpha"}
                                       << QStringList{"alpha: skipped, unsaved changes", "delta: new, row delta"}
                                       << QStringList{"delta.rob: "};
}

void TestMergeRules::planText()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, unsaved);
    QFETCH(QStringList, teams);
    QFETCH(QStringList, planned);
    TestFolder folder;
    writeFolder(folder);
    // Taken before planFrom(), which adds input.txt. The comparison at the end allows for that one
    // file and no other.
    const QStringList filesBefore = folder.files();

    // Alpha alone is listed, and the callback answers from the row's list of unsaved teams. The
    // third member keeps its default.
    const MergePlan plan =
        planFrom(folder, input, {{"alpha"}, [&](const QString &team) { return unsaved.contains(team); }});

    QStringList found;
    QStringList files;
    for (const MergeTeam &team : plan.teams) {
        found.append(describe(plan, team));
        // Not every team has a planned file: unchanged and skipped ones have none, so the pointer
        // is tested before use.
        if (team.planned)
            files.append(QFileInfo(team.planned->path).fileName() + QLatin1String(": ") + shown(team.planned->bytes));
    }
    QCOMPARE(found, teams);
    QCOMPARE(files, planned);
    // Planning writes nothing.
    QCOMPARE(folder.files(), filesBefore + QStringList{"input.txt"});
    QCOMPARE(folder.read(QStringLiteral("alpha.rob")), alphaHere);
}

void TestMergeRules::carriedBound_data()
{
    QTest::addColumn<QByteArray>("input");
    // What the team's file would hold; -1 when it is skipped.
    QTest::addColumn<qint64>("size");

    // Makes one note that fills exactly this many bytes in a file: one for "-", two for CR LF and
    // the rest x. It needs at least 3 bytes.
    const auto note = [](qint64 bytes) { return "-" + QByteArray(bytes - 3, 'x'); };
    QTest::newRow("at the bound") << crlfLines({"$delta", note(bound)}) << bound;
    QTest::newRow("a byte over") << crlfLines({"$delta", note(bound + 1)}) << qint64(-1);
    // The line ends count as the file writes them, CR LF.
    QTest::newRow("at the bound, LF ended") << "$delta\n" + note(bound) + "\n" << bound;
    // Without its CR LF this line is exactly the bound: "-" and bound - 1 letters. Leaving the
    // line end out of the count would let it through.
    QTest::newRow("a line as long as the bound") << crlfLines({"$delta", note(bound + 2)}) << qint64(-1);
    // Each block would fit alone. Together they come to bound + 1, with another team's line
    // between them.
    QTest::newRow("over with its later lines")
        << crlfLines({"$delta", note(bound / 2), "$bravo", "$delta", note(bound / 2 + 1)}) << qint64(-1);
    // The second merges nothing, yet the lines are too many to be read.
    QTest::newRow("over with lines merged once")
        << crlfLines({"$delta", note(bound / 2 + 1), "$delta", note(bound / 2 + 1)}) << qint64(-1);
    // The two long lines are each larger than the bound but are not carried, so the count is the 4
    // bytes of "-a" and its CR LF.
    QTest::newRow("lines not carried do not count")
        << crlfLines({"$delta", "%" + QByteArray(bound, 'x'), "-a", "@" + QByteArray(bound, 'x')}) << qint64(4);
}

// A team whose carried lines would make a file larger than a window shows is skipped before they are read.
void TestMergeRules::carriedBound()
{
    QFETCH(QByteArray, input);
    QFETCH(qint64, size);
    TestFolder folder;
    writeFolder(folder);

    const MergePlan plan = planFrom(folder, input, {});

    // Delta has the first "$" line in each of the inputs, so it is the plan's first team.
    const MergeTeam &delta = plan.teams.constFirst();
    QCOMPARE(delta.name, QStringLiteral("delta"));
    if (size < 0) {
        // One message fits all the skipped rows because the size is rounded up to whole MiB: a
        // single byte over 1 MiB is already told as 2 MiB.
        QCOMPARE(describe(plan, delta),
                 QStringLiteral(
                     "delta: skipped, its lines in the input are too large to merge (2 MiB; at most 1 MiB)"));
    } else {
        QCOMPARE(describe(plan, delta), QStringLiteral("delta: new, row delta"));
        // QVERIFY leaves the function when it fails, so a plan without a file is reported here and
        // not followed through a null pointer below.
        QVERIFY(delta.planned);
        QCOMPARE(delta.planned->bytes.size(), size);
    }
}

void TestMergeRules::write_data()
{
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<Meanwhile>("meanwhile");
    // Added, changed, unchanged.
    QTest::addColumn<QList<qsizetype>>("counts");
    // The teams whose files could not be written, and the plan's skipped teams after the writing.
    QTest::addColumn<QStringList>("failed");
    QTest::addColumn<QStringList>("skipped");
    QTest::addColumn<QByteArray>("alpha");
    QTest::addColumn<QByteArray>("bravo");
    // "<a link>": the link stays in its place.
    QTest::addColumn<QByteArray>("delta");
    // The rows listed, less those taken back.
    QTest::addColumn<QStringList>("rows");

    const QStringList alphaListed{"alpha"};
    // Alpha's own lines with the input's "#rdown" and "-b" merged in, as the planning first made
    // them.
    const QByteArray alphaMerged = crlfLines({"#rup", "#rdown", "-a", "-b", "$Sam", "<**********>"});
    const QByteArray deltaNew = crlfLines({"-d"});
    const QString refused = QStringLiteral("../evil: skipped, name refused");
    const QByteArray linked = "<a link>";
    // Bravo needs no writing but was not listed, so its row is announced along with delta's. Alpha
    // was listed and is not announced again.
    QTest::newRow("new, changed, unchanged and skipped")
        << alphaListed << Meanwhile::Nothing << QList<qsizetype>{1, 1, 1} << QStringList() << QStringList{refused}
        << alphaMerged << bravoHere << deltaNew << QStringList{"bravo", "delta"};
    // The result holds "-x" and the input's lines. Writing the bytes planned earlier would have
    // brought "-a" back and lost the other program's note.
    QTest::newRow("alpha rewritten in its size")
        << alphaListed << Meanwhile::AlphaRewrittenSameSize << QList<qsizetype>{1, 1, 1} << QStringList()
        << QStringList{refused} << crlfLines({"#rup", "#rdown", "-x", "-b", "$Sam", "<**********>"}) << bravoHere
        << deltaNew << QStringList{"bravo", "delta"};
    // Made anew from the input's lines, as a team without a file is.
    QTest::newRow("alpha removed") << alphaListed << Meanwhile::AlphaRemoved << QList<qsizetype>{2, 0, 1}
                                   << QStringList() << QStringList{refused} << crlfLines({"#rdown", "-b"}) << bravoHere
                                   << deltaNew << QStringList{"bravo", "delta"};
    // Teams planned as unchanged are checked again as well: bravo now lacks its mark, takes the
    // "#rdown", and moves from the unchanged count to the changed.
    QTest::newRow("bravo, unchanged, rewritten")
        << alphaListed << Meanwhile::BravoRewritten << QList<qsizetype>{1, 2, 0} << QStringList()
        << QStringList{refused} << alphaMerged << crlfLines({"#rdown", "-meanwhile", "$Kim", "<**********>"})
        << deltaNew << QStringList{"bravo", "delta"};
    // The link is neither followed nor replaced. Delta becomes a skipped team in the plan itself,
    // and its row does not remain in the list.
    QTest::newRow("a link in delta's place")
        << alphaListed << Meanwhile::DeltaLinked << QList<qsizetype>{0, 1, 1} << QStringList()
        << QStringList{"delta: skipped, delta.rob is a link; the program writes only its own files", refused}
        << alphaMerged << bravoHere << linked << QStringList{"bravo"};
    // With nothing listed beforehand, alpha's row is announced too and taken back when its file
    // cannot be written. The 3 in its text shows that rows were announced three times, each
    // followed by another rewrite, before the writer gave up on alpha.
    QTest::newRow("alpha rewritten at every listing")
        << QStringList() << Meanwhile::AlphaAtEveryListing << QList<qsizetype>{1, 0, 1}
        << QStringList{"alpha: alpha.rob was changed meanwhile and was left as it is"} << QStringList{refused}
        << crlfLines({"-meanwhile 3"}) << bravoHere << deltaNew << QStringList{"bravo", "delta"};
}

// The writer puts each team's file as planned, or planned again against what another program left there.
void TestMergeRules::write()
{
    QFETCH(QStringList, listed);
    QFETCH(Meanwhile, meanwhile);
    QFETCH(QList<qsizetype>, counts);
    QFETCH(QStringList, failed);
    QFETCH(QStringList, skipped);
    QFETCH(QByteArray, alpha);
    QFETCH(QByteArray, bravo);
    QFETCH(QByteArray, delta);
    QFETCH(QStringList, rows);
    TestFolder folder;
    writeFolder(folder);
    // Taken before anything runs and compared at the end, this shows whether "../evil" or the link
    // in delta's place led to a write outside the folder.
    const QStringList outside = folder.outsideSnapshot();
    // One input for all rows, with a team for each outcome: alpha changed, bravo unchanged, delta
    // new and "../evil" refused. The plan is not const because the writer may change a team's
    // outcome in it.
    MergePlan plan =
        planFrom(folder, crlfLines({"$alpha", "#rdown", "-b", "$bravo", "#rdown", "$delta", "-d", "$../evil", "#rup"}),
                 {listed, {}});

    // These changes must come after the planning and before writeMerge(), or the plan would
    // already know of them.
    switch (meanwhile) {
    case Meanwhile::Nothing:
    case Meanwhile::AlphaAtEveryListing:
        break;
    case Meanwhile::AlphaRewrittenSameSize:
        folder.write(QStringLiteral("alpha.rob"), QByteArray(alphaHere).replace("-a", "-x"));
        break;
    case Meanwhile::AlphaRemoved:
        QVERIFY(QFile::remove(folder.filePath(QStringLiteral("alpha.rob"))));
        break;
    case Meanwhile::BravoRewritten:
        folder.write(QStringLiteral("bravo.rob"), crlfLines({"-meanwhile", "$Kim", "<**********>"}));
        break;
    case Meanwhile::DeltaLinked:
        // The first argument is what the link points to, a path beside the team folder, and the
        // second is the link itself.
        QVERIFY(QFile::link(folder.parentPath() + QLatin1String("/victim.rob"),
                            folder.filePath(QStringLiteral("delta.rob"))));
        break;
    }
    QStringList listedRows;
    // Numbers the rewrites of alpha, so that no two leave the same text and the last one can be
    // recognised.
    int listings = 0;
    const TeamStore::Batch::Listing listing{[&](const QStringList &batch) {
                                                listedRows += batch;
                                                if (meanwhile == Meanwhile::AlphaAtEveryListing)
                                                    folder.write(QStringLiteral("alpha.rob"),
                                                                 crlfLines(
                                                                     {"-meanwhile " + QByteArray::number(++listings)}));
                                            },
                                            [&](const QStringList &batch) {
                                                // Takes out one entry for each row taken back. A row
                                                // listed twice and taken back once would therefore
                                                // remain and fail the comparison.
                                                for (const QString &row : batch)
                                                    listedRows.removeOne(row);
                                            }};
    MergeOutcome outcome;

    writeMerge(folder.store(), plan, outcome, {}, listing);

    QCOMPARE((QList<qsizetype>{outcome.added, outcome.changed, outcome.unchanged}), counts);
    QStringList failures;
    for (const TeamFailure &failure : outcome.failed)
        failures.append(failure.team + QLatin1String(": ") + failure.failure);
    QCOMPARE(failures, failed);
    QStringList skips;
    // Read after the writing, so this includes teams the writer itself turned into skipped ones.
    for (const MergeTeam &team : plan.teams) {
        if (team.outcome == MergeTeam::Outcome::Skipped)
            skips.append(describe(plan, team));
    }
    QCOMPARE(skips, skipped);
    QCOMPARE(folder.read(QStringLiteral("alpha.rob")), alpha);
    QCOMPARE(folder.read(QStringLiteral("bravo.rob")), bravo);
    // Reading through the link would give the target's text, so the row's marker text asks instead
    // whether a link still stands there.
    if (delta == "<a link>")
        QVERIFY(QFileInfo(folder.filePath(QStringLiteral("delta.rob"))).isSymLink());
    else
        QCOMPARE(folder.read(QStringLiteral("delta.rob")), delta);
    QCOMPARE(listedRows, rows);
    QCOMPARE(folder.outsideSnapshot(), outside);
    // A team that failed or was skipped does not count as a cancelled merge: the other teams are
    // still written.
    QVERIFY(!outcome.cancelled);
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestMergeRules)
#include "tst_import_mergerules.moc"

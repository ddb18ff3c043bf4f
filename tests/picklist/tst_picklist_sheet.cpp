/*
 * Checks the pick sheet in two stages: first the data gathered from a folder, a pick list and the
 * set of listed teams, then the PDF painted from that data. The fixture supplies the folder and a
 * matching pick list; the helpers write the PDF there, pipe its bytes through a poppler tool and
 * cut the text into pages and lines that can be compared. The tools pdftotext, pdfimages and
 * pdfinfo must be installed. A helper that fails ends the whole run through qFatal, not just one
 * test.
 */
#include "picklist/PickSheet.h"
#include "tests/support/TestFolder.h"

#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QTest>

namespace {

// The shipped layout's kinds, fewer of them.
const QByteArray layout = layoutOf({"checkbox:Climbs the ramp", "checkbox:Shoots high", "checkbox:Blocks", "image",
                                    "memo", "edit:Team number", "edit:Drive train"});

struct Teams : TestFolder
{
    Teams()
    {
        write(QStringLiteral("edit.dat"), layout);
        write(QStringLiteral("bksub.jpg"), "the default picture");
        // 64 x 48 has the same 4:3 shape as the 160 x 120 thumbnail picturesShown expects, a scale
        // of 2.5 both ways.
        QImage robot(64, 48, QImage::Format_RGB32);
        robot.fill(Qt::darkGreen);
        robot.save(filePath(QStringLiteral("robot.png")));
        // As content() expects, #rup gives "Climbs the ramp" with false, !bigball gives "Blocks"
        // with true and $Poofs the first edit. The -fast line leaves no trace on the sheet.
        write(QStringLiteral("254.rob"), crlfLines({"#rup", "!bigball", "@robot.png", "$Poofs", "-fast"}));
        // The edit holds the layout's own text, so it must count as not filled in. No picture is
        // named either, which must not bring in bksub.jpg.
        write(QStringLiteral("1678.rob"), crlfLines({"#rdown", "$Team number"}));
        // %Tank must not reach the printed line: pagesInOrder expects only the ability after
        // "declined".
        write(QStringLiteral("33.rob"), crlfLines({"!rup", "%Tank"}));
    }
};

// The third list stays empty on purpose, and "ghost" has neither a team file nor a place in the
// listed set.
PickList picks()
{
    PickList list;
    list.place({"254", "1678", "ghost"}, PickList::firstPick, 0);
    list.place({"33"}, PickList::secondPick, 0);
    list.setState("1678", PickState::Picked);
    list.setState("33", PickState::Declined);
    return list;
}

const QSet<QString> listed{"254", "1678", "33"};

// The PDF's text as poppler's pdftotext lays it out, a page per item.
QStringList pagesOf(const QByteArray &pdf, const QString &tool = QStringLiteral("pdftotext"),
                    const QStringList &options = {QStringLiteral("-layout")})
{
    QProcess process;
    // The two dashes make the tool read the PDF from standard input and write to standard output.
    process.start(tool, options + QStringList{QStringLiteral("-"), QStringLiteral("-")});
    if (!process.waitForStarted())
        qFatal("%s is not installed (poppler-utils)", qPrintable(tool));
    process.write(pdf);
    // The tool sees the end of its input only once this channel is closed; without it,
    // waitForFinished would run into its timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished() || process.exitCode() != 0)
        qFatal("%s failed", qPrintable(tool));
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
    // The text ends with a form feed after the last page.
    if (pages.constLast().trimmed().isEmpty())
        pages.removeLast();
    // Just the piece after the last form feed is dropped, so a blank last page would still count
    // as a page.
    return pages;
}

// The sheet written as a PDF file in the folder, and its bytes.
QByteArray pdfOf(const TestFolder &folder, const QList<PickSheetList> &lists)
{
    // The name is fixed because picturesShown opens the same file again by name.
    const QString path = folder.filePath(QStringLiteral("sheet.pdf"));
    if (!writePickSheetPdf(lists, path))
        qFatal("the sheet was not written");
    return fileBytes(path);
}

// The page's lines with text, blanks squeezed.
QStringList linesOf(const QString &page)
{
    // With -layout the columns are set apart by runs of blanks, whose width depends on the page;
    // squeezed, a row reads "1 254 Climbs the ramp, Blocks Poofs".
    QStringList lines;
    for (const QString &line : page.split(u'\n')) {
        if (!line.trimmed().isEmpty())
            lines.append(line.simplified());
    }
    return lines;
}

} // namespace

class TestPickSheet : public QObject
{
    Q_OBJECT

private slots:
    void content();
    void pagesInOrder();
    void longListOnMorePages();
    void picturesShown();
    void pageSize_data();
    void pageSize();
};

void TestPickSheet::content()
{
    Teams folder;
    const QList<PickSheetList> sheet = pickSheetOf(folder.folder(), picks(), listed);

    // An empty list still gets its entry, so the index of a list is its place in the pick list.
    QCOMPARE(sheet.size(), 3);
    QCOMPARE(sheet.at(0).heading, QStringLiteral("First pick"));
    QCOMPARE(sheet.at(2).heading, QStringLiteral("Do not pick"));
    const PickSheetTeam &poofs = sheet.at(0).teams.at(0);
    QCOMPARE(poofs.rank, 1);
    QCOMPARE(poofs.team, QStringLiteral("254"));
    QCOMPARE(poofs.abilities, (QList<std::pair<QString, bool>>{{"Climbs the ramp", false}, {"Blocks", true}}));
    QCOMPARE(poofs.firstEdit, QStringLiteral("Poofs"));
    QCOMPARE(poofs.picture, folder.filePath(QStringLiteral("robot.png")));
    // The layout's text and the default picture show nothing.
    const PickSheetTeam &picked = sheet.at(0).teams.at(1);
    QCOMPARE(picked.state, PickState::Picked);
    QCOMPARE(picked.firstEdit, QString());
    QVERIFY(picked.picture.isEmpty());
    const PickSheetTeam &ghost = sheet.at(0).teams.at(2);
    // Ranks count places, not teams still free: 1678 is picked and keeps rank 2, so ghost is 3.
    QCOMPARE(ghost.rank, 3);
    QVERIFY(!ghost.listed);
    QVERIFY(ghost.abilities.isEmpty());
    QCOMPARE(sheet.at(1).teams.at(0).state, PickState::Declined);
    QVERIFY(sheet.at(2).teams.isEmpty());
}

void TestPickSheet::pagesInOrder()
{
    Teams folder;
    const QStringList pages = pagesOf(pdfOf(folder, pickSheetOf(folder.folder(), picks(), listed)));

    QCOMPARE(pages.size(), 3);
    // The text says nothing of 1678 being picked, while a declined team gets the word "declined".
    QCOMPARE(linesOf(pages.at(0)),
             (QStringList{"First pick", "1 254 Climbs the ramp, Blocks Poofs", "2 1678 Shoots high",
                          "3 ghost (not listed)"}));
    QCOMPARE(linesOf(pages.at(1)), (QStringList{"Second pick", "1 33 declined Climbs the ramp"}));
    QCOMPARE(linesOf(pages.at(2)), (QStringList{"Do not pick"}));
}

void TestPickSheet::longListOnMorePages()
{
    Teams folder;
    PickList list;
    QStringList teams;
    for (int n = 1; n <= 30; ++n)
        teams.append(QStringLiteral("team%1").arg(n));
    list.place(teams, PickList::secondPick, 0);

    // All thirty names are passed as listed, so no row ends in "(not listed)" although none has a
    // team file.
    const QStringList pages =
        pagesOf(pdfOf(folder, pickSheetOf(folder.folder(), list, QSet<QString>(teams.cbegin(), teams.cend()))));

    // One page each for the empty first and third lists, and two for the thirty teams: 24 and 6.
    QCOMPARE(pages.size(), 4);
    QCOMPARE(linesOf(pages.at(0)), QStringList{"First pick"});
    const QStringList first = linesOf(pages.at(1));
    QCOMPARE(first.size(), 1 + pickSheetTeamsPerPage);
    QCOMPARE(first.constFirst(), QStringLiteral("Second pick"));
    // The 24 here and the rows from 25 on are written out, so they must change along with
    // pickSheetTeamsPerPage.
    QCOMPARE(first.constLast(), QStringLiteral("24 team24"));
    QCOMPARE(linesOf(pages.at(2)),
             (QStringList{"Second pick", "25 team25", "26 team26", "27 team27", "28 team28", "29 team29",
                          "30 team30"}));
    QCOMPARE(linesOf(pages.at(3)), QStringList{"Do not pick"});
}

// Each team's picture is made a thumbnail as its row is painted.
void TestPickSheet::picturesShown()
{
    Teams folder;
    folder.write(QStringLiteral("broken.jpg"), "not a picture");
    // Replaces the fixture's file for 33. The picture exists but cannot be decoded, and the sheet
    // must still be written, without it.
    folder.write(QStringLiteral("33.rob"), crlfLines({"!rup", "@broken.jpg"}));
    pdfOf(folder, pickSheetOf(folder.folder(), picks(), listed));

    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), folder.filePath(QStringLiteral("sheet.pdf"))});
    QVERIFY(images.waitForStarted() && images.waitForFinished() && images.exitCode() == 0);
    // A heading line and a rule, then one line an image: the robot's, on the first page, 160 x 120.
    const QStringList lines = QString::fromUtf8(images.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    const QStringList robot = lines.at(2).simplified().split(u' ');
    // The first five columns are page, image number, type, width and height.
    QCOMPARE(robot.mid(0, 5), (QStringList{"1", "0", "image", "160", "120"}));
}

void TestPickSheet::pageSize_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("size");

    QTest::newRow("United States: Letter") << QLocale(QLocale::English, QLocale::UnitedStates) << "letter";
    QTest::newRow("Germany: A4") << QLocale(QLocale::German, QLocale::Germany) << "A4";
    QTest::newRow("United Kingdom: A4") << QLocale(QLocale::English, QLocale::UnitedKingdom) << "A4";
}

void TestPickSheet::pageSize()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, size);
    Teams folder;
    // A default-constructed QLocale takes the current default, kept here to be put back.
    const QLocale before;
    QLocale::setDefault(locale);
    const QByteArray pdf = pdfOf(folder, pickSheetOf(folder.folder(), picks(), listed));
    // Put back before the first check, since a failing QVERIFY returns at once and would leave the
    // locale to later tests.
    QLocale::setDefault(before);

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-")});
    QVERIFY(info.waitForStarted());
    info.write(pdf);
    info.closeWriteChannel();
    QVERIFY(info.waitForFinished());
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    // pdfinfo gives the name of a size it knows in brackets, as in "(A4)"; its whole output is
    // shown on failure.
    QVERIFY2(text.contains(QStringLiteral("(%1)").arg(size)), qPrintable(text));
}

QTEST_MAIN(TestPickSheet)
#include "tst_picklist_sheet.moc"

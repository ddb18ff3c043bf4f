// What a layout and a team file may ask for: panels and controls no larger
// than a screen shows, files no larger than the program shows.

#include "app/MainWindow.h"
#include "records/Layout.h"
#include "tests/support/Program.h"
#include "tests/support/Testing.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// The first bytes only: the file may be a gigabyte.
QByteArray startOf(const QString &path)
{
    QFile file(path);
    // The 64 bytes cover both lines the test writes to alpha.rob. A file that cannot be opened
    // gives no bytes.
    return file.open(QIODevice::ReadOnly) ? file.read(64) : QByteArray();
}

} // namespace

// Each test runs once per row of its _data function. The first reads layouts without any window,
// the second opens a team in the whole program.
class TestBounds : public QObject
{
    Q_OBJECT

private slots:
    void layoutSizes_data();
    void layoutSizes();
    void tooLargeToShow_data();
    void tooLargeToShow();
};

void TestBounds::layoutSizes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("failure");

    // A panel of allowed size, so that a failure in the control rows below can only come from the
    // control.
    const QByteArray panel = crlfLines({"330 420"});
    // 4096 is still accepted in both directions at once, and the next two rows show that 4097 in
    // either one is refused.
    QTest::newRow("panel at the bound") << crlfLines({"4096 4096"}) << "<no failure>";
    QTest::newRow("panel one wider") << crlfLines({"4097 420"}) << "Panel too large (4097 x 420 pixels)";
    QTest::newRow("panel one taller") << crlfLines({"330 4097"}) << "Panel too large (330 x 4097 pixels)";
    QTest::newRow("panel of 30000 x 30000") << crlfLines({"30000 30000"}) << "Panel too large (30000 x 30000 pixels)";
    // The four numbers after the kind are left, top, width and height, so these rows vary the last
    // two. An image has its own failure text, while the other kinds share "Control too large".
    QTest::newRow("image at the bound") << panel + crlfLines({"image", "0", "0", "4096", "4096", "picture"})
                                        << "<no failure>";
    QTest::newRow("image one wider") << panel + crlfLines({"image", "0", "0", "4097", "4096", "picture"})
                                     << "Image too large (4097 x 4096 pixels)";
    QTest::newRow("image of 5600 x 5600")
        << panel + crlfLines({"image", "0", "0", "5600", "5600", "picture"}) << "Image too large (5600 x 5600 pixels)";
    QTest::newRow("memo one taller") << panel + crlfLines({"memo", "0", "0", "100", "4097"})
                                     << "Control too large (100 x 4097 pixels)";
    QTest::newRow("check box one wider") << panel + crlfLines({"checkbox", "0", "0", "4097", "17", "Fast"})
                                         << "Control too large (4097 x 17 pixels)";
    QTest::newRow("edit at the bound") << panel + crlfLines({"edit", "0", "0", "4096", "4096", "text"})
                                       << "<no failure>";
    // Where a control sits costs nothing: only its size is bounded.
    QTest::newRow("check box far off the panel")
        << panel + crlfLines({"checkbox", "100000", "100000", "90", "17", "Fast"}) << "<no failure>";
}

void TestBounds::layoutSizes()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, failure);
    TestFolder folder;
    folder.write(QStringLiteral("edit.dat"), file);
    // Layouts are read to the end, because a control's size is only met after the panel line. The
    // lambda covers the constructor as well, so a failure raised there is caught too.
    QCOMPARE(failureOf([&] {
                 LayoutReader layout(folder.filePath(QStringLiteral("edit.dat")));
                 while (layout.next()) {
                 }
             }),
             failure);
}

void TestBounds::tooLargeToShow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QStringList>("messages");

    // The bound itself, 1048576 bytes. An empty message list in a row means the team is expected
    // to open.
    constexpr qint64 mebibyte = 1024 * 1024;
    QTest::newRow("team file at the bound") << "alpha.rob" << mebibyte << QStringList();
    // One byte over is reported as 2 MiB because the size is rounded up. Rounding down would give
    // the puzzling "1 MiB; at most 1 MiB".
    QTest::newRow("team file one byte over")
        << "alpha.rob" << mebibyte + 1 << QStringList{"alpha.rob is too large to show (2 MiB; at most 1 MiB)"};
    QTest::newRow("team file of 1 GiB") << "alpha.rob" << 1024 * mebibyte
                                        << QStringList{"alpha.rob is too large to show (1024 MiB; at most 1 MiB)"};
    // The layout has the same bound as the team file, and here the team file stays small, so the
    // message must name edit.dat.
    QTest::newRow("layout at the bound") << "edit.dat" << mebibyte << QStringList();
    QTest::newRow("layout one byte over")
        << "edit.dat" << mebibyte + 1 << QStringList{"edit.dat is too large to show (2 MiB; at most 1 MiB)"};
}

void TestBounds::tooLargeToShow()
{
    QFETCH(QString, name);
    QFETCH(qint64, size);
    QFETCH(QStringList, messages);
    Program program;
    // All files are in place before start(), which loads the team list. The one named in the row
    // must also exist before it is resized.
    program.addShipped(QStringLiteral("edit.dat"));
    program.write(QStringLiteral("teams.bak"), crlfLines({"alpha"}));
    program.write(QStringLiteral("alpha.rob"), crlfLines({"#rup", "<**********>"}));
    // Sparse: the file starts with its lines, the rest reads as NUL bytes.
    QFile file(program.filePath(name));
    QVERIFY(file.resize(size));
    // Taken after the resize, so the comparison at the end sees only what the program itself
    // changed.
    const QByteArray before = startOf(program.filePath(QStringLiteral("alpha.rob")));
    program.start();

    TeamWindow *window = program.open(QStringLiteral("alpha"));

    QCOMPARE(program.dialogs.messages(), messages);
    // Refused before anything is built: no window, nothing written.
    QCOMPARE(window != nullptr, messages.isEmpty());
    // open() looks only at the main window's own list, so this also catches a window that was
    // built but left out of it.
    QCOMPARE(allTeamWindows().size(), messages.isEmpty() ? 1 : 0);
    // Size and first bytes are compared in place of the whole content, which would mean reading up
    // to 1 GiB.
    QCOMPARE(QFileInfo(program.filePath(name)).size(), size);
    QCOMPARE(startOf(program.filePath(QStringLiteral("alpha.rob"))), before);
}

QTEST_MAIN(TestBounds)
#include "tst_team_bounds.moc"

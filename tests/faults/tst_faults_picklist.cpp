// A full disk while the pick list or its sheet is written: the files keep
// their bytes, the change stays on screen, and no temporary file is left.

#include "app/MainWindow.h"
#include "picklist/PickListWindow.h"
#include "tests/support/PickDayWindows.h"
#include "tests/support/Program.h"
#include "tests/support/ScriptedDialogs.h"

#include <QListView>
#include <QTest>

namespace {

const QString fileName = QStringLiteral("picklist.txt");

// A program already started on a folder with two teams, 254 and 33, of which only 254 is on the
// pick list.
struct PickDay : Program
{
    PickDay()
    {
        write(QStringLiteral("edit.dat"), layoutOf({"checkbox:Climbs"}));
        write(QStringLiteral("teams.bak"), crlfLines({"254", "33"}));
        write(fileName, pickListOf({"=254"}));
        // Comes last, so that the start finds the files written above.
        start();
    }
};

} // namespace

class TestFaultsPickList : public QObject
{
    Q_OBJECT

private slots:
    void fullDiskKeepsThePickList();
    void fullDiskKeepsTheSheet();
};

void TestFaultsPickList::fullDiskKeepsThePickList()
{
    PickDay program;
    PickListWindow &window = openPickList(program);
    const QStringList files = program.files();
    program.select(QStringLiteral("33"));

    {
        // The limit holds only inside this block; once it ends, the checks and the later Exit run
        // with room on the disk.
        FileSizeLimit full(8);
        actionOf(program.mainWindow(), QStringLiteral("toSecondPick"))->trigger();
    }

    QCOMPARE(program.dialogs.messages(), QStringList{"Disk full"});
    QCOMPARE(program.read(fileName), pickListOf({"=254"}));
    QCOMPARE(program.files(), files);
    // The second pick holds 33 on screen although the file still lists 254 alone.
    QCOMPARE(window.findChild<QListView *>(QStringLiteral("secondPick"))->model()->rowCount(), 1);
    // The disk has room again: Exit writes the change.
    program.dialogs.clear();
    program.exit();
    QCOMPARE(program.dialogs.messages(), QStringList());
    QCOMPARE(program.read(fileName), pickListOf({"=254"}, {"=33"}));
}

void TestFaultsPickList::fullDiskKeepsTheSheet()
{
    PickDay program;
    PickListWindow &window = openPickList(program);
    program.write(QStringLiteral("sheet.pdf"), "the sheet printed yesterday");
    // Taken with the old sheet in place, so a temporary file left behind would show up as an extra
    // name.
    const QStringList files = program.files();
    program.dialogs.answerInput(QStringLiteral("sheet"));
    // With the replacement agreed to, it is the failed write, not a declined question, that leaves
    // the old sheet as it was.
    program.dialogs.answerQuestion(Answer::Yes);

    {
        // The old sheet's 27 bytes fit under this limit, so it is the new PDF that runs into it.
        FileSizeLimit full(100);
        actionOf(window, QStringLiteral("exportPdf"))->trigger();
    }

    QCOMPARE(program.dialogs.messages(), QStringList{"Disk full"});
    QCOMPARE(program.read(QStringLiteral("sheet.pdf")), QByteArray("the sheet printed yesterday"));
    QCOMPARE(program.files(), files);
}

QTEST_MAIN(TestFaultsPickList)
#include "tst_faults_picklist.moc"

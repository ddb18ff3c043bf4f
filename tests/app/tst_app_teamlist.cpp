#include "Failure.h"
#include "TeamListFile.h"
#include "TeamListModel.h"
#include "TestFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <functional>

namespace {

const QString listName = QStringLiteral("teams.lst");

QString failureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Failure &failure) {
        return failure.message();
    }
    return QString();
}

} // namespace

class TestTeamList : public QObject
{
    Q_OBJECT

private slots:
    void readsLines_data();
    void readsLines();
    void writesCrLf_data();
    void writesCrLf();
    void keepsEightBitBytes();
    void missingFileCannotOpen();
    void failedWriteKeepsOldFile();
    void rowsSortedIgnoringCase_data();
    void rowsSortedIgnoringCase();
    void addedRowTakesItsPlace_data();
    void addedRowTakesItsPlace();
    void rowOutsideListIsRangeError_data();
    void rowOutsideListIsRangeError();
};

void TestTeamList::readsLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("CR LF") << QByteArray("alpha\r\nbravo\r\n") << QStringList{"alpha", "bravo"};
    QTest::newRow("LF") << QByteArray("alpha\nbravo\n") << QStringList{"alpha", "bravo"};
    QTest::newRow("CR") << QByteArray("alpha\rbravo\r") << QStringList{"alpha", "bravo"};
    QTest::newRow("mixed ends") << QByteArray("a\rb\nc\r\nd") << QStringList{"a", "b", "c", "d"};
    QTest::newRow("last line without end") << QByteArray("alpha\r\nbravo") << QStringList{"alpha", "bravo"};
    QTest::newRow("empty line is a row") << QByteArray("alpha\r\n\r\nbravo\r\n") << QStringList{"alpha", "", "bravo"};
    QTest::newRow("LF CR is two ends") << QByteArray("alpha\n\rbravo") << QStringList{"alpha", "", "bravo"};
    QTest::newRow("only an end") << QByteArray("\r\n") << QStringList{""};
    QTest::newRow("blanks kept") << QByteArray(" alpha \r\n") << QStringList{" alpha "};
}

void TestTeamList::readsLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    TestFolder folder;
    folder.write(listName, bytes);

    QCOMPARE(TeamListFile::read(listName), rows);
}

void TestTeamList::writesCrLf_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("no rows") << QStringList() << QByteArray("");
    QTest::newRow("rows in order given") << QStringList{"bravo", "alpha"} << QByteArray("bravo\r\nalpha\r\n");
    QTest::newRow("empty row") << QStringList{"", "alpha"} << QByteArray("\r\nalpha\r\n");
}

void TestTeamList::writesCrLf()
{
    QFETCH(QStringList, rows);
    QFETCH(QByteArray, bytes);
    TestFolder folder;
    folder.write(listName, "old contents that are longer\r\n");

    TeamListFile::write(listName, rows);

    QCOMPARE(folder.read(listName), bytes);
}

void TestTeamList::keepsEightBitBytes()
{
    TestFolder folder;
    const QByteArray bytes("Caf\xe9\r\n\x80uro\r\n\x81\x8d\x8f\x90\x9d\r\n");
    folder.write(listName, bytes);

    TeamListFile::write(listName, TeamListFile::read(listName));

    QCOMPARE(folder.read(listName), bytes);
}

void TestTeamList::missingFileCannotOpen()
{
    TestFolder folder;

    QCOMPARE(failureOf([] { TeamListFile::read(listName); }), QStringLiteral("Cannot open file teams.lst"));
}

void TestTeamList::failedWriteKeepsOldFile()
{
    TestFolder folder;
    // A folder of that name cannot be replaced by the file.
    QVERIFY(QDir(folder.path()).mkdir(listName));

    QCOMPARE(failureOf([] { TeamListFile::write(listName, {"alpha"}); }),
             QStringLiteral("Cannot create file teams.lst"));
    QVERIFY(QFileInfo(folder.filePath(listName)).isDir());
}

void TestTeamList::rowsSortedIgnoringCase_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("reversed") << QStringList{"charlie", "bravo", "alpha"} << QStringList{"alpha", "bravo", "charlie"};
    QTest::newRow("case ignored") << QStringList{"bravo", "Charlie", "ALPHA"} << QStringList{"ALPHA", "bravo", "Charlie"};
    QTest::newRow("duplicates kept") << QStringList{"b", "a", "b", "a"} << QStringList{"a", "a", "b", "b"};
    QTest::newRow("empty row first") << QStringList{"alpha", ""} << QStringList{"", "alpha"};
    QTest::newRow("numbers as text") << QStringList{"6810", "254", "1114"} << QStringList{"1114", "254", "6810"};
}

void TestTeamList::rowsSortedIgnoringCase()
{
    QFETCH(QStringList, given);
    QFETCH(QStringList, shown);
    TeamListModel model;

    model.setRows(given);

    QCOMPARE(model.rows(), shown);
    QCOMPARE(model.rowCount(), shown.size());
    for (int i = 0; i < shown.size(); ++i)
        QCOMPARE(model.index(i).data().toString(), shown[i]);
}

void TestTeamList::addedRowTakesItsPlace_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("first") << "Able" << 0 << QStringList{"Able", "alpha", "charlie"};
    QTest::newRow("between") << "Bravo" << 1 << QStringList{"alpha", "Bravo", "charlie"};
    QTest::newRow("last") << "delta" << 2 << QStringList{"alpha", "charlie", "delta"};
    QTest::newRow("duplicate after its equal") << "ALPHA" << 1 << QStringList{"alpha", "ALPHA", "charlie"};
    QTest::newRow("empty") << "" << 0 << QStringList{"", "alpha", "charlie"};
}

void TestTeamList::addedRowTakesItsPlace()
{
    QFETCH(QString, row);
    QFETCH(int, index);
    QFETCH(QStringList, shown);
    TeamListModel model;
    model.setRows({"charlie", "alpha"});

    QCOMPARE(model.addRow(row), index);

    QCOMPARE(model.rows(), shown);
}

void TestTeamList::rowOutsideListIsRangeError_data()
{
    QTest::addColumn<int>("index");

    QTest::newRow("-1") << -1;
    QTest::newRow("count") << 2;
}

void TestTeamList::rowOutsideListIsRangeError()
{
    QFETCH(int, index);
    TeamListModel model;
    model.setRows({"alpha", "bravo"});

    QCOMPARE(failureOf([&] { model.row(index); }), QStringLiteral("Range check error"));
    QCOMPARE(failureOf([&] { model.removeRowAt(index); }), QStringLiteral("Range check error"));
    QCOMPARE(model.rows(), (QStringList{"alpha", "bravo"}));
}

QTEST_GUILESS_MAIN(TestTeamList)
#include "tst_app_teamlist.moc"

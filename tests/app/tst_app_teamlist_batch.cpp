/*
 * Checks that adding many rows in one call gives the same list as adding them singly, and that
 * loading a text file reaches the view as one reset. The first test runs two TeamList objects side
 * by side on random names; the second drives the whole program with prepared dialog answers and
 * counts the signals of the view's model.
 */
#include "app/MainWindow.h"
#include "records/TeamList.h"
#include "tests/support/Program.h"
#include "tests/support/TestFolder.h"

#include <QAbstractItemView>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

namespace {

// Names from a small alphabet, so equal names, names equal but for case or
// leading zeros, and prefixes of each other come often.
QStringList randomNames(QRandomGenerator &random, int count)
{
    static const QString letters = QStringLiteral("aAbB_019\xe9\xc9");
    QStringList names;
    for (int i = 0; i < count; ++i) {
        QString name;
        // The bound is exclusive: lengths run from 0 to 4, so empty names come up too.
        const int length = random.bounded(5);
        for (int c = 0; c < length; ++c)
            name += letters.at(random.bounded(int(letters.size())));
        names.append(name);
    }
    return names;
}

} // namespace

class TestTeamListBatch : public QObject
{
    Q_OBJECT

private slots:
    void insertManyAsOneByOne_data();
    void insertManyAsOneByOne();
    void loadTextResetsOnceAndKeepsSelection();
};

void TestTeamListBatch::insertManyAsOneByOne_data()
{
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("added");
    QTest::newRow("into an empty list") << 0 << 200;
    QTest::newRow("few into many") << 300 << 5;
    QTest::newRow("many into few") << 4 << 300;
    QTest::newRow("nothing added") << 20 << 0;
}

// Ties must come out exactly as one insertion after another gives them.
void TestTeamListBatch::insertManyAsOneByOne()
{
    QFETCH(int, listed);
    QFETCH(int, added);
    TestFolder folder;
    for (quint32 seed = 1; seed <= 200; ++seed) {
        // A fixed seed repeats the same names in each run, so a failure can be reproduced.
        QRandomGenerator random(seed);
        TeamList oneByOne(folder.folder());
        oneByOne.setRows(randomNames(random, listed));
        TeamList batch(folder.folder());
        // Copied in sorted order, so both lists start with their ties arranged alike.
        batch.setRows(oneByOne.rows());
        const QStringList rows = randomNames(random, added);

        for (const QString &row : rows)
            oneByOne.insert(row);
        batch.insertMany(rows);

        // Compared with the case of each row, so that ties show.
        QCOMPARE(batch.rows(), oneByOne.rows());
    }
}

void TestTeamListBatch::loadTextResetsOnceAndKeepsSelection()
{
    Program program;
    program.write(QStringLiteral("teams.lst"), crlfLines({"bravo", "delta"}));
    program.write(QStringLiteral("input.txt"), crlfLines({"$echo", "$Alpha", "$charlie", "$alpha", "$Delta"}));
    program.start();
    program.select(QStringLiteral("delta"));
    const QAbstractItemModel *rows = teamViewOf(program.mainWindow())->model();
    // The spies start after the program's own start and selection, so they count the command
    // alone.
    QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(rows, &QAbstractItemModel::rowsInserted);
    // The answer must be waiting before the trigger, which asks for it.
    program.dialogs.answerInput(QStringLiteral("input.txt"));

    program.trigger(QStringLiteral("loadText"));

    QCOMPARE(program.rows(), (QStringList{"Alpha", "alpha", "bravo", "charlie", "delta", "Delta", "echo"}));
    QCOMPARE(resets.size(), 1);
    QCOMPARE(inserts.size(), 0);
    const QModelIndexList selected = teamViewOf(program.mainWindow())->selectionModel()->selectedIndexes();
    QCOMPARE(selected.size(), 1);
    // Three new rows sort before delta, moving it from 1 to 4. A model reset clears the view's
    // selection, so the program has to restore it.
    QCOMPARE(selected.first().row(), 4);
}

QTEST_MAIN(TestTeamListBatch)
#include "tst_app_teamlist_batch.moc"

// Add File never puts a file in the place of one of the program's own, nor
// takes one of them, the executable too, for a team's file.

#include "app/MainWindow.h"
#include "tests/support/Program.h"

#include <QApplication>
#include <QDir>
#include <QTest>

class FaultsOwnNames : public QObject
{
    Q_OBJECT

private slots:
    void addFileRefusesTheProgramsOwnNames_data();
    void addFileRefusesTheProgramsOwnNames();
};

// Each name serves twice: as the name of the chosen file and as the start of the expected message.
void FaultsOwnNames::addFileRefusesTheProgramsOwnNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("team list") << "teams.lst";
    QTest::newRow("its backup") << "teams.bak";
    QTest::newRow("its change record") << "teams.chg";
    QTest::newRow("layout") << "edit.dat";
    QTest::newRow("default picture") << "bksub.jpg";
    QTest::newRow("lock") << "dudozive.lock";
    QTest::newRow("pick list") << "picklist.txt";
    // The refusal ignores case, and the message repeats the name as chosen: EDIT.DAT, not
    // edit.dat.
    QTest::newRow("layout in capitals") << "EDIT.DAT";
    QTest::newRow("program") << "Dudozive";
}

void FaultsOwnNames::addFileRefusesTheProgramsOwnNames()
{
    QFETCH(QString, name);
    Program program;
    program.addShipped(QStringLiteral("edit.dat"));
    program.addShipped(QStringLiteral("bksub.jpg"));
    program.write(QStringLiteral("teams.lst"), crlfLines({"alpha"}));
    program.start();
    // Taken after the start, so that files written by the start itself do not count as changes.
    const QStringList files = program.files();
    QList<QByteArray> contents;
    for (const QString &file : files)
        contents.append(program.read(file));

    // The chosen file lies in a folder beside the program's, so only its bare name can match one
    // of the program's own.
    const QString chosen = QDir(program.parentPath()).filePath(QStringLiteral("elsewhere/") + name);
    QDir(program.parentPath()).mkdir(QStringLiteral("elsewhere"));
    QFile file(chosen);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#rup\r\n<**********>\r\n");
    // Closing flushes the bytes to disk before the program looks at the file.
    file.close();
    // The answer has to be waiting before the trigger, since the dialog asks while the command
    // runs.
    program.dialogs.answerOpenFile(chosen);
    program.trigger(QStringLiteral("addFile"));

    QCOMPARE(program.dialogs.messages(),
             QStringList{name + QStringLiteral(" is one of the program's own files and cannot be added as a team")});
    QCOMPARE(program.rows(), QStringList{"alpha"});
    QVERIFY(program.mainWindow().teamWindows().isEmpty());
    QCOMPARE(program.files(), files);
    // Equal names alone would not reveal an overwritten file, so each one's bytes are compared
    // too, paired by index with the copy taken earlier.
    for (qsizetype i = 0; i < files.size(); ++i)
        QCOMPARE(program.read(files.at(i)), contents.at(i));
}

QTEST_MAIN(FaultsOwnNames)
#include "tst_faults_ownnames.moc"

#include "app/MainWindow.h"
#include "team/ImageControl.h"
#include "team/TeamPanel.h"
#include "teamwindow/TeamWindow.h"
#include "tests/support/Panels.h"
#include "tests/support/Program.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

namespace {

enum class Fault { FullDisk, ReadOnlyFolder };

const QByteArray layout =
    crlfLines({"200 120", "checkbox", "4", "20", "90", "17", "Fast", "memo", "4", "40", "190", "70"});
const QByteArray team = "#rup\r\n-old note\r\n<**********>\r\n";
const QByteArray list = "alpha\r\nbravo\r\n";

// The fault for as long as it lives: a disk full after a few bytes of any
// file, or a folder the program may not write to.
class Injected
{
public:
    Injected(Fault fault, const Program &program)
        : m_folder(program.path())
    {
        if (fault == Fault::FullDisk) {
            m_limit = std::make_unique<FileSizeLimit>(8);
            return;
        }
        QFile::setPermissions(m_folder,
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                  | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
        QFile::setPermissions(program.parentPath(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                  | QFileDevice::ExeGroup | QFileDevice::ExeOther);
        m_user = std::make_unique<Unprivileged>();
    }

    ~Injected()
    {
        m_user.reset();
        QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

private:
    QString m_folder;
    std::unique_ptr<FileSizeLimit> m_limit;
    std::unique_ptr<Unprivileged> m_user;
};

} // namespace

Q_DECLARE_METATYPE(Fault)

class TestSave : public QObject
{
    Q_OBJECT

private slots:
    void failedSavesLoseNothing_data();
    void failedSavesLoseNothing();
    void failedCopyLosesNothing();
    void failedPictureCopyLosesNothing();
    void firstSaveKeepsAFileThatAppeared();
};

void TestSave::failedSavesLoseNothing_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("teamMessage");
    QTest::addColumn<QString>("listMessage");

    const QString note = QStringLiteral("-a new note, longer than what the disk takes");
    QTest::newRow("full disk") << Fault::FullDisk << note << "Disk full"
                               << "Disk full";
    // The writer's first chunk already fails, long before the end of the file.
    QTest::newRow("full disk, long file") << Fault::FullDisk << QString(200 * 1024, u'n') << "Disk full"
                                          << "Disk full";
    QTest::newRow("read-only folder") << Fault::ReadOnlyFolder << note << "File access denied"
                                      << "Cannot create file teams.lst";
}

// Every failed save shows its error, never a success, and leaves the old
// files byte for byte; what was typed stays on screen until it can be saved.
void TestSave::failedSavesLoseNothing()
{
    QFETCH(Fault, fault);
    QFETCH(QString, note);
    QFETCH(QString, teamMessage);
    QFETCH(QString, listMessage);
    Program program;
    program.write(QStringLiteral("edit.dat"), layout);
    program.write(QStringLiteral("alpha.rob"), team);
    program.write(QStringLiteral("teams.lst"), list);
    program.start();
    TeamWindow *window = program.open(QStringLiteral("alpha"));
    QVERIFY(window);
    QPlainTextEdit *memo = memoOf(*panelsOf(*window).value(0));
    QVERIFY(memo);
    memo->setPlainText(note);
    const QStringList files = program.files();

    {
        Injected injected(fault, program);
        actionOf(*window, QStringLiteral("save"))->trigger();
        QCOMPARE(program.dialogs.messages(), QStringList{teamMessage});

        // Asked to save at Exit, the save fails again and the program stays.
        program.dialogs.answerQuestion(Answer::Yes);
        program.mainWindow().close();
        QVERIFY(program.mainWindow().isVisible());
        QVERIFY(window->isVisible());
        QCOMPARE(program.dialogs.messages(), (QStringList{teamMessage, teamMessage}));

        // Told not to save, the program cannot write its list and, told so, ends.
        program.dialogs.answerQuestion(Answer::No);
        program.dialogs.answerQuestion(Answer::Yes);
        program.exit();
    }

    QCOMPARE(program.dialogs.messages(), (QStringList{teamMessage, teamMessage, listMessage}));
    QCOMPARE(program.read(QStringLiteral("alpha.rob")), team);
    QCOMPARE(program.read(QStringLiteral("teams.bak")), list);
    QCOMPARE(program.read(QStringLiteral("teams.lst")), TestFolder::noFile);
    QCOMPARE(program.files(), files);

    program.dialogs.clear();
    program.start();
    QCOMPARE(program.rows(), (QStringList{"alpha", "bravo"}));
    QCOMPARE(program.dialogs.messages(), QStringList());
}

// Add File replacing a team file with a chosen one: on a full disk the old
// file stays. The copy is small enough to sit in a write buffer until the end.
void TestSave::failedCopyLosesNothing()
{
    Program program;
    program.write(QStringLiteral("edit.dat"), layout);
    program.write(QStringLiteral("alpha.rob"), team);
    program.write(QStringLiteral("teams.lst"), list);
    program.start();
    const QStringList files = program.files();
    const QString chosen = QDir(program.parentPath()).filePath(QStringLiteral("alpha.rob"));
    QFile outside(chosen);
    QVERIFY(outside.open(QIODevice::WriteOnly) && outside.write(QByteArray(1000, '#')) > 0);
    outside.close();
    program.dialogs.answerOpenFile(chosen);
    program.dialogs.answerQuestion(Answer::Yes);

    {
        FileSizeLimit full(8);
        program.trigger(QStringLiteral("addFile"));
    }

    QCOMPARE(program.dialogs.messages(), QStringList{"Disk full"});
    QCOMPARE(program.read(QStringLiteral("alpha.rob")), team);
    QCOMPARE(program.files(), files);
    QCOMPARE(allTeamWindows().size(), 0);
}

// A picture chosen from elsewhere, copied in on a full disk: nothing is made
// in the folder, and the record and the image keep the picture they had.
void TestSave::failedPictureCopyLosesNothing()
{
    Program program;
    program.addShipped(QStringLiteral("edit.dat"));
    program.addShipped(QStringLiteral("bksub.jpg"));
    program.write(QStringLiteral("alpha.rob"), team);
    program.write(QStringLiteral("teams.lst"), list);
    program.start();
    TeamWindow *window = program.open(QStringLiteral("alpha"));
    QVERIFY(window);
    TeamPanel *panel = panelsOf(*window).value(0);
    const QImage shown = imageOf(*panel)->picture();
    const QString chosen = QDir(program.parentPath()).filePath(QStringLiteral("robot.bmp"));
    QImage robot(40, 30, QImage::Format_RGB32);
    robot.fill(Qt::red);
    QVERIFY(robot.save(chosen, "BMP"));
    const QStringList files = program.files();
    program.dialogs.answerOpenPicture(chosen);

    {
        FileSizeLimit full(8);
        emit imageOf(*panel)->clicked();
    }

    QCOMPARE(program.dialogs.messages(), QStringList{"Disk full"});
    QCOMPARE(program.files(), files);
    QCOMPARE(imageOf(*panel)->picture(), shown);
    QVERIFY(!panel->isModified());
    program.dialogs.clear();
    actionOf(*window, QStringLiteral("save"))->trigger();
    QVERIFY(program.read(QStringLiteral("alpha.rob")).contains("\r\n@bksub.jpg\r\n"));
}

// A new team's window read no file; one another program (or another window)
// wrote meanwhile is not replaced by its first Save, which says so and keeps
// the record unsaved. Once the team has a file of this window's, Save replaces it.
void TestSave::firstSaveKeepsAFileThatAppeared()
{
    Program program;
    program.write(QStringLiteral("edit.dat"), layout);
    program.write(QStringLiteral("teams.lst"), list);
    program.start();
    program.dialogs.answerInput(QStringLiteral("charlie"));
    program.trigger(QStringLiteral("newTeam"));
    TeamWindow *window = program.mainWindow().teamWindows().value(0);
    QVERIFY(window);
    TeamPanel *panel = panelsOf(*window).value(0);
    checkBoxOf(*panel, 0)->setChecked(true);
    const QByteArray theirs = "-written by another scout\r\n<**********>\r\n";
    program.write(QStringLiteral("charlie.rob"), theirs);

    // The file that appeared counts as changed since the window read none: it asks, and No keeps it.
    actionOf(*window, QStringLiteral("save"))->trigger();
    QCOMPARE(program.dialogs.shown.constLast().text,
             QStringLiteral(
                 "charlie.rob was changed since this window read it. Replace it with this window's record?"));
    QCOMPARE(program.dialogs.messages(), QStringList());
    QCOMPARE(program.read(QStringLiteral("charlie.rob")), theirs);
    QVERIFY(panel->isModified());

    QVERIFY(QFile::remove(program.filePath(QStringLiteral("charlie.rob"))));
    const QByteArray ours = "#rup\r\n<**********>\r\n";
    for (int save = 0; save < 2; ++save) {
        actionOf(*window, QStringLiteral("save"))->trigger();
        QCOMPARE(program.dialogs.messages().constLast(), QStringLiteral("charlie.rob successfully saved"));
        QCOMPARE(program.read(QStringLiteral("charlie.rob")), ours);
    }
}

QTEST_MAIN(TestSave)
#include "tst_faults_save.moc"

#include "FaultTesting.h"
#include "TestFolder.h"

#include "TeamUnit.h"
#include "Unit1.h"
#include "Unit3.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QTest>

namespace {

enum class Way { NewTeam, Rename, AddFile, LoadText, PictureLine };

const QByteArray layout = crlfLines({"320 200", "checkbox", "8", "18", "150", "17", "Fast", "memo", "8", "40", "150",
                                     "60", "image", "170", "18", "140", "100", "picture"});

// Names that reach out of the program's folder; %P stands for its parent.
const QList<std::pair<const char *, QString>> names = {
    {"dot dot", QStringLiteral("../victim")},
    {"absolute path", QStringLiteral("%P/victim")},
    {"drive colon", QStringLiteral("C:victim")},
    {"backslash", QStringLiteral("..\\victim")},
    {"very long name", QString(300, u'n')},
};

void saveAndCloseEveryWindow(Program &program)
{
    for (TTeamForm *window : teamWindows()) {
        window->ListBox1->selectAll();
        window->Save1->trigger();
    }
    program.dialogs.answerQuestion(Answer::No);
    program.exit();
}

} // namespace

Q_DECLARE_METATYPE(Way)

class TestNames : public QObject
{
    Q_OBJECT

private slots:
    void nothingOutsideChanges_data();
    void nothingOutsideChanges();
};

void TestNames::nothingOutsideChanges_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<QString>("name");
    // What the command and the saves after it show; %N stands for the name.
    QTest::addColumn<QStringList>("messages");

    const QStringList refused = {"Reenter with no folder or drive"};
    const QStringList tooLong = {"I/O error 36"};
    const QStringList notImported = {
        "These teams were not imported, because their names would lead outside the program's folder: %N"};
    const QStringList notAdded = {"A file whose name holds a folder or drive cannot be added: %N.rob"};
    const QStringList copiedIn = {"victim.rob successfully saved"};
    const QStringList pictureRead = {"alpha.rob successfully saved"};
    const QList<std::tuple<const char *, Way, QList<QStringList>>> ways = {
        {"New Team", Way::NewTeam, {refused, refused, refused, refused, tooLong}},
        {"Rename", Way::Rename, {refused, refused, refused, refused, tooLong}},
        {"Add File", Way::AddFile, {copiedIn, copiedIn, notAdded, notAdded, {"File not found"}}},
        {"Load Text", Way::LoadText, {notImported, notImported, notImported, notImported, tooLong}},
        {"picture line", Way::PictureLine, {pictureRead, pictureRead, pictureRead, pictureRead, pictureRead}},
    };
    for (const auto &[wayName, way, messages] : ways) {
        for (qsizetype n = 0; n < names.size(); ++n)
            QTest::addRow("%s, %s", wayName, names[n].first) << way << names[n].second << messages[n];
    }
}

// Whatever name comes in, and whatever the program then saves, nothing beside
// its folder is created, renamed or written; a picture elsewhere is only read.
void TestNames::nothingOutsideChanges()
{
    QFETCH(Way, way);
    QFETCH(QString, name);
    QFETCH(QStringList, messages);
    Program program;
    name.replace(QStringLiteral("%P"), program.parentPath());
    messages.replaceInStrings(QStringLiteral("%N"), name);
    QVERIFY(QImage(4, 4, QImage::Format_RGB32).save(QDir(program.parentPath()).filePath(QStringLiteral("victim.bmp"))));
    program.write(QStringLiteral("edit.dat"), layout);
    program.write(QStringLiteral("teams.lst"), "alpha\r\n");
    program.write(QStringLiteral("alpha.rob"), "#rup\r\n");
    const QStringList outside = program.outsideSnapshot();
    program.start();

    const QString picture = name + QStringLiteral(".bmp");
    switch (way) {
    case Way::NewTeam:
        program.dialogs.answerInput(name);
        program.form().NewTeam1->trigger();
        break;
    case Way::Rename:
        program.select(QStringLiteral("alpha"));
        program.dialogs.answerInput(name);
        program.form().Rename1->trigger();
        break;
    case Way::AddFile:
        program.dialogs.answerOpenFile(QDir(program.path()).filePath(name + QStringLiteral(".rob")));
        program.form().AddFile1->trigger();
        break;
    case Way::LoadText:
        program.write(QStringLiteral("combined.txt"), crlfLines({"$" + name.toLatin1(), "#rup", "-note"}));
        program.dialogs.answerInput(QStringLiteral("combined.txt"));
        program.form().LoadText1->trigger();
        break;
    case Way::PictureLine:
        program.write(QStringLiteral("alpha.rob"), crlfLines({"@" + picture.toLatin1(), "-note"}));
        program.open(QStringLiteral("alpha"));
        break;
    }
    saveAndCloseEveryWindow(program);

    QCOMPARE(program.dialogs.messages(), messages);
    QCOMPARE(program.outsideSnapshot(), outside);
    if (way == Way::PictureLine) {
        // A picture that is there stays named; one that is not is no picture.
        const bool there = QFileInfo(program.filePath(picture)).isFile();
        QCOMPARE(program.read(QStringLiteral("alpha.rob")),
                 crlfLines({"-note", there ? "@" + picture.toLatin1() : "@", "<**********>"}));
    }
}

QTEST_MAIN(TestNames)
#include "tst_faults_names.moc"

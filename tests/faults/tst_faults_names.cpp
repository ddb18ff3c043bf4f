#include "teamwindow/TeamWindow.h"
#include "tests/support/Panels.h"
#include "tests/support/Program.h"
#include "widgets/Guard.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QTest>

namespace {

enum class Way { NewTeam, Rename, AddFile, LoadText, PictureLine, Open, Drop };

const QByteArray layout = crlfLines({"320 200", "checkbox", "8", "18", "150", "17", "Fast", "memo", "8", "40", "150",
                                     "60", "image", "170", "18", "140", "100", "picture"});

const QString longName(300, u'n');

// Names that reach out of the program's folder or would split a line; %P stands for its parent.
const QList<std::pair<const char *, QString>> names = {
    {"dot dot", QStringLiteral("../victim")},
    {"absolute path", QStringLiteral("%P/victim")},
    {"drive colon", QStringLiteral("C:victim")},
    {"backslash", QStringLiteral("..\\victim")},
    {"very long name", longName},
    {"backslash between names", QStringLiteral("a\\b")},
    {"dot", QStringLiteral(".")},
    {"dots", QStringLiteral("..")},
    {"line feed", QStringLiteral("a\nb")},
    {"carriage return", QStringLiteral("a\rb")},
    {"NUL", QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
    {"byte the code page leaves unassigned", QStringLiteral("a\u0081b")},
};

bool isDots(const QString &name) { return name == u"." || name == u".."; }
bool holdsLineBreak(const QString &name) { return name.contains(u'\n') || name.contains(u'\r'); }

QString message(const QString &text) { return QStringLiteral("message: ") + text; }
QString error(const QString &text) { return QStringLiteral("error: ") + text; }

// The messages and errors shown, in order, each marked with its kind.
QStringList shownTexts(const ScriptedDialogs &dialogs)
{
    QStringList texts;
    for (const ScriptedDialogs::Shown &shown : dialogs.shown) {
        if (shown.kind == ScriptedDialogs::Kind::Message)
            texts.append(message(shown.text));
        else if (shown.kind == ScriptedDialogs::Kind::Error)
            texts.append(error(shown.text));
    }
    return texts;
}

// The rows of the list file, in any order.
QStringList rowsOfListFile(const Program &program)
{
    QStringList rows = QString::fromLatin1(program.read(ProgramFolder::teamListName)).split(QStringLiteral("\r\n"));
    if (rows.constLast().isEmpty())
        rows.removeLast();
    rows.sort();
    return rows;
}

int panelCount()
{
    int count = 0;
    for (const TeamWindow *window : allTeamWindows())
        count += int(panelsOf(*window).size());
    return count;
}

void saveAndCloseEveryWindow(Program &program)
{
    for (TeamWindow *window : allTeamWindows()) {
        teamNamesOf(*window)->selectAll();
        actionOf(*window, QStringLiteral("save"))->trigger();
    }
    program.dialogs.answerQuestion(Answer::No);
    program.exit();
}

// What Add File's dialog hands back for the name: a team file of that name in
// the folder, or the folder itself and its parent for "." and "..".
QString chosenName(const QString &name) { return isDots(name) ? name : name + QStringLiteral(".rob"); }
QString chosenFile(const Program &program, const QString &name)
{
    return QDir(program.path()).filePath(chosenName(name));
}

struct Outcome
{
    QStringList shown;
    // Files the command rightly makes in the program's folder, and rows it rightly adds.
    QStringList made;
    QStringList addedRows;
    // Team panels open once the command is done, before anything is saved.
    int panels = 0;
};

// A command that changes nothing and shows these.
Outcome shownOnly(const QStringList &shown) { return {shown, {}, {}, 0}; }

// What each way does with each name.
Outcome outcomeOf(Way way, const QString &name)
{
    const ProgramFolder::NameFault fault = ProgramFolder::faultOf(name);
    const bool folderOrDrive = fault == ProgramFolder::NameFault::FolderOrDrive;
    const bool control = fault == ProgramFolder::NameFault::ControlCharacter
        || fault == ProgramFolder::NameFault::NulByte || fault == ProgramFolder::NameFault::UnassignedByte;
    const QString refusal = ProgramFolder::refusalMessage(name);
    const QString tooLong = error(QStringLiteral("I/O error 36"));
    const QString alphaSaved = message(QStringLiteral("alpha.rob successfully saved"));
    switch (way) {
    case Way::NewTeam:
    case Way::Rename:
        if (folderOrDrive)
            return shownOnly({message(QStringLiteral("Reenter with no folder or drive"))});
        if (control)
            return shownOnly({message(refusal)});
        // Too long for the file system: a new team is there until it is saved.
        if (way == Way::NewTeam)
            return {{tooLong}, {}, {name}, 1};
        return shownOnly({tooLong});
    case Way::AddFile: {
        // The chosen file's own name is bare, so the file is copied in.
        if (name == u"../victim" || name == u"%P/victim")
            return {{message(QStringLiteral("victim.rob successfully saved"))}, {"victim.rob"}, {"victim"}, 1};
        const QString fileName = chosenName(name);
        if (folderOrDrive)
            return shownOnly(
                {message(QStringLiteral("A file whose name holds a folder or drive cannot be added: ") + fileName)});
        if (control)
            return shownOnly({error(ProgramFolder::refusalMessage(fileName))});
        return shownOnly({error(fileName + QStringLiteral(": File not found"))});
    }
    case Way::LoadText:
        // The line ends at the break: the team is named by what comes before it.
        if (holdsLineBreak(name))
            return {{message(QStringLiteral("1 team loaded from combined.txt"))}, {"a.rob"}, {"a"}, 0};
        if (folderOrDrive)
            return shownOnly({message(QStringLiteral("0 teams loaded from combined.txt\nThese teams were not imported, "
                                                     "because their names would lead outside the program's folder: ")
                                      + ProgramFolder::printable(name))});
        if (control)
            return shownOnly({message(QStringLiteral("0 teams loaded from combined.txt\nNot imported: ") + refusal)});
        return shownOnly({error(
            QStringLiteral("I/O error 36: %1.rob could not be written, so the import stopped at team %1").arg(name))});
    case Way::PictureLine:
        return {{alphaSaved}, {}, {}, 1};
    case Way::Open:
        // A row whose team file is not there opens blank: a name too long for the file system fails at its save.
        if (name == longName)
            return {{tooLong}, {}, {name}, 1};
        return {{error(refusal)}, {}, {name}, 0};
    case Way::Drop:
        // Too long for the file system: the team is shown, and only its save fails.
        if (name == longName)
            return {{alphaSaved, tooLong}, {}, {name}, 2};
        return {{error(refusal), alphaSaved}, {}, {name}, 1};
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Way)

class TestNames : public QObject
{
    Q_OBJECT

private slots:
    void nothingOutsideChanges_data();
    void nothingOutsideChanges();
    void rowLeadingOutSurvives();
};

void TestNames::nothingOutsideChanges_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<QString>("name");
    // What the command and the saves after it show, each marked message or error.
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("made");
    QTest::addColumn<QStringList>("addedRows");
    QTest::addColumn<int>("panels");

    const QList<std::pair<const char *, Way>> ways = {
        {"New Team", Way::NewTeam},
        {"Rename", Way::Rename},
        {"Add File", Way::AddFile},
        {"Load Text", Way::LoadText},
        {"picture line", Way::PictureLine},
        {"Open", Way::Open},
        {"drop", Way::Drop},
    };
    for (const auto &[wayName, way] : ways) {
        for (const auto &[nameName, name] : names) {
            // A row of the list or a line of a team file ends at a line break.
            if ((way == Way::Open || way == Way::Drop || way == Way::PictureLine) && holdsLineBreak(name))
                continue;
            const Outcome outcome = outcomeOf(way, name);
            QTest::addRow("%s, %s", wayName, nameName)
                << way << name << outcome.shown << outcome.made << outcome.addedRows << outcome.panels;
        }
    }
}

// Whatever name comes in, and whatever the program then saves, nothing beside
// its folder is created, renamed or written; a picture elsewhere is only read.
// The program says why it refuses a name, and a row it refuses stays listed.
void TestNames::nothingOutsideChanges()
{
    QFETCH(Way, way);
    QFETCH(QString, name);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, made);
    QFETCH(QStringList, addedRows);
    QFETCH(int, panels);
    Program program;
    name.replace(QStringLiteral("%P"), program.parentPath());
    shown.replaceInStrings(QStringLiteral("%P"), program.parentPath());
    addedRows.replaceInStrings(QStringLiteral("%P"), program.parentPath());
    QVERIFY(QImage(4, 4, QImage::Format_RGB32).save(QDir(program.parentPath()).filePath(QStringLiteral("victim.bmp"))));
    program.write(QStringLiteral("edit.dat"), layout);
    program.write(ProgramFolder::teamListName, "alpha\r\n");
    program.write(QStringLiteral("alpha.rob"), "#rup\r\n");
    const QString picture = name + QStringLiteral(".bmp");
    switch (way) {
    case Way::LoadText:
        program.write(QStringLiteral("combined.txt"), crlfLines({"$" + name.toLatin1(), "#rup", "-note"}));
        break;
    case Way::PictureLine:
        program.write(QStringLiteral("alpha.rob"), crlfLines({"@" + picture.toLatin1(), "-note"}));
        break;
    case Way::Open:
    case Way::Drop:
        program.write(ProgramFolder::teamListName, "alpha\r\n" + name.toLatin1() + "\r\n");
        break;
    default:
        break;
    }
    const QStringList outside = program.outsideSnapshot();
    QStringList files = program.files() + made + QStringList{ProgramFolder::teamListBackupName};
    files.sort();
    files.removeDuplicates();
    program.start();

    switch (way) {
    case Way::NewTeam:
        program.dialogs.answerInput(name);
        program.trigger(QStringLiteral("newTeam"));
        break;
    case Way::Rename:
        program.select(QStringLiteral("alpha"));
        program.dialogs.answerInput(name);
        program.trigger(QStringLiteral("renameTeam"));
        break;
    case Way::AddFile:
        program.dialogs.answerOpenFile(chosenFile(program, name));
        program.trigger(QStringLiteral("addFile"));
        break;
    case Way::LoadText:
        program.dialogs.answerInput(QStringLiteral("combined.txt"));
        program.trigger(QStringLiteral("loadText"));
        break;
    case Way::PictureLine:
    case Way::Open:
        program.open(way == Way::Open ? name : QStringLiteral("alpha"));
        break;
    case Way::Drop: {
        TeamWindow *window = program.open(QStringLiteral("alpha"));
        QVERIFY(window);
        program.select(name);
        // What a drop of the main list's selected row does.
        const QString row =
            teamViewOf(program.mainWindow())->selectionModel()->selectedRows().value(0).data().toString();
        QCOMPARE(row, name);
        guarded([&] { window->addTeam(row); });
        break;
    }
    }
    QCOMPARE(panelCount(), panels);
    saveAndCloseEveryWindow(program);

    QCOMPARE(shownTexts(program.dialogs), shown);
    QCOMPARE(program.outsideSnapshot(), outside);
    QCOMPARE(program.files(), files);
    QStringList rows = QStringList{"alpha"} + addedRows;
    rows.sort();
    QCOMPARE(rowsOfListFile(program), rows);
    if (way == Way::PictureLine) {
        // The picture line stays as it stands, its file there or not.
        QCOMPARE(program.read(QStringLiteral("alpha.rob")),
                 crlfLines({"-note", "@" + picture.toLatin1(), "<**********>"}));
    }
}

// A row leading out of the folder is kept through a start and an Exit, byte for byte.
void TestNames::rowLeadingOutSurvives()
{
    Program program;
    const QByteArray list = "../victim\r\nalpha\r\n";
    program.write(ProgramFolder::teamListName, list);
    const QStringList outside = program.outsideSnapshot();
    program.start();
    QCOMPARE(program.rows(), (QStringList{"../victim", "alpha"}));
    program.exit();

    QCOMPARE(program.dialogs.messages(), QStringList());
    QCOMPARE(program.read(ProgramFolder::teamListName), list);
    QCOMPARE(program.outsideSnapshot(), outside);
}

QTEST_MAIN(TestNames)
#include "tst_faults_names.moc"

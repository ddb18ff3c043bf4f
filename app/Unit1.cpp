/*
 * Runs the main window: it builds the list view and menus, keeps the team list in step with its
 * file and opens team windows. The constructor loads the list through FormCreate() and closing
 * writes it back through FormClose(); between the two, the list on disk is normally just the
 * backup. Files are named relative to the current folder, so LoadTeamList(), FormClose() and some
 * commands first make the program's folder current. NextLeft and NextTop carry a position from
 * ComputeNextWindowPosition() to PlaceTeamWindow().
 */
#include "Unit1.h"

#include "Failure.h"
#include "FileServices.h"
#include "Guard.h"
#include "ListBoxes.h"
#include "Names.h"
#include "TeamListFile.h"
#include "TeamListModel.h"
#include "TextFile.h"
#include "TextImport.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QListView>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

namespace {

const QString teamListName = QStringLiteral("teams.lst");
const QString teamListBackup = QStringLiteral("teams.bak");
const QString teamFileExtension = QStringLiteral(".rob");
const QString noFolderMessage = QStringLiteral("Reenter with no folder or drive");
const QString unsavedListQuestion =
    QStringLiteral("The team list was not saved. End the program all the same? The list will then be as it was at start.");

// Why the team list file cannot hold the name, if it cannot: one such row would
// make the whole list fail to save at the end.
std::optional<QString> unstorableInTeamList(const QString &name)
{
    // encode() is called only to see whether it fails; its result is dropped.
    try {
        Cp1252::encode(name);
    } catch (const Failure &failure) {
        return failure.message();
    }
    return std::nullopt;
}

// The whole primary screen, including any part a taskbar covers.
QSize screenSize() { return QGuiApplication::primaryScreen()->geometry().size(); }

// The window's sizes are outer sizes, so the frame counts; it is known once the platform window exists.
QMargins frameOf(QWidget *window)
{
    // winId() forces the native window into being; without it windowHandle() can be null and the
    // frame would count as zero.
    window->winId();
    return window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
}

} // namespace

TForm1::TForm1(const QString &programFolder, QWidget *parent)
    : QMainWindow(parent)
    , m_programFolder(programFolder)
{
    setWindowTitle(QStringLiteral("Dudozive"));
    // Naming the title bar's parts one by one leaves out the maximise button, in keeping with the
    // fixed size set at the end of the constructor.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    TeamRows = new TeamListModel(this);
    Teams = new QListView(this);
    Teams->setModel(TeamRows);
    Teams->setFrameShape(QFrame::NoFrame);
    Teams->setBackgroundRole(QPalette::Button);
    Teams->viewport()->setBackgroundRole(QPalette::Button);
    Teams->setSelectionMode(QAbstractItemView::SingleSelection);
    Teams->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Teams->setDragEnabled(true);
    Teams->setDragDropMode(QAbstractItemView::DragOnly);
    Teams->setDefaultDropAction(Qt::CopyAction);
    Teams->setAcceptDrops(false);
    setFixedRowHeight(Teams, 13);
    // Mouse events of a list view arrive at its viewport, so a filter on Teams itself would miss
    // the double clicks.
    Teams->viewport()->installEventFilter(this);
    setCentralWidget(Teams);

    File1 = menuBar()->addMenu(QStringLiteral("&File"));
    AddFile1 = addCommand(File1, QStringLiteral("&Add File"), Qt::Key_F10, &TForm1::AddFile1Click);
    NewTeam1 = addCommand(File1, QStringLiteral("&New Team"), Qt::Key_F9, &TForm1::NewTeam1Click);
    Open1 = addCommand(File1, QStringLiteral("&Open"), Qt::Key_F3, &TForm1::Open1Click);
    LoadText1 = addCommand(File1, QStringLiteral("&Load Text"), Qt::Key_F8, &TForm1::LoadText1Click);
    Rename1 = addCommand(File1, QStringLiteral("&Rename"), Qt::Key_F6, &TForm1::Rename1Click);
    Delete1 = addCommand(File1, QStringLiteral("&Delete"), Qt::Key_F7, &TForm1::Delete1Click);
    Exit1 = addCommand(File1, QStringLiteral("E&xit"), Qt::Key_F4, &TForm1::Exit1Click);
    Window1 = menuBar()->addMenu(QStringLiteral("&Window"));
    ShowAll1 = addCommand(Window1, QStringLiteral("&Show All"), Qt::Key_F12, &TForm1::ShowAll1Click);
    Help1 = menuBar()->addMenu(QStringLiteral("&Help"));
    Index1 = Help1->addAction(QStringLiteral("&Index"));
    About1 = addCommand(Help1, QStringLiteral("&About"), QKeySequence(), &TForm1::About1Click);

    OpenDialog1.defaultExtension = QStringLiteral("rob");
    OpenDialog1.initialName = QStringLiteral("6810");
    OpenDialog1.filter =
        QStringLiteral("Robot Files|*.rob|Text Files|*.txt|All Files|*.*|Brennic Sucks Files|TOE*.sux");
    OpenDialog1.hideReadOnly = true;
    OpenDialog1.fileMustExist = true;
    OpenDialog1.resizable = true;

    // The design size: 208 x 533 below the menu bar.
    resize(208, 533 + menuBar()->sizeHint().height());
    // A failure while reading the list ends FormCreate() early but not the constructor: the window
    // still opens, and m_teamListRead stays false for FormClose() to check.
    guarded([this] { FormCreate(); });
    // Fixed only now, because FormCreate() still changes the height to suit the screen.
    setFixedSize(size());
}

TForm1::~TForm1() = default;

// Out of line: the About window's class is complete only here.
void TForm1::setAboutBox(TAboutBox *aboutBox) { m_aboutBox = aboutBox; }

QAction *TForm1::addCommand(QMenu *menu, const QString &caption, QKeySequence shortcut, void (TForm1::*command)())
{
    QAction *action = menu->addAction(caption);
    action->setShortcut(shortcut);
    // The main window's keys work from every window of the program, team windows included.
    action->setShortcutContext(Qt::ApplicationShortcut);
    connect(action, &QAction::triggered, this, guardedSlot(this, command));
    return action;
}

int TForm1::SelectedTeamIndex() const { return lastSelectedRow(Teams); }

QList<TTeamForm *> TForm1::teamWindows()
{
    QList<TTeamForm *> windows;
    // Hidden windows are listed too, so a caller that wants those on screen has to test
    // isVisible().
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<TTeamForm *>(widget))
            windows.append(window);
    }
    return windows;
}

void TForm1::LoadTeamList()
{
    FileServices::setCurrentDir(m_programFolder);
    TeamRows->setRows({});
    // When both files exist, the list file wins and the backup is deleted below.
    if (FileServices::fileExists(teamListName)) {
        TeamRows->setRows(TeamListFile::read(teamListName));
    } else if (FileServices::fileExists(teamListBackup)) {
        FileServices::renameFile(teamListBackup, teamListName);
        TeamRows->setRows(TeamListFile::read(teamListName));
    }
    // Reached only when reading did not fail, so an unreadable file is neither renamed nor costs
    // the backup. It is also set when neither file exists; the list then starts empty.
    m_teamListRead = true;
    // While the program runs only the backup exists, so an unclean end leaves it to recover from.
    FileServices::deleteFile(teamListBackup);
    FileServices::renameFile(teamListName, teamListBackup);
}

void TForm1::FormCreate()
{
    LoadTeamList();
    const QMargins frame = frameOf(this);
    // resize() takes the size inside the frame, so the frame is subtracted: on a screen 1080 high,
    // with 31 above and 8 below, the height is 1080 - 50 - 39 = 991, and the window spans 1030 in
    // all.
    resize(width(), screenSize().height() - 50 - frame.top() - frame.bottom());
    move(0, 0);
    NextLeft = width() + frame.left() + frame.right() + 10;
    NextTop = 10;
    Window1->addSeparator();
}

void TForm1::FormClose()
{
    FileServices::setCurrentDir(m_programFolder);
    // A list that could not be read at start is still whole on disk; this run's rows would replace it.
    if (!m_teamListRead && FileServices::fileExists(teamListName))
        throw Failure(QStringLiteral("%1 could not be read at start and is left as it was").arg(teamListName));
    // The backup stays beside the new file until the next LoadTeamList(), which prefers the list
    // file and deletes the backup.
    TeamListFile::write(teamListName, TeamRows->rows());
}

// The order matters: first every team window in the menu may object, then the list is saved, and
// only then are windows deleted. Until that last step the user can still turn back with all
// windows open.
void TForm1::closeEvent(QCloseEvent *event)
{
    bool mayClose = false;
    guarded([&] {
        // In the order the Window menu lists them, so the questions come in an order the user knows.
        for (TTeamForm *window : windowsInMenuOrder()) {
            if (!window->maybeSave())
                return;
        }
        // Reached only when no window objected. An early return and a failure both leave mayClose
        // false, so either keeps the program open.
        mayClose = true;
    });
    if (!mayClose) {
        event->ignore();
        return;
    }
    bool listSaved = false;
    guarded([&] {
        FormClose();
        listSaved = true;
    });
    // Ending now would lose this run's changes to the list; the backup still holds it as it was at start.
    if (!listSaved && dialogs().ask(unsavedListQuestion, false) == Answer::No) {
        event->ignore();
        return;
    }
    // Deleted rather than closed, so they receive no close event and do not ask about their
    // changes a second time. The loop runs over a list of its own, which the deletions do not
    // alter.
    for (TTeamForm *window : teamWindows())
        delete window;
    event->accept();
    emit closed();
}

// Goes through closeEvent(), so Exit asks the same questions as the close button.
void TForm1::Exit1Click() { close(); }

void TForm1::About1Click()
{
    // A QPointer is null until setAboutBox() gives it a window, and becomes null again when that
    // window is deleted.
    if (!m_aboutBox)
        return;
    m_aboutBox->show();
    m_aboutBox->raise();
    m_aboutBox->activateWindow();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Teams->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        guarded([this] { TeamsDblClick(); });
        // Consumes the event, so the view does not handle the double click as well.
        return true;
    }
    return false;
}

void TForm1::TeamsDblClick() { Open1Click(); }

void TForm1::Open1Click()
{
    FileServices::setCurrentDir(m_programFolder);
    const int i = SelectedTeamIndex();
    if (i == -1)
        return;
    const QString name = TeamRows->row(i) + teamFileExtension;
    ComputeNextWindowPosition();
    // An empty row gives just ".rob", which names no team.
    if (name == teamFileExtension)
        return;
    // Row "6810" stands for the file "6810.rob". A row whose file is gone is taken off the list
    // instead of being opened.
    if (FileServices::fileExists(name))
        openTeamWindow(name);
    else
        TeamRows->removeRowAt(i);
}

// Callers run ComputeNextWindowPosition() beforehand; run after create(), it could count the new
// window itself.
void TForm1::openTeamWindow(const QString &fileName)
{
    PlaceTeamWindow(TTeamForm::create(m_programFolder, fileName, Window1));
}

void TForm1::ComputeNextWindowPosition()
{
    // Worked out afresh each time, so it follows a moved main window and reuses the places of
    // closed team windows. With the main window at x 0 and 224 wide, the first goes to 234, 10;
    // with two visible already, the next goes to 274, 50.
    NextLeft = x() + frameGeometry().width() + 10;
    NextTop = 10;
    for (TTeamForm *window : teamWindows()) {
        if (window->isVisible()) {
            NextLeft += 20;
            NextTop += 20;
        }
    }
}

void TForm1::PlaceTeamWindow(TTeamForm *window)
{
    const QSize screen = screenSize();
    const QRect frame = window->frameGeometry();
    // Each direction is judged alone, and a window that would not fit keeps its own coordinate
    // there. At NextLeft 274 on a screen 1024 wide, a window 700 wide moves (974), while one 800
    // wide (1074) keeps its x.
    if (frame.width() + NextLeft < screen.width())
        window->move(NextLeft, window->y());
    if (frame.height() + NextTop < screen.height())
        window->move(window->x(), NextTop);
}

std::optional<QString> TForm1::askTeamName(const QString &caption, const QString &prompt, QString value,
                                           bool explainRefusal)
{
    for (;;) {
        const std::optional<QString> answer = dialogs().inputQuery(caption, prompt, value);
        if (!answer)
            return std::nullopt;
        // A refused answer becomes the text of the next prompt, so the user can correct it instead
        // of typing it again.
        value = *answer;
        // A folder or drive in the name would put the team file outside the program's folder;
        // the dots of "../x" are no extension, so that message alone is shown.
        if (!FileServices::isBareFileName(value)) {
            dialogs().showMessage(noFolderMessage);
            continue;
        }
        if (const std::optional<QString> refusal = unstorableInTeamList(value)) {
            dialogs().showMessage(*refusal);
            continue;
        }
        // A dot is refused because the extension is added later: "6810.rob" would become
        // "6810.rob.rob". With explainRefusal false, a dot or a taken name just brings the prompt
        // back.
        const bool hasDot = value.contains(QLatin1Char('.'));
        if (hasDot && explainRefusal)
            dialogs().showMessage(QStringLiteral("Reenter with no extension"));
        // When renaming, the unchanged name counts as taken if the team has its file, so Cancel is
        // the way to keep it.
        const bool exists = FileServices::fileExists(value + teamFileExtension);
        if (exists && explainRefusal)
            dialogs().showMessage(QStringLiteral("File already exists"));
        if (!hasDot && !exists)
            return value;
    }
}

void TForm1::NewTeam1Click()
{
    const std::optional<QString> name =
        askTeamName(QStringLiteral("FileName"), QStringLiteral("Type file name"), QString(), true);
    if (!name)
        return;
    TeamRows->addRow(*name);
    ComputeNextWindowPosition();
    // askTeamName() lets through only names without a file, so this window opens for a team file
    // still to be written.
    openTeamWindow(*name + teamFileExtension);
}

void TForm1::AddFile1Click()
{
    FileServices::setCurrentDir(m_programFolder);
    const std::optional<QString> chosen = dialogs().openFile(OpenDialog1);
    if (!chosen)
        return;
    const QString name = QFileInfo(*chosen).fileName();
    // fileName() cuts only at the platform's own separators, so a backslash can survive in the
    // name on Unix.
    if (!FileServices::isBareFileName(name)) {
        dialogs().showMessage(QStringLiteral("A file whose name holds a folder or drive cannot be added: ") + name);
        return;
    }
    const QString row = TeamNameOf(name);
    // Checked before the copy, so a name the list cannot hold leaves no stray file in the
    // program's folder.
    if (const std::optional<QString> refusal = unstorableInTeamList(row))
        throw Failure(*refusal);
    bringIntoProgramFolder(*chosen, name);
    TeamRows->addRow(row);
    ComputeNextWindowPosition();
    openTeamWindow(name);
}

void TForm1::bringIntoProgramFolder(const QString &chosen, const QString &name)
{
    const QFileInfo source(chosen);
    const QFileInfo target(QDir(m_programFolder).filePath(name));
    if (target.exists()) {
        // Equal canonical paths mean the chosen file is the target itself, perhaps reached through
        // a link; copying it would be copying a file onto itself.
        if (source.canonicalFilePath() == target.canonicalFilePath()
            || FileServices::sameContents(chosen, target.filePath()))
            return;
        const QString question =
            QStringLiteral("A different %1 is already in the program's folder. Replace it with the chosen file?")
                .arg(name);
        // No keeps the file already there, and AddFile1Click() goes on to list and open that one.
        if (dialogs().ask(question, false) == Answer::No)
            return;
    }
    FileServices::copyFile(chosen, target.filePath());
}

void TForm1::Rename1Click()
{
    const int i = SelectedTeamIndex();
    if (i == -1)
        return;
    const QString row = TeamRows->row(i);
    const std::optional<QString> value =
        askTeamName(QStringLiteral("Rename file"), QStringLiteral("New name"), row, false);
    if (!value)
        return;
    // A team never saved has no file yet; only its row is renamed then.
    const QString oldFile = row + teamFileExtension;
    // The file is renamed before the row, so a failure here leaves the row still naming the old
    // file.
    if (FileServices::fileExists(oldFile))
        FileServices::renameFileOrFail(oldFile, *value + teamFileExtension);
    TeamRows->removeRowAt(i);
    TeamRows->addRow(*value);
}

void TForm1::Delete1Click()
{
    const int i = SelectedTeamIndex();
    // Only the row goes; the team file stays on disk and can be listed again with Add File.
    if (i != -1)
        TeamRows->removeRowAt(i);
}

QList<TTeamForm *> TForm1::windowsInMenuOrder() const
{
    QList<TTeamForm *> windows;
    for (QAction *entry : Window1->actions()) {
        if (entry->data().toInt() != TeamWindowGroup)
            continue;
        // An entry's parent is the team window it stands for, which is how the menu order leads
        // back to the windows.
        if (auto *window = qobject_cast<TTeamForm *>(entry->parent()))
            windows.append(window);
    }
    return windows;
}

void TForm1::ShowAll1Click()
{
    for (TTeamForm *window : windowsInMenuOrder())
        window->FormShow();
}

void TForm1::LoadText1Click()
{
    const std::optional<QString> name =
        dialogs().inputQuery(QStringLiteral("Load File"), QStringLiteral("Enter name of text file"), QString());
    if (!name)
        return;
    // Each row handed over enters the list at once, so a failure later in the import leaves the
    // earlier teams listed.
    const QStringList skipped = ImportCombinedText(*name, [this](const QString &row) { TeamRows->addRow(row); });
    if (!skipped.isEmpty()) {
        dialogs().showMessage(
            QStringLiteral("These teams were not imported, because their names would lead outside the program's folder: ")
            + skipped.join(QLatin1String(", ")));
    }
}

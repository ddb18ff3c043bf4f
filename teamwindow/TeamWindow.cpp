/*
 * Builds a window that holds team panels side by side above a list of their names, and handles
 * dropping, saving and closing. Panels and list rows are added and removed together, so the same
 * index means the same team in both. A panel is created empty by appendPanel and filled by
 * build(), which has to run before the window is sized, because the sizes come from the first
 * panel. Failures travel as exceptions out of the methods and are caught by guarded at the points
 * where Qt calls in, such as a drop or a close.
 */
#include "teamwindow/TeamWindow.h"

#include "platform/Failure.h"
#include "platform/FileServices.h"
#include "records/TeamList.h"
#include "records/TeamStore.h"
#include "team/TeamPanel.h"
#include "widgets/Dialogs.h"
#include "widgets/Guard.h"
#include "widgets/ListBoxes.h"
#include "widgets/TeamDrag.h"

#include <QCloseEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>

#include <algorithm>
#include <cmath>

namespace {

// In pixels. Four rows of 13 take 52 of the list's 57; further names are reached by scrolling.
constexpr int listHeight = 57;
constexpr int rowHeight = 13;
constexpr int gapAboveList = 10;

} // namespace

// The constructor leaves the panel unbuilt, so a failure to read or build it surfaces in
// bringToFront. The window was never closed then, so WA_DeleteOnClose does not apply and it has to
// be deleted here.
TeamWindow *TeamWindow::create(TeamStore &store, const QString &teamName)
{
    auto *window = new TeamWindow(store, teamName);
    try {
        window->bringToFront();
    } catch (...) {
        delete window;
        throw;
    }
    return window;
}

// m_client is declared before m_teamNames in the class and so is initialised first; the list takes
// it as its parent.
TeamWindow::TeamWindow(TeamStore &store, const QString &teamName)
    : m_store(store)
    , m_entryName(teamName)
    , m_client(new QWidget(this))
    , m_teamNames(new QListWidget(m_client))
{
    // An accepted close destroys the window, so a pointer to it must be dropped when closed()
    // arrives.
    setAttribute(Qt::WA_DeleteOnClose);
    setCentralWidget(m_client);
    resize(329, 329);
    move(designPosition);

    QMenu *fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    QList<QAction *> commands;
    for (const TeamWindowCommand &command : fileCommands()) {
        QAction *action = fileMenu->addAction(command.caption);
        action->setObjectName(command.objectName);
        action->setShortcut(command.key);
        commands.append(action);
    }
    // The positions follow the order of fileCommands: 0 is Save, 1 is Exit. Exit needs no guarded
    // slot, because closeEvent guards the saving itself.
    connect(commands.at(0), &QAction::triggered, this, guardedSlot(this, &TeamWindow::save));
    connect(commands.at(1), &QAction::triggered, this, &QWidget::close);

    m_teamNames->setObjectName(QStringLiteral("teamNames"));
    m_teamNames->setFrameShape(QFrame::NoFrame);
    m_teamNames->setBackgroundRole(QPalette::Button);
    m_teamNames->viewport()->setBackgroundRole(QPalette::Button);
    m_teamNames->setSelectionMode(QAbstractItemView::ExtendedSelection);
    setFixedRowHeight(m_teamNames, rowHeight);
    selectCurrentOnNavigation(m_teamNames);
    m_teamNames->viewport()->setAcceptDrops(true);
    // Drag events go to a list's viewport, not to the list, so both the acceptance and the filter
    // are set there.
    m_teamNames->viewport()->installEventFilter(this);
    m_teamNames->setGeometry(0, m_client->height() - listHeight, m_client->width(), listHeight);
    m_client->installEventFilter(this);

    appendPanel(teamName);
    updateCaption();
}

QList<TeamWindowCommand> TeamWindow::fileCommands()
{
    return {{QStringLiteral("save"), QStringLiteral("&Save"), Qt::Key_F2},
            {QStringLiteral("exit"), QStringLiteral("E&xit"), Qt::Key_F5}};
}

// Emitted while the window is still whole, so whoever lists it can let go.
TeamWindow::~TeamWindow() { emit closed(); }

// The panel goes right of the others: after two panels of 300 pixels it starts at 600. It is not
// built yet. It needs its own show(), since Qt does not show a child added to a parent that is
// already visible.
TeamPanel *TeamWindow::appendPanel(const QString &teamName)
{
    int left = 0;
    for (const TeamPanel *panel : std::as_const(m_panels))
        left += panel->width();
    auto *panel = new TeamPanel(m_store, teamName, m_client);
    panel->move(left, 0);
    panel->show();
    m_panels.append(panel);
    m_teamNames->addItem(teamName);
    return panel;
}

// The panel must be one of m_panels. Panels to its right are not moved up, which suits addTeam, as
// it takes off the one it has just put last.
void TeamWindow::removePanel(TeamPanel *panel)
{
    const qsizetype k = m_panels.indexOf(panel);
    m_panels.removeAt(k);
    // takeItem hands the row over to the caller, who has to delete it.
    delete m_teamNames->takeItem(int(k));
    delete panel;
}

void TeamWindow::updateCaption()
{
    setWindowTitle(QStringLiteral("Viewing: ") + (m_panels.size() > 1 ? QStringLiteral("Alliance") : m_entryName));
}

void TeamWindow::bringToFront()
{
    // Clears the minimised flag alone, so a maximised window stays maximised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    for (TeamPanel *panel : std::as_const(m_panels))
        panel->build();
    // Read after the builds, since a panel's size is used here. A panel 400 high gives 400 + 10 +
    // 57 = 467 pixels.
    setClientSize(clientWidth(m_panels.size()), m_panels.constFirst()->height() + gapAboveList + listHeight);
    show();
    raise();
    activateWindow();
}

// The menu bar lies inside the window's own height. Its size hint is used because its real height
// is not settled until the window has been laid out.
void TeamWindow::setClientSize(int width, int height) { resize(width, height + menuBar()->sizeHint().height()); }

// All panels come from one layout, so the first one's width is every panel's.
int TeamWindow::clientWidth(qsizetype panels) const { return int(panels) * m_panels.constFirst()->width(); }

void TeamWindow::addTeam(const QString &teamName)
{
    // A name the list holds may not be one the folder can hold a file for.
    if (!ProgramFolder::isBareName(teamName))
        throw Failure(ProgramFolder::refusalMessage(teamName));
    // A second panel of the team would save over the first one's changes.
    if (std::any_of(m_panels.cbegin(), m_panels.cend(),
                    [&](const TeamPanel *panel) { return m_store.isOneTeam(panel->teamName(), teamName); }))
        throw Failure(QStringLiteral("%1 is already in this window.").arg(teamName));
    // In the screen's pixels, which a scaled screen multiplies; refused before anything is read.
    const auto width = qint64(std::ceil(clientWidth(m_panels.size() + 1) * devicePixelRatioF()));
    // With panels 700 wide on a screen scaled by 1.5, 31 of them make 32550 and pass, while 32
    // make 33600 and are refused. Exactly 32767 still passes.
    if (width > widestWindow)
        throw Failure(QStringLiteral("%1 was not added: the window would be %2 pixels wide, and a window can be at "
                                     "most %3 pixels wide")
                          .arg(teamName)
                          .arg(width)
                          .arg(widestWindow));
    // Appended before it is built, so that pictureBytes counts it. From here on a failure has to
    // take the panel and its row off again.
    TeamPanel *panel = appendPanel(teamName);
    try {
        panel->build();
        // What the built panels hold: each picture at its frame's size in the screen's pixels.
        if (pictureBytes() > pictureBudget)
            throw Failure(QStringLiteral("%1 was not added: the window's pictures would take %2 MiB, and a window's "
                                         "pictures can take at most %3 MiB")
                              .arg(teamName)
                              .arg(FileServices::mebibytesOf(pictureBytes()))
                              .arg(pictureBudget / FileServices::mebibyte));
    } catch (...) {
        removePanel(panel);
        throw;
    }
    updateCaption();
    bringToFront();
}

void TeamWindow::followRename(const QString &oldName, const QString &newName)
{
    for (qsizetype k = 0; k < m_panels.size(); ++k) {
        if (m_panels.at(k)->teamName() != oldName)
            continue;
        m_panels.at(k)->setTeamName(newName);
        m_teamNames->item(int(k))->setText(newName);
        // The window goes by its first panel's team, so a rename of another one leaves the entry
        // name alone.
        if (k == 0)
            m_entryName = newName;
    }
    updateCaption();
}

// The first team refused ends the loop by its exception. Of a, b and c with b already shown, a is
// added and c is not tried.
void TeamWindow::drop(const QDropEvent &drop)
{
    for (const QString &teamName : droppedTeams(drop))
        addTeam(teamName);
}

// A single panel is saved whether or not its row is selected. In an alliance the selected row
// numbers pick the panels.
void TeamWindow::save()
{
    if (m_panels.size() == 1) {
        m_panels.constFirst()->save();
        return;
    }
    // Silence would look like a save: a drop leaves nothing selected.
    if (m_teamNames->selectedItems().isEmpty()) {
        dialogs().showMessage(QStringLiteral("Select the teams to save in the list below the panels."));
        return;
    }
    for (int k = 0; k < m_teamNames->count(); ++k) {
        if (m_teamNames->item(k)->isSelected())
            m_panels.at(k)->save();
    }
}

bool TeamWindow::hasUnsavedChanges(const QString &teamName) const
{
    return std::any_of(m_panels.cbegin(), m_panels.cend(), [&](const TeamPanel *panel) {
        return panel->isModified() && m_store.isOneTeam(panel->teamName(), teamName);
    });
}

bool TeamWindow::isModified() const
{
    return std::any_of(m_panels.cbegin(), m_panels.cend(), [](const TeamPanel *panel) { return panel->isModified(); });
}

// True means the window may close: nothing was changed, the user chose No, or each changed panel
// reported its save as done.
bool TeamWindow::maybeSave()
{
    QStringList changed;
    for (const TeamPanel *panel : std::as_const(m_panels)) {
        if (panel->isModified())
            changed.append(ProgramFolder::teamFileName(panel->teamName()));
    }
    if (changed.isEmpty())
        return true;
    switch (dialogs().ask(QStringLiteral("Save the changes to %1?").arg(changed.join(QLatin1String(", "))), true,
                          Answer::Yes)) {
    case Answer::Cancel:
        return false;
    case Answer::No:
        return true;
    case Answer::Yes:
        break;
    }
    // Each panel asks for its own file; one kept as it is keeps the window open with its changes.
    bool saved = true;
    // save() stands before && saved, so a panel that is not saved does not keep the later ones
    // from being asked. An exception does end the loop.
    for (TeamPanel *panel : std::as_const(m_panels)) {
        if (panel->isModified())
            saved = panel->save() && saved;
    }
    return saved;
}

qint64 TeamWindow::pictureBytes() const
{
    qint64 bytes = 0;
    for (const TeamPanel *panel : m_panels)
        bytes += panel->pictureBytes();
    return bytes;
}

void TeamWindow::closeEvent(QCloseEvent *event)
{
    // A save that fails keeps the window open, so nothing typed is lost.
    bool mayClose = false;
    // mayClose stays false when maybeSave throws.
    guarded([&] { mayClose = maybeSave(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    event->accept();
    // Deletion follows only later, so listeners are told now. The destructor emits the signal
    // again, and a listener must bear hearing it twice.
    emit closed();
}

// Returning true keeps the list from handling the drag itself; the resize returns false, so the
// client area still gets it.
bool TeamWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client && event->type() == QEvent::Resize) {
        m_teamNames->setGeometry(0, m_client->height() - listHeight, m_client->width(), listHeight);
        return false;
    }
    if (watched != m_teamNames->viewport())
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (carriesTeams(*drag)) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto *dropped = static_cast<QDropEvent *>(event);
        if (carriesTeams(*dropped)) {
            // Reported as a copy, so the drag's source has no reason to take its rows off.
            dropped->setDropAction(Qt::CopyAction);
            dropped->accept();
            // addTeam throws to refuse a team, and Qt does not support exceptions leaving an event
            // handler.
            guarded([&] { drop(*dropped); });
        }
        return true;
    }
    default:
        return false;
    }
}

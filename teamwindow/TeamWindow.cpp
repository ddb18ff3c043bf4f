#include "teamwindow/TeamWindow.h"

#include "platform/Dialogs.h"
#include "platform/Failure.h"
#include "platform/Guard.h"
#include "platform/ListBoxes.h"
#include "records/TeamList.h"
#include "team/TeamPanel.h"

#include <QCloseEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>

namespace {

constexpr int listHeight = 57;
constexpr int rowHeight = 13;
constexpr int gapAboveList = 10;

} // namespace

TeamWindow *TeamWindow::create(const ProgramFolder &folder, const QString &teamName)
{
    auto *window = new TeamWindow(folder, teamName);
    try {
        window->bringToFront();
    } catch (...) {
        delete window;
        throw;
    }
    return window;
}

TeamWindow::TeamWindow(const ProgramFolder &folder, const QString &teamName)
    : m_folder(folder)
    , m_entryName(teamName)
    , m_client(new QWidget(this))
    , m_teamNames(new QListWidget(m_client))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setCentralWidget(m_client);
    resize(329, 329);
    move(437, 115);

    QMenu *fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    m_saveAction = fileMenu->addAction(QStringLiteral("&Save"));
    m_saveAction->setObjectName(QStringLiteral("save"));
    m_saveAction->setShortcut(Qt::Key_F2);
    m_exitAction = fileMenu->addAction(QStringLiteral("E&xit"));
    m_exitAction->setObjectName(QStringLiteral("exit"));
    m_exitAction->setShortcut(Qt::Key_F5);
    connect(m_saveAction, &QAction::triggered, this, guardedSlot(this, &TeamWindow::save));
    connect(m_exitAction, &QAction::triggered, this, &QWidget::close);

    m_teamNames->setObjectName(QStringLiteral("teamNames"));
    m_teamNames->setFrameShape(QFrame::NoFrame);
    m_teamNames->setBackgroundRole(QPalette::Button);
    m_teamNames->viewport()->setBackgroundRole(QPalette::Button);
    m_teamNames->setSelectionMode(QAbstractItemView::ExtendedSelection);
    setFixedRowHeight(m_teamNames, rowHeight);
    selectCurrentOnNavigation(m_teamNames);
    m_teamNames->viewport()->setAcceptDrops(true);
    m_teamNames->viewport()->installEventFilter(this);
    m_teamNames->setGeometry(0, m_client->height() - listHeight, m_client->width(), listHeight);
    m_client->installEventFilter(this);

    appendPanel(teamName);
    updateCaption();
}

// Emitted while the window is still whole, so whoever lists it can let go.
TeamWindow::~TeamWindow() { emit closed(); }

TeamPanel *TeamWindow::appendPanel(const QString &teamName)
{
    int left = 0;
    for (const TeamPanel *panel : std::as_const(m_panels))
        left += panel->width();
    auto *panel = new TeamPanel(m_folder, teamName, m_client);
    panel->move(left, 0);
    panel->show();
    m_panels.append(panel);
    m_teamNames->addItem(teamName);
    connect(panel, &TeamPanel::saved, this, [this, panel] { emit teamSaved(panel->teamName()); });
    return panel;
}

void TeamWindow::removePanel(TeamPanel *panel)
{
    const qsizetype k = m_panels.indexOf(panel);
    m_panels.removeAt(k);
    delete m_teamNames->takeItem(int(k));
    delete panel;
}

void TeamWindow::updateCaption()
{
    setWindowTitle(QStringLiteral("Viewing: ") + (m_panels.size() > 1 ? QStringLiteral("Alliance") : m_entryName));
}

void TeamWindow::bringToFront()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    for (TeamPanel *panel : std::as_const(m_panels))
        panel->build();
    const TeamPanel *first = m_panels.constFirst();
    setClientSize(int(m_panels.size()) * first->width(), first->height() + gapAboveList + listHeight);
    show();
    raise();
    activateWindow();
}

void TeamWindow::setClientSize(int width, int height) { resize(width, height + menuBar()->sizeHint().height()); }

void TeamWindow::addTeam(const QString &teamName)
{
    // A name the list holds may not be one the folder can hold a file for.
    if (!ProgramFolder::isBareName(teamName))
        throw Failure(ProgramFolder::refusalMessage(teamName));
    TeamPanel *panel = appendPanel(teamName);
    try {
        panel->build();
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
        if (k == 0)
            m_entryName = newName;
    }
    updateCaption();
}

bool TeamWindow::acceptsDrag(const QDropEvent &drag)
{
    // Qt names the source only of a drag started in this program.
    return drag.source() != nullptr && drag.mimeData()->hasFormat(teamNamesMimeType);
}

void TeamWindow::drop(const QDropEvent &drop)
{
    const QByteArray names = drop.mimeData()->data(teamNamesMimeType);
    for (const QString &teamName : teamNamesFromMime(names))
        addTeam(teamName);
}

void TeamWindow::save()
{
    if (m_panels.size() == 1) {
        m_panels.constFirst()->save();
        return;
    }
    for (int k = 0; k < m_teamNames->count(); ++k) {
        if (m_teamNames->item(k)->isSelected())
            m_panels.at(k)->save();
    }
}

bool TeamWindow::isModified() const
{
    return std::any_of(m_panels.cbegin(), m_panels.cend(), [](const TeamPanel *panel) { return panel->isModified(); });
}

bool TeamWindow::maybeSave()
{
    QStringList changed;
    for (const TeamPanel *panel : std::as_const(m_panels)) {
        if (panel->isModified())
            changed.append(ProgramFolder::teamFileName(panel->teamName()));
    }
    if (changed.isEmpty())
        return true;
    changed.removeDuplicates();
    switch (dialogs().ask(QStringLiteral("Save the changes to %1?").arg(changed.join(QLatin1String(", "))), true,
                          Answer::Yes)) {
    case Answer::Cancel:
        return false;
    case Answer::No:
        return true;
    case Answer::Yes:
        break;
    }
    for (TeamPanel *panel : std::as_const(m_panels)) {
        if (panel->isModified())
            panel->save();
    }
    return true;
}

void TeamWindow::closeEvent(QCloseEvent *event)
{
    // A save that fails keeps the window open, so nothing typed is lost.
    bool mayClose = false;
    guarded([&] { mayClose = maybeSave(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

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
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (acceptsDrag(*drag)) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto *dropped = static_cast<QDropEvent *>(event);
        if (acceptsDrag(*dropped)) {
            dropped->setDropAction(Qt::CopyAction);
            dropped->accept();
            guarded([&] { drop(*dropped); });
        }
        return true;
    }
    default:
        return false;
    }
}

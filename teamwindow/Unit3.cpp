/*
 * Shows a team data file's panel, or several side by side as an alliance, and keeps an entry for
 * itself in the menu it is given. create() makes the window, and FormShow() builds the panels and
 * sizes the window round them; a row dropped on the list comes through eventFilter() to
 * FormDragDrop(), which adds a team and runs FormShow() again. Panels, TeamRecords and the rows of
 * ListBox1 run in step, so index k means the same team in each. FormShow(), Save1Click() and
 * maybeSave() set the current directory to the program's folder before they work on the records.
 */
#include "Unit3.h"

#include "Dialogs.h"
#include "FileServices.h"
#include "Guard.h"
#include "ListBoxes.h"
#include "Names.h"
#include "TeamUnit.h"

#include <QCloseEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

namespace {

constexpr int listHeight = 57;
constexpr int rowHeight = 13;
constexpr int gapAboveList = 10;

} // namespace

TTeamForm *TTeamForm::create(const QString &programFolder, const QString &fileName, QMenu *windowMenu)
{
    auto *form = new TTeamForm(programFolder, fileName, windowMenu);
    try {
        form->FormShow();
    } catch (...) {
        // The destructor runs removeWindowEntry(), which takes out the entry the constructor put
        // in the menu.
        delete form;
        throw;
    }
    return form;
}

TTeamForm::TTeamForm(const QString &programFolder, const QString &fileName, QMenu *windowMenu)
    : WindowMenu(windowMenu)
    , m_programFolder(programFolder)
    , m_client(new QWidget(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setCentralWidget(m_client);
    resize(329, 329);
    move(437, 115);

    file1 = menuBar()->addMenu(QStringLiteral("&File"));
    Save1 = file1->addAction(QStringLiteral("&Save"));
    Save1->setShortcut(Qt::Key_F2);
    Exit1 = file1->addAction(QStringLiteral("E&xit"));
    Exit1->setShortcut(Qt::Key_F5);
    connect(Save1, &QAction::triggered, this, guardedSlot(this, &TTeamForm::Save1Click));
    connect(Exit1, &QAction::triggered, this, guardedSlot(this, &TTeamForm::Exit1Click));

    ListBox1 = new QListWidget(m_client);
    ListBox1->setFrameShape(QFrame::NoFrame);
    ListBox1->setBackgroundRole(QPalette::Button);
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    setFixedRowHeight(ListBox1, rowHeight);
    ListBox1->viewport()->setAcceptDrops(true);
    ListBox1->viewport()->installEventFilter(this);
    ListBox1->setGeometry(0, m_client->height() - listHeight, m_client->width(), listHeight);
    m_client->installEventFilter(this);

    const QString name = TeamNameOf(fileName);
    WindowEntry = new QAction(name, this);
    WindowEntry->setData(TeamWindowGroup);
    // Choosing the entry restores and raises the window, since FormShow() does more than the first
    // showing.
    connect(WindowEntry, &QAction::triggered, this, guardedSlot(this, &TTeamForm::FormShow));

    setWindowTitle(QStringLiteral("Viewing: ") + name);
    addTeam(fileName, name);
    // Comes last, so an exception from addTeam() leaves the menu untouched.
    WindowMenu->addAction(WindowEntry);
}

// Covers a window deleted without closing. After a close the entry is out already, and removing it
// again does nothing.
TTeamForm::~TTeamForm() { removeWindowEntry(); }

void TTeamForm::addTeam(const QString &fileName, const QString &row)
{
    int left = 0;
    for (QGroupBox *panel : Panels)
        left += panel->width();
    auto *panel = new QGroupBox(m_client);
    // Placed right of the panels there, but still empty: FormShow() has the record fill it.
    panel->move(left, 0);
    panel->show();
    Panels.append(panel);
    ListBox1->addItem(row);
    TeamRecords.append(std::make_shared<tTeam>(fileName));
}

void TTeamForm::FormShow()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    // Comes before the panels are built, because a dropped team's file name, such as alpha.rob,
    // carries no folder.
    FileServices::setCurrentDir(m_programFolder);
    for (qsizetype k = 0; k < TeamRecords.size(); ++k)
        TeamRecords[k]->BuildPanel(Panels[k]);
    // The first panel's size stands for all of them: two panels of 300 by 200 need a client area
    // of 600 by 267, as 200 + 10 + 57 = 267.
    setClientSize(int(TeamRecords.size()) * Panels[0]->width(), Panels[0]->height() + gapAboveList + listHeight);
    show();
    raise();
    activateWindow();
}

void TTeamForm::setClientSize(int width, int height)
{
    resize(width, height + menuBar()->sizeHint().height());
}

bool TTeamForm::ListBox1DragOver(const QObject *source) const
{
    // A drag from another program has a null source, and the cast gives null for that too, so it
    // is refused.
    return qobject_cast<const QListView *>(source) != nullptr;
}

void TTeamForm::FormDragDrop(const QAbstractItemView *source)
{
    // One row is added per drop, and -1 means there is none to add.
    const int i = lastSelectedRow(source);
    if (i == -1)
        return;
    setWindowTitle(QStringLiteral("Viewing: Alliance"));
    const QString name = source->model()->index(i, 0).data().toString();
    // The row's text is the file name without its extension: alpha gives alpha.rob.
    addTeam(name + QStringLiteral(".rob"), name);
    FormShow();
}

void TTeamForm::Save1Click()
{
    FileServices::setCurrentDir(m_programFolder);
    // A lone team is saved without looking at the selection; in an alliance the selected rows
    // decide.
    if (TeamRecords.size() == 1) {
        TeamRecords[0]->Save();
        return;
    }
    for (int k = 0; k < ListBox1->count(); ++k) {
        if (ListBox1->item(k)->isSelected())
            TeamRecords[k]->Save();
    }
}

void TTeamForm::Exit1Click() { close(); }

bool TTeamForm::isModified() const
{
    for (const auto &record : TeamRecords) {
        if (record->isModified())
            return true;
    }
    return false;
}

bool TTeamForm::maybeSave()
{
    QStringList changed;
    for (const auto &record : TeamRecords) {
        if (record->isModified())
            changed.append(record->FileName);
    }
    if (changed.isEmpty())
        return true;
    // A team dropped twice can be changed in both records, but its file is named once.
    changed.removeDuplicates();
    switch (dialogs().ask(QStringLiteral("Save the changes to %1?").arg(changed.join(QLatin1String(", "))), true)) {
    case Answer::Cancel:
        return false;
    case Answer::No:
        return true;
    case Answer::Yes:
        break;
    }
    FileServices::setCurrentDir(m_programFolder);
    // No result of Save() is looked at, so only an exception keeps this from ending in true;
    // closeEvent() catches it and the window stays.
    for (const auto &record : TeamRecords) {
        if (record->isModified())
            record->Save();
    }
    return true;
}

void TTeamForm::closeEvent(QCloseEvent *event)
{
    // A save that fails keeps the window open, so nothing typed is lost.
    bool mayClose = false;
    guarded([&] { mayClose = maybeSave(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    // Qt deletes a closed window later, from the event loop, so the entry goes now or the menu
    // would offer a closed window until then.
    removeWindowEntry();
    event->accept();
}

void TTeamForm::removeWindowEntry()
{
    // WindowMenu is a QPointer and turns null if the menu is destroyed before the window.
    if (WindowEntry && WindowMenu)
        WindowMenu->removeAction(WindowEntry);
}

bool TTeamForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client && event->type() == QEvent::Resize) {
        ListBox1->setGeometry(0, m_client->height() - listHeight, m_client->width(), listHeight);
        // False lets the client area go on handling its resize.
        return false;
    }
    if (watched != ListBox1->viewport())
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (ListBox1DragOver(drag->source())) {
            // A copy leaves the row in the source list, which a move could take out.
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (const auto *source = qobject_cast<const QAbstractItemView *>(drop->source())) {
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            // An exception must not pass through Qt's event handling, so a team that cannot be
            // built is reported from here.
            guarded([&] { FormDragDrop(source); });
        }
        return true;
    }
    default:
        return false;
    }
}

/*
 * Opens the team table or pick list by triggering the main window's action, then finds the window
 * by type among the application's top-level widgets and activates it. The lookups for a window
 * shown now use the same search but trigger and activate nothing, so they may return null where
 * opening ends in qFatal.
 */
#include "tests/support/PickDayWindows.h"

#include "picklist/PickListWindow.h"
#include "teamtable/TeamTableWindow.h"
#include "tests/support/Program.h"

#include <QApplication>
#include <QTest>

namespace {

template <typename Window>
Window *shown()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // A closed window that still exists stays among the top-level widgets, so a hidden one has
        // to be passed over.
        if (auto *window = qobject_cast<Window *>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

template <typename Window>
Window &opened(Program &program, const char *command)
{
    program.trigger(QString::fromLatin1(command));
    Window *window = shown<Window>();
    if (!window)
        qFatal("%s showed no window", command);
    activate(*window);
    return *window;
}

} // namespace

void activate(QWidget &window)
{
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        qFatal("the window %s is not active", qPrintable(window.windowTitle()));
}

TeamTableWindow &openTeamTable(Program &program) { return opened<TeamTableWindow>(program, "showTeamTable"); }

PickListWindow &openPickList(Program &program) { return opened<PickListWindow>(program, "showPickList"); }

TeamTableWindow *shownTeamTable() { return shown<TeamTableWindow>(); }

PickListWindow *shownPickList() { return shown<PickListWindow>(); }

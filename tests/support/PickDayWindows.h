#pragma once

class PickListWindow;
class Program;
class QWidget;
class TeamTableWindow;

// Makes the window the active one and waits for it, so its keys work.
void activate(QWidget &window);

// Opened as Ctrl+T and Ctrl+L do, and active.
TeamTableWindow &openTeamTable(Program &program);
PickListWindow &openPickList(Program &program);
// The window shown now, or none.
TeamTableWindow *shownTeamTable();
PickListWindow *shownPickList();

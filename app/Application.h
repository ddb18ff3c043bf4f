#pragma once

#include <QIcon>

// Sets up the running application as the program's entry does: its name,
// icon and font, and no end when the last window closes (the main window's
// close ends the program).
void setUpApplication();

// The program's picture, also its window icon.
QIcon programIcon();

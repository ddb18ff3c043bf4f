#pragma once

#include "tests/support/TestFolder.h"
#include "tests/support/Testing.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

class QWidget;
class TeamPanel;

// Every control of a built panel in layout order, one line each:
// "checkbox Caption [x] bold", "image [picture]" or "image [ ]", "memo -a|-b", "edit text".
QStringList describe(const TeamPanel &team);

// A real mouse click near the control's left edge, where a check box has its
// indicator; shows the control's window first.
void click(QWidget *control, Qt::MouseButton button);
// The second click of a quick pair, as Qt delivers it: its press comes as a
// double click, then the release.
void secondClickOfPair(QWidget *control, Qt::MouseButton button);

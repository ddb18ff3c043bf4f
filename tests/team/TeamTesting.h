#pragma once

#include "Testing.h"

#include <QByteArray>
#include <Qt>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
class TeamPanel;

// Layout file bytes from short control descriptions, placed one below the
// other: "checkbox:Caption", "image", "memo", "edit:Initial text"; anything
// else is written as a kind line of its own.
QByteArray layoutOf(const QStringList &controls, const QByteArray &size = "300 200");

// Every slot of a built panel in one line each:
// "checkbox Caption [x] bold", "image picture.bmp", "memo -a|-b", "edit text", "-".
QStringList describe(const TeamPanel &team);

// A real mouse click near the control's left edge, where a check box has its
// indicator; shows the control's window first.
void click(QWidget *control, Qt::MouseButton button);

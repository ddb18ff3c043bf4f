#pragma once

#include "Failure.h"

#include <QByteArray>
#include <Qt>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class ImageControl;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class tTeam;

// The message of the failure the action raises, or "<no failure>".
QString failureOf(const std::function<void()> &action);

// Layout file bytes from short control descriptions, placed one below the
// other: "checkbox:Caption", "image", "memo", "edit:Initial text"; anything
// else is written as a kind line of its own.
QByteArray layoutOf(const QStringList &controls, const QByteArray &size = "300 200");

// Every slot of a built panel in one line each:
// "checkbox Caption [x] bold", "image picture.bmp", "memo -a|-b", "edit text", "-".
QStringList describe(const tTeam &team);

// The controls of a built panel: check box n, edit n, the memo and the image.
QCheckBox *checkBoxOf(const tTeam &team, int n);
QLineEdit *editOf(const tTeam &team, int n);
QPlainTextEdit *memoOf(const tTeam &team);
ImageControl *imageOf(const tTeam &team);

// A real mouse click near the control's left edge, where a check box has its
// indicator; shows the control's window first.
void click(QWidget *control, Qt::MouseButton button);

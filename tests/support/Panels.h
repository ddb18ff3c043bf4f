#pragma once

#include <QList>

class ImageControl;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class TeamPanel;

// The controls of a built panel, found as a user finds them: by their kind
// and place, through the object names the panel gives them. Null where the
// layout has none.
QCheckBox *checkBoxOf(const QWidget &panel, int n);
QLineEdit *editOf(const QWidget &panel, int n);
// The last memo and the last image: the ones the notes and the picture go to.
QPlainTextEdit *memoOf(const QWidget &panel);
ImageControl *imageOf(const QWidget &panel);
// Every control of the panel, in the order the layout lists them.
QList<QWidget *> controlsOf(const QWidget &panel);
// True once the panel has controls: it is built when first shown.
bool hasControls(const QWidget &panel);

// The panels of a team window, in the order they were added.
QList<TeamPanel *> panelsOf(const QWidget &window);

#pragma once

#include "widgets/Guard.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

// A command in a window's menu, run as a guarded command. Its key works while
// the window is active only, so Ctrl+Z in a text field of another window
// still undoes the typing there.
template <typename Window>
QAction *addWindowCommand(Window *window, QMenu *menu, const QString &objectName, const QString &caption,
                          const QKeySequence &shortcut, void (Window::*command)())
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(objectName);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, window, guardedSlot(window, command));
    return action;
}

// Restores the window if minimised, shows it and brings it to the front.
inline void bringWindowToFront(QWidget &window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

#pragma once

#include <functional>

class QWidget;

// Places a window by its outer frame, as move() and frameGeometry() count:
// place runs now and, since on X11 a window manager frames a window only after
// it shows and Qt learns the frame only then, once more when the frame first
// becomes known. Without a window manager there is no frame, and once is all.
void placeByFrame(QWidget *window, const std::function<void()> &place);

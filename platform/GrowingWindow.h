#pragma once

class QRect;
class QSize;
class QWidget;

// Resizes a top-level window. Qt repaints a window whole when its size
// changes; only on Windows does it keep what the window already showed. When
// the window only grows wider, this keeps the pixels of kept (a rectangle of
// area, in area's coordinates) and paints only the rest, so growing costs what
// it uncovers, not what the window already holds. Where the pixels cannot be
// kept (hidden, minimised, not an image in memory), it simply resizes.
void growWindow(QWidget *window, const QSize &size, QWidget *area, const QRect &kept);

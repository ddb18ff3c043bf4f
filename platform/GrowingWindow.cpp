#include "GrowingWindow.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QLayout>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace {

// A copy of pixels the window already shows, laid opaque over the widgets
// that drew them, so the repaint after growing passes them by.
class PixelCover : public QWidget
{
public:
    PixelCover(QImage pixels, const QRect &geometry, QWidget *parent)
        : QWidget(parent)
        , m_pixels(std::move(pixels))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(geometry);
    }

    // Goes without having what lies below painted again: the window holds
    // exactly those pixels already. A child deleted or hidden the usual way
    // has its parent repaint the place it covered.
    void leave()
    {
        setUpdatesEnabled(false);
        hide();
        setParent(nullptr);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawImage(0, 0, m_pixels); }

private:
    QImage m_pixels;
};

// The window's pixels as last painted, where its backing store is an image
// of the window's present size in whole device pixels.
const QImage *shownPixels(QWidget *window)
{
    QBackingStore *store = window->backingStore();
    QPaintDevice *device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    const auto *image = static_cast<const QImage *>(device);
    const qreal ratio = image->devicePixelRatio();
    if (ratio != std::round(ratio) || image->size() != window->size() * ratio)
        return nullptr;
    return image;
}

// Paints what widgets have asked to have painted, and nothing else.
void paintPending(QWidget *window)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
}

bool canKeepPixels(QWidget *window, const QSize &size)
{
    const bool onlyWider = size.height() == window->height() && size.width() > window->width();
    return onlyWider && window->isVisible() && !window->isMinimized() && window->updatesEnabled()
           && window->windowHandle() && window->windowHandle()->isExposed();
}

// Grows the window as growWindow says, or returns false without resizing it.
bool growKeepingPixels(QWidget *window, const QSize &size, QWidget *area, const QRect &kept)
{
    if (!canKeepPixels(window, size))
        return false;
    // Pending layouts and paints first: the pixels kept must be the ones due
    // now, and a layout settled later would repaint the area whole.
    if (QLayout *layout = window->layout())
        layout->activate();
    paintPending(window);
    const QImage *shown = shownPixels(window);
    if (!shown)
        return false;
    const int ratio = qRound(shown->devicePixelRatio());
    const QRect inWindow(area->mapTo(window, kept.topLeft()), kept.size());
    // A copy: the backing store may free or reuse its memory when it grows.
    QImage pixels = shown->copy(QRect(inWindow.topLeft() * ratio, inWindow.size() * ratio));
    if (pixels.isNull())
        return false;
    pixels.setDevicePixelRatio(ratio);
    PixelCover cover(std::move(pixels), kept, area);
    cover.raise();
    cover.show();
    window->resize(size);
    // Widgets shown ask to be painted through posted events; taken now, they
    // are painted once, in this repaint.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    window->repaint();
    cover.leave();
    return true;
}

} // namespace

void growWindow(QWidget *window, const QSize &size, QWidget *area, const QRect &kept)
{
    if (!growKeepingPixels(window, size, area, kept))
        window->resize(size);
}

#include "widgets/WindowFrames.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

// Watches the platform window until its frame is known, then places it again and goes.
class FrameWatch : public QObject
{
public:
    FrameWatch(QWindow *window, std::function<void()> place)
        : QObject(window)
        , m_window(window)
        , m_place(std::move(place))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The window manager's frame shows first in the move and the exposure that framing brings.
        if ((event->type() == QEvent::Move || event->type() == QEvent::Expose) && !m_window->frameMargins().isNull()) {
            m_window->removeEventFilter(this);
            deleteLater();
            m_place();
        }
        return false;
    }

private:
    QWindow *m_window;
    std::function<void()> m_place;
};

} // namespace

void placeByFrame(QWidget *window, const std::function<void()> &place)
{
    // Before the platform window exists too, so that where the platform can, it shows by its frame from the start.
    place();
    window->winId();
    QWindow *handle = window->windowHandle();
    if (handle->frameMargins().isNull())
        new FrameWatch(handle, place);
    else
        place();
}

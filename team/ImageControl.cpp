#include "team/ImageControl.h"

#include "pictures/PictureCache.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Wide enough to see on a photo, narrow enough to hide little of it.
constexpr qreal focusFrameWidth = 2;

} // namespace

ImageControl::ImageControl(QWidget *parent)
    : QWidget(parent)
{
    // By Tab and by a click, so the keyboard alone can choose a picture.
    setFocusPolicy(Qt::StrongFocus);
}

void ImageControl::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void ImageControl::showFitted(const QImage &fitted)
{
    // In the screen's pixels; painting on it and showing it both work in the control's own units.
    const qreal ratio = devicePixelRatioF();
    QImage shown((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
    shown.setDevicePixelRatio(ratio);
    shown.fill(panelGrey);
    if (!fitted.isNull() && !shown.isNull()) {
        QImage picture = fitted;
        picture.setDevicePixelRatio(ratio);
        QPainter(&shown).drawImage(QPoint(0, 0), picture);
    }
    setPicture(shown);
}

void ImageControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_picture.isNull())
        painter.drawImage(QPoint(0, 0), m_picture);
    // Inside the control, over the picture, so the layout around it needs no room for it.
    if (hasFocus()) {
        const qreal half = focusFrameWidth / 2;
        painter.setPen(
            QPen(palette().color(QPalette::Highlight), focusFrameWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
    }
}

void ImageControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
    QWidget::mousePressEvent(event);
}

void ImageControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const bool click = m_leftPressed && rect().contains(event->position().toPoint());
        m_leftPressed = false;
        if (click)
            emit clicked();
    }
    QWidget::mouseReleaseEvent(event);
}

void ImageControl::keyPressEvent(QKeyEvent *event)
{
    const bool opens = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!opens || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A held key opens the dialog once.
    if (!event->isAutoRepeat())
        emit clicked();
}

QImage fittedPictureFor(const ImageControl &image, const QString &fileName, PictureCache &cache)
{
    return cache.fitted(fileName, (QSizeF(image.size()) * image.devicePixelRatioF()).toSize());
}

void showPictureFile(ImageControl &image, const QString &fileName, PictureCache &cache)
{
    image.showFitted(fittedPictureFor(image, fileName, cache));
}

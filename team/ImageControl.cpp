#include "team/ImageControl.h"

#include "pictures/JpegDecoder.h"
#include "pictures/PictureCache.h"
#include "pictures/PictureLoader.h"
#include "platform/Failure.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Wide enough to see on a photo, narrow enough to hide little of it.
constexpr qreal focusFrameWidth = 2;

void showFittedJpeg(ImageControl &image, const QString &fileName, PictureCache &cache)
{
    // Decoded and drawn in the screen's pixels, so a scaled screen shows it sharp;
    // that bitmap is as large as a layout makes the image.
    const qreal ratio = image.devicePixelRatioF();
    const QSize devicePixels = (QSizeF(image.size()) * ratio).toSize();
    if (beyondAllocationLimit(devicePixels))
        throw Failure::imageTooLarge(image.size());
    QImage picture = cache.fitted(fileName, devicePixels);
    picture.setDevicePixelRatio(ratio);
    image.setStretch(false);
    QImage &canvas = image.canvas();
    if (!canvas.isNull()) {
        QPainter painter(&canvas);
        painter.fillRect(image.rect(), QColor(128, 128, 128));
        painter.drawImage(QPoint(0, 0), picture);
    }
    image.update();
}

} // namespace

ImageControl::ImageControl(QWidget *parent)
    : QWidget(parent)
{
    // By Tab and by a click, so the keyboard alone can choose a picture.
    setFocusPolicy(Qt::StrongFocus);
}

void ImageControl::setStretch(bool stretch)
{
    m_stretch = stretch;
    update();
}

void ImageControl::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

QImage &ImageControl::canvas()
{
    if (m_picture.isNull()) {
        // In the screen's pixels; painting on it and showing it both work in the control's own units.
        const qreal ratio = devicePixelRatioF();
        m_picture = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
        m_picture.setDevicePixelRatio(ratio);
        m_picture.fill(Qt::white);
    } else if (m_picture.format() == QImage::Format_Mono || m_picture.format() == QImage::Format_MonoLSB
               || m_picture.format() == QImage::Format_Indexed8) {
        m_picture = m_picture.convertToFormat(m_picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                          : QImage::Format_RGB32);
    }
    return m_picture;
}

void ImageControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_stretch && !m_picture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), m_picture);
    } else if (!m_picture.isNull()) {
        painter.drawImage(QPoint(0, 0), m_picture);
    }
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

void showPictureFile(ImageControl &image, const QString &fileName, PictureCache &cache)
{
    if (showsAsJpeg(fileName))
        showFittedJpeg(image, fileName, cache);
    else
        image.setPicture(loadPicture(fileName));
}

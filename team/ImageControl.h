#pragma once

#include "pictures/PictureCache.h"

#include <QImage>
#include <QWidget>

// The panel's picture control. It holds a picture (or none) and shows it at
// its natural size from the top-left corner, or scaled to fill the control
// when stretching is on. Drawing goes to canvas(): the held picture, or, when
// the control holds none, a new bitmap of the control's own size (in device
// pixels on a scaled screen). A picture carrying a device pixel ratio is shown
// at its size in the control's units. It takes the focus, shows a frame
// while it has it, and Space or Enter then acts as a click.
class ImageControl : public QWidget
{
    Q_OBJECT

public:
    explicit ImageControl(QWidget *parent = nullptr);

    bool stretch() const { return m_stretch; }
    void setStretch(bool stretch);

    bool hasPicture() const { return !m_picture.isNull(); }
    const QImage &picture() const { return m_picture; }
    void setPicture(const QImage &picture);

    // The drawing surface; call update() after drawing on it. A held picture
    // in a format that cannot be painted on (indexed colours) is converted
    // first. Null while the control has no size and holds no picture.
    QImage &canvas();

signals:
    // A left-button click (pressed and released inside the control), or
    // Space or Enter while it has the focus.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QImage m_picture;
    bool m_stretch = false;
    bool m_leftPressed = false;
};

// Shows a picture file in the image as the team panel does. A name whose
// upper-case form contains ".JPG" is decoded as JPEG and drawn fitted, with
// its proportions, from the top-left corner on grey, stretching switched off;
// any other name is loaded by its extension and shown with the image's
// stretch setting. Fitted JPEG pictures are taken from the cache when they
// are there. Fails with the platform's picture and file messages.
void showPictureFile(ImageControl &image, const QString &fileName, PictureCache &cache = sharedPictureCache());

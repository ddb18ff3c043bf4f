#pragma once

#include "pictures/PictureCache.h"

#include <QImage>
#include <QWidget>

// The panel's picture control. It holds a picture (or none) and shows it from
// its top-left corner; a picture carrying a device pixel ratio is shown at its
// size in the control's units. It takes the focus, shows a frame while it has
// it, and Space or Enter then acts as a click.
class ImageControl : public QWidget
{
    Q_OBJECT

public:
    explicit ImageControl(QWidget *parent = nullptr);

    bool hasPicture() const { return !m_picture.isNull(); }
    const QImage &picture() const { return m_picture; }
    void setPicture(const QImage &picture);
    // Holds a grey bitmap of the control's own size (in device pixels on a
    // scaled screen) with the fitted picture, if any, drawn at its top-left corner.
    void showFitted(const QImage &fitted);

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
    bool m_leftPressed = false;
};

// A picture file fitted into the image in the screen's pixels, so a scaled
// screen shows it sharp (see loadPanelPicture), taken from the cache when it
// is there. Fails with the platform's picture and file messages.
QImage fittedPictureFor(const ImageControl &image, const QString &fileName, PictureCache &cache = sharedPictureCache());

// Shows a picture file in the image as the team panel does: fitted with its
// proportions, from the top-left corner, on grey, whatever its format. Fails
// as fittedPictureFor() does, and the image then keeps what it showed.
void showPictureFile(ImageControl &image, const QString &fileName, PictureCache &cache = sharedPictureCache());

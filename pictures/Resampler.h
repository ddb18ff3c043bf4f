#pragma once

#include <QImage>
#include <QSize>

// picture (QImage::Format_RGB32) brought to target: reduced in one step with a
// Lanczos-3 filter, enlarged with Qt's bilinear scaling.
QImage resampled(const QImage &picture, QSize target);

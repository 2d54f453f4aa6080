// Pixel checks shared by the image tests.
#pragma once

#include <QImage>

// Pixels more than half opaque.
inline int opaquePixels(const QImage &image) {
    int count = 0;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) count += qAlpha(argb.pixel(x, y)) > 128;
    return count;
}

// Turns an SVG document into a pixel image, including the masks that QtSvg 6.4 ignores.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>

class SvgRasterizer {
public:
    // The document drawn into logicalSize at devicePixelRatio (the image carries that ratio), on a
    // transparent background. A null image when the document cannot be read.
    // Masked content is composited over the rest, so overlapping colours are not ordered; the
    // documents we draw are single-colour templates, where this makes no difference.
    static QImage render(const QByteArray &document, QSizeF logicalSize, qreal devicePixelRatio);
};

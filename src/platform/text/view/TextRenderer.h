// Draws the laid-out rows a rectangle meets: selection backgrounds, glyphs and the caret.
#pragma once

#include "platform/text/core/TextRange.h"

#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;
class TextLayoutManager;

namespace TextRenderer {

struct Options {
    TextRange selection;
    QColor selectionColor;
    QColor textColor;
    qsizetype caret = -1; // no caret when negative
    qsizetype caretLine = -1;
    QColor caretColor;
    qreal caretWidth = 1;
};

// rect is in container coordinates; origin is where the container's (0, 0) is on the painter.
// A selection that takes in a line break fills the rest of that line's last row.
void draw(TextLayoutManager &layout, QPainter &painter, const QRectF &rect, const QPointF &origin,
          const Options &options);

} // namespace TextRenderer

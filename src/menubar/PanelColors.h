// The colours the document panel draws with, taken from the widget's light or dark palette.
#pragma once

#include "platform/core/Appearance.h"

#include <QColor>
#include <QWidget>

namespace PanelColors {
inline SemanticColors of(const QWidget &widget) {
    return SemanticColors::forAppearance(AppearancePalette::appearanceOf(widget.palette()));
}
inline QColor withAlpha(QColor colour, qreal alpha) {
    colour.setAlphaF(alpha);
    return colour;
}
// Whether the desktop asks for more contrast (outlines get thicker).
bool increaseContrast();
} // namespace PanelColors

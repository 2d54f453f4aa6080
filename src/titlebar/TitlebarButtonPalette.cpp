// TitlebarButtonPalette: the label colour at a state's alpha.
#include "titlebar/TitlebarButtonPalette.h"

namespace {
// Picks icon and fill colours from a palette, testing selected first, then pressed, then hovered.
QColor withAlpha(QColor colour, qreal alpha) {
    colour.setAlphaF(alpha);
    return colour;
}
} // namespace

TitlebarButtonPalette TitlebarButtonPalette::resolve(const QPalette &palette, bool selected, bool hovered,
                                                     bool pressed) {
    // The Active group is named explicitly, so the colours stay the same when the window loses
    // focus.
    const QColor label = palette.color(QPalette::Active, QPalette::WindowText);
    if (selected) return {label, withAlpha(label, pressed ? 0.3 : hovered ? 0.24 : 0.18)};
    if (pressed) return {label, withAlpha(label, 0.22)};
    if (hovered) return {label, withAlpha(label, 0.14)};
    // An idle button has no fill and a placeholder-coloured icon.
    return {palette.color(QPalette::Active, QPalette::PlaceholderText), Qt::transparent};
}

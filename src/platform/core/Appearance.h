// Light and dark appearances and the named colours our widgets draw with in each.
#pragma once

#include <QColor>
#include <QPalette>

enum class Appearance { light, dark };

// Colours named by their role (label, secondary label, system green…), chosen for each appearance.
struct SemanticColors {
    QColor textBackground;
    QColor text;
    QColor label;
    QColor secondaryLabel;
    QColor separator;
    QColor selectedTextBackground;
    QColor accent;
    QColor systemGreen;
    QColor systemOrange;
    QColor windowBackground;

    static SemanticColors forAppearance(Appearance appearance);
};

namespace AppearancePalette {
// A Fusion palette for the appearance.
QPalette palette(Appearance appearance);
// Whether a palette is a dark one (its window colour is darker than its text).
Appearance appearanceOf(const QPalette &palette);
} // namespace AppearancePalette

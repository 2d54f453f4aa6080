// Our light and dark colours.
#include "platform/core/Appearance.h"

// Holds the two colour sets and translates between an appearance and a Qt palette. palette spreads
// one set over Qt's roles, and appearanceOf tells from such a palette which appearance it belongs
// to, so widgets can find their colours without storing the appearance.
SemanticColors SemanticColors::forAppearance(Appearance appearance) {
    // The values are matched to the fields by position, so a change in the order of SemanticColors
    // must be made in both lists.
    if (appearance == Appearance::dark)
        return {QColor(0x1e, 0x1e, 0x20), QColor(0xe8, 0xe8, 0xea), QColor(0xf2, 0xf2, 0xf4), QColor(0x9a, 0x9a, 0xa0),
                QColor(0x3a, 0x3a, 0x3e), QColor(0x2f, 0x4f, 0x7a), QColor(0x3d, 0x8b, 0xff), QColor(0x32, 0xd7, 0x4b),
                QColor(0xff, 0x9f, 0x0a), QColor(0x2a, 0x2a, 0x2d)};
    return {QColor(0xff, 0xff, 0xff), QColor(0x1d, 0x1d, 0x1f), QColor(0x1d, 0x1d, 0x1f), QColor(0x6e, 0x6e, 0x73),
            QColor(0xd8, 0xd8, 0xdc), QColor(0xb3, 0xd7, 0xff), QColor(0x00, 0x7a, 0xff), QColor(0x28, 0xa7, 0x45),
            QColor(0xf0, 0x8a, 0x00), QColor(0xec, 0xec, 0xee)};
}

namespace AppearancePalette {

QPalette palette(Appearance appearance) {
    const SemanticColors c = SemanticColors::forAppearance(appearance);
    QPalette p;
    p.setColor(QPalette::Window, c.windowBackground);
    p.setColor(QPalette::WindowText, c.label);
    p.setColor(QPalette::Base, c.textBackground);
    p.setColor(QPalette::AlternateBase, c.windowBackground);
    p.setColor(QPalette::Text, c.text);
    p.setColor(QPalette::Button, c.windowBackground);
    p.setColor(QPalette::ButtonText, c.label);
    p.setColor(QPalette::BrightText, Qt::white);
    // darker(130) divides the brightness by 1.3, which gives the white highlighted text more
    // contrast on dark panels.
    p.setColor(QPalette::Highlight, appearance == Appearance::dark ? c.accent.darker(130) : c.accent);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, c.windowBackground);
    p.setColor(QPalette::ToolTipText, c.label);
    p.setColor(QPalette::PlaceholderText, c.secondaryLabel);
    p.setColor(QPalette::Link, c.accent);
    p.setColor(QPalette::Mid, c.separator);
    p.setColor(QPalette::Dark, c.separator.darker(120));
    p.setColor(QPalette::Light, c.textBackground);
    // Must follow the calls above: setColor without a group writes to all groups and would
    // overwrite these disabled colours.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, c.secondaryLabel);
    return p;
}

Appearance appearanceOf(const QPalette &palette) {
    // Our dark palette compares about 43 with 243, our light one about 237 with 30. Disabled text,
    // about 157 and 112, leads to the same answers. Equal values count as light.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness()
               ? Appearance::dark
               : Appearance::light;
}

} // namespace AppearancePalette

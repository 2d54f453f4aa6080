// The colours of a title-bar action button in each of its states.
#pragma once

#include <QColor>
#include <QPalette>

struct TitlebarButtonPalette {
    QColor iconColor;
    QColor backgroundColor;

    // Pressed wins over hovered; a selected action (pinned, Auto Paste on) keeps a fill.
    static TitlebarButtonPalette resolve(const QPalette &palette, bool selected, bool hovered, bool pressed);
    bool operator==(const TitlebarButtonPalette &) const = default;
};

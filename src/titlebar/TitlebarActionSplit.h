// Which quick actions fit as buttons in a title bar of a given width, and which go to the
// "More Actions" menu.
#pragma once

#include "preferences/QuickActionIdentifier.h"

#include <QList>

struct TitlebarActionSplit {
    static constexpr int buttonSide = 28;
    static constexpr int trailingSpace = 5;
    static constexpr int height = 32;
    // Room kept free for the window's own buttons and the title.
    static constexpr int noZoomButtonEdge = 80;
    static constexpr int titleGap = 12;
    static constexpr int titleReserve = 96;

    QList<QuickActionIdentifier> visible;
    QList<QuickActionIdentifier> overflow;
    bool isOverflow() const { return !overflow.isEmpty(); }

    // zoomButtonRightEdge: the right edge of the window's zoom button, or a negative number without one.
    static TitlebarActionSplit forWidth(const QList<QuickActionIdentifier> &actions, int windowWidth,
                                        int zoomButtonRightEdge);
    // The accessory's width for n shown controls (buttons and the ellipsis).
    static int accessoryWidth(int controls) { return controls > 0 ? controls * buttonSide + 2 * trailingSpace : 0; }

    bool operator==(const TitlebarActionSplit &) const = default;
};

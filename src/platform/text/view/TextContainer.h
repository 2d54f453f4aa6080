// The region a text is laid out in: the width wrapped lines fill and the padding inside each line.
#pragma once

#include <QtGlobal>

// Lines wrap to width - 2 * lineFragmentPadding (never below one pixel); the height is unbounded.
// While widthTracksTextView is true the text view sets width from its viewport.
struct TextContainer {
    qreal width = 0;
    qreal lineFragmentPadding = 5;
    bool widthTracksTextView = true;

    qreal wrapWidth() const { return std::max<qreal>(width - 2 * lineFragmentPadding, 1); }
    friend bool operator==(const TextContainer &, const TextContainer &) = default;
};

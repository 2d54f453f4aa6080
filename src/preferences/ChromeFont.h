// The font of the program's own small texts around the note: statistics bar, line numbers,
// confirmations, tooltips, badges.
#pragma once

#include <QFont>

// These texts are laid out in points where one point is one logical pixel, so their boxes and
// their letters keep the proportions they were drawn with. Qt's point sizes follow the screen's
// dpi (a 10-point font is 13.3 pixels at 96 dpi), so the sizes here are pixel sizes. The note's
// own text keeps point sizes, as the user chose them.
class ChromeFont {
public:
    // The system font at `size` logical pixels, in the given weight.
    static QFont system(int size, QFont::Weight weight = QFont::Normal);
};

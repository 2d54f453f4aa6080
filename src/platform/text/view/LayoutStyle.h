// What laying out one block of text needs besides its characters: font, widths and estimates.
#pragma once

#include "platform/text/view/LineHeights.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>

struct LayoutStyle {
    QFont font;
    qreal wrapWidth = 1; // width a row may fill
    qreal padding = 0;   // x of every row
    qreal tabStopDistance = 28;
    qreal rowHeight = 16; // height of one unwrapped row in the font
    qreal averageCharWidth = 7;

    // Estimated height of characters not laid out yet: one row, or as many as they would fill.
    qsizetype estimateUnits(qsizetype length) const {
        const qreal rows = std::max<qreal>(1, std::ceil(qreal(length) * averageCharWidth / wrapWidth));
        return LineHeights::toUnits(rows * rowHeight);
    }
};

// Text being composed in an input method: shown at offset, not in the storage.
struct Preedit {
    qsizetype offset = -1;
    QString text;
    int cursor = 0;                          // caret inside the text
    QList<QTextLayout::FormatRange> formats; // relative to the text
    bool isActive() const { return offset >= 0; }
};

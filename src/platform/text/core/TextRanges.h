// The rules for lists of ranges and for offsets across a replacement, said once for the text system.
#pragma once

#include "platform/text/core/TextRange.h"

#include <QList>
#include <algorithm>

namespace TextRanges {

// Where offset goes when `replaced` (old coordinates) is replaced by insertedLength characters:
// it stays up to the start, moves with the text from the old end on, and becomes `inside` when
// it pointed into the replaced characters.
constexpr qsizetype offsetAfterReplacement(TextRange replaced, qsizetype offset, qsizetype insertedLength,
                                           qsizetype inside) {
    if (offset <= replaced.location) return offset;
    if (offset >= replaced.end()) return offset + insertedLength - replaced.length;
    return inside;
}

// Sorted by location, with ranges that overlap or touch joined into one; nothing is dropped.
inline QList<TextRange> merged(QList<TextRange> ranges) {
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const TextRange &a, const TextRange &b) { return a.location < b.location; });
    QList<TextRange> result;
    result.reserve(ranges.size());
    for (const TextRange &range : std::as_const(ranges)) {
        if (!result.isEmpty() && result.last().end() >= range.location)
            result.last().length = std::max(result.last().end(), range.end()) - result.last().location;
        else
            result.append(range);
    }
    return result;
}

} // namespace TextRanges

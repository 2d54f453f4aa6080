// Maps selection offsets through a removal of several ranges.
#include "editor/SelectionRemapping.h"

#include "platform/text/core/TextRanges.h"

#include <algorithm>

namespace {

QList<TextRange> normalized(const QList<TextRange> &removed) {
    QList<TextRange> valid;
    for (const TextRange &range : removed)
        if (range.location >= 0 && range.length >= 0) valid.append(range);
    return TextRanges::merged(valid);
}

// removed is sorted and disjoint: taken last to first, each removal leaves the coordinates of
// the ones before it as they were.
qsizetype mapOffset(qsizetype offset, const QList<TextRange> &removed) {
    for (auto range = removed.crbegin(); range != removed.crend(); ++range)
        offset = TextRanges::offsetAfterReplacement(*range, offset, 0, range->location);
    return std::max<qsizetype>(offset, 0);
}

} // namespace

namespace SelectionRemapping {

qsizetype offsetAfterRemoval(qsizetype offset, const QList<TextRange> &removed) {
    return mapOffset(offset, normalized(removed));
}

QList<TextRange> rangesAfterRemoval(const QList<TextRange> &selection, const QList<TextRange> &removed) {
    const QList<TextRange> ranges = normalized(removed);
    QList<TextRange> result;
    result.reserve(selection.size());
    for (const TextRange &range : selection) {
        const qsizetype start = mapOffset(range.location, ranges);
        const qsizetype end = mapOffset(range.end(), ranges);
        result.append({start, std::max<qsizetype>(end - start, 0)});
    }
    return result;
}

} // namespace SelectionRemapping

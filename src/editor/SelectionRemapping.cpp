// Maps selection offsets through a removal of several ranges.
#include "editor/SelectionRemapping.h"

#include <algorithm>

namespace {

QList<TextRange> normalized(const QList<TextRange> &removed) {
    QList<TextRange> sorted;
    for (const TextRange &range : removed)
        if (range.location >= 0 && range.length >= 0) sorted.append(range);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TextRange &a, const TextRange &b) { return a.location < b.location; });
    QList<TextRange> merged;
    for (const TextRange &range : std::as_const(sorted)) {
        if (!merged.isEmpty() && merged.last().end() >= range.location)
            merged.last().length = std::max(merged.last().end(), range.end()) - merged.last().location;
        else
            merged.append(range);
    }
    return merged;
}

qsizetype mapOffset(qsizetype offset, const QList<TextRange> &removed) {
    qsizetype removedBefore = 0;
    for (const TextRange &range : removed) {
        if (offset < range.location) break;
        // Where the range was, in the text after the removal.
        if (offset <= range.end()) return std::max<qsizetype>(range.location - removedBefore, 0);
        removedBefore += range.length;
    }
    return std::max<qsizetype>(offset - removedBefore, 0);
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

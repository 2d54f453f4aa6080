// Folding successive edits into one report.
#include "platform/text/core/TextEdit.h"

#include "platform/text/core/TextRanges.h"

#include <algorithm>

void TextEdit::accumulate(TextEditActions editActions, TextRange before, qsizetype delta) {
    const TextRange after{before.location, std::max<qsizetype>(before.length + delta, 0)};
    if (isEmpty()) {
        actions = editActions;
        range = after;
        changeInLength = delta;
        return;
    }
    // Carry the range edited so far across this edit, then join the two.
    const auto map = [&](qsizetype offset, qsizetype inside) {
        return TextRanges::offsetAfterReplacement(before, offset, before.length + delta, inside);
    };
    const qsizetype from = std::min(map(range.location, after.location), after.location);
    const qsizetype to = std::max(map(range.end(), after.end()), after.end());
    actions |= editActions;
    range = {from, to - from};
    changeInLength += delta;
}

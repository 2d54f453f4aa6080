// Where a selection goes when ranges of text before or inside it are removed.
#pragma once

#include "platform/text/core/TextRange.h"

#include <QList>

namespace SelectionRemapping {
// removed is in the coordinates before the removal; overlapping or unsorted ranges are merged
// first. An offset inside a removed range or at its end moves to where that range was; any other
// offset moves back by the length removed before it. Never below 0.
qsizetype offsetAfterRemoval(qsizetype offset, const QList<TextRange> &removed);
// Each range's start and end mapped as above; an end mapped before its start gives an empty range.
QList<TextRange> rangesAfterRemoval(const QList<TextRange> &selection, const QList<TextRange> &removed);
} // namespace SelectionRemapping

// Counting a text held in pieces through a window of bounded memory.
#pragma once

#include "editor/StatisticsClient.h"
#include "platform/memory/PageBuffer.h"

// Counts a text in one piece where it lies. Of a text in several pieces, copies the characters
// into scratch up to windowLength code units at a time and counts each window up to its last line
// break (an LF, or a CR the window shows no LF after), carrying the rest into the next window. A line break ends every grapheme and word, so characters and
// words add up exactly; lines are 1 + the line breaks of each non-empty window, so the windows
// after the first give one back each. A window without a line break grows until it holds one or
// the text ends. Nothing when the calculator gives nothing (a cancelled count) or memory runs out.
std::optional<DocumentStatistics> countInWindows(const TextSnapshot &snapshot, StatisticsMetrics metrics,
                                                 const StatisticsCalculator &calculator,
                                                 const StatisticsCancellationToken *token, PageBuffer &scratch,
                                                 qsizetype windowLength);

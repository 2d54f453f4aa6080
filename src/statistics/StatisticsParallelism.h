// How a long text is cut at its line breaks and counted on several threads at once.
#pragma once

#include <QtGlobal>

struct StatisticsParallelism {
    // Below this many code units one thread counts: starting threads would cost more than it saves.
    qsizetype minimumLength = 4 * 1024 * 1024;
    // Pieces a long text is cut into; 0 means one per core.
    int pieces = 0;
};

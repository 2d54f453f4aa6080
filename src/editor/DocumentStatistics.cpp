// Optional counts of characters, words and lines.
#include "editor/DocumentStatistics.h"

CountingMetrics DocumentStatistics::metrics() const
{
    CountingMetrics present;
    if (words)
        present |= CountingMetric::Words;
    if (characters)
        present |= CountingMetric::Characters;
    if (lines)
        present |= CountingMetric::Lines;
    return present;
}

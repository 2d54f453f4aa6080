// Optional counts of characters, words and lines.
#include "statistics/DocumentStatistics.h"

StatisticsMetrics DocumentStatistics::metrics() const {
    StatisticsMetrics present;
    if (words) present |= StatisticsMetric::words;
    if (characters) present |= StatisticsMetric::characters;
    if (lines) present |= StatisticsMetric::lines;
    return present;
}

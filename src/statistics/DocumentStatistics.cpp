// Optional counts of characters, words and lines.
#include "statistics/DocumentStatistics.h"

// Derives the metric set from whichever counts are present, and sums counts without turning absent
// ones into zeros.
StatisticsMetrics DocumentStatistics::metrics() const {
    StatisticsMetrics present;
    if (words) present |= StatisticsMetric::words;
    if (characters) present |= StatisticsMetric::characters;
    if (lines) present |= StatisticsMetric::lines;
    return present;
}

void DocumentStatistics::add(const DocumentStatistics &part) {
    const auto addTo = [](std::optional<qint64> &total, const std::optional<qint64> &value) {
        // Absent plus 5 gives 5, and 5 plus absent stays 5.
        if (value) total = total.value_or(0) + *value;
    };
    addTo(characters, part.characters);
    addTo(words, part.words);
    addTo(lines, part.lines);
}

// Optional counts of characters, words and lines; an absent count is not counted (yet).
#pragma once

#include "statistics/StatisticsMetrics.h"

#include <QtGlobal>
#include <optional>

struct DocumentStatistics {
    std::optional<qint64> characters;
    std::optional<qint64> words;
    std::optional<qint64> lines;

    // The metrics whose count is present.
    StatisticsMetrics metrics() const;
    // True when no count is present.
    bool isNone() const { return metrics() == StatisticsMetrics(); }
    // Adds each count the part has (one it lacks stays as it is).
    void add(const DocumentStatistics &part);

    friend bool operator==(const DocumentStatistics &, const DocumentStatistics &) = default;
};

// The metrics one count is asked for, with the bit values of the statistics setting.
#pragma once

#include <QFlags>

enum class CountingMetric {
    Words = 1,
    Characters = 2,
    Lines = 4,
};
Q_DECLARE_FLAGS(CountingMetrics, CountingMetric)
Q_DECLARE_OPERATORS_FOR_FLAGS(CountingMetrics)

// Words, characters and lines: every bit the setting can hold.
inline constexpr CountingMetrics allCountingMetrics =
    CountingMetrics(CountingMetric::Words) | CountingMetric::Characters | CountingMetric::Lines;

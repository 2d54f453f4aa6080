// Which counts the statistics bar shows, as stored bits: words 1, characters 2, lines 4.
#pragma once

#include <QFlags>

enum class StatisticsMetric : int { words = 1, characters = 2, lines = 4 };
Q_DECLARE_FLAGS(StatisticsMetrics, StatisticsMetric)
Q_DECLARE_OPERATORS_FOR_FLAGS(StatisticsMetrics)

// Words, characters and lines: every bit that means something.
inline constexpr StatisticsMetrics allStatisticsMetrics =
    StatisticsMetrics(StatisticsMetric::words) | StatisticsMetric::characters | StatisticsMetric::lines;

// Only these low bits mean anything in the stored value; others are dropped before use.
constexpr int statisticsMetricsMask = allStatisticsMetrics.toInt();

// The statistics bar's text: "12 characters · 3 words · 1 line", or "Selection · …".
#pragma once

#include "statistics/DocumentStatistics.h"

#include <QString>

namespace StatisticsStatusText {
// Only the present counts, in the order characters, words, lines, joined by " · ".
QString format(const DocumentStatistics &counts, bool selection);
} // namespace StatisticsStatusText

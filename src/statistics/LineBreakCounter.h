// Counts the line breaks of UTF-16 text (CR, LF, and CR LF once) when characters are not counted.
#pragma once

#include "statistics/CountingCancellation.h"

#include <QStringView>
#include <optional>

// Nothing when the token was found cancelled. The token is read after every 1,024 code units,
// which is at most 3,072 bytes of UTF-8, so at least as often as once per 4,096 bytes.
std::optional<qint64> countLineBreaks(QStringView text, const CountingCancellation &cancellation);

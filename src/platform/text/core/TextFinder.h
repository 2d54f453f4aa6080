// Case-insensitive search of a text storage for the find bar, and the process-wide find string.
#pragma once

#include "platform/text/core/TextRange.h"

#include <QString>
#include <optional>

class TextStorage;

namespace TextFinder {

enum class Direction { Forward, Backward };

// The first match starting at or after `from` (Forward) or ending at or before it (Backward),
// wrapping around the text once. The storage is read in chunks, so no full copy is made.
std::optional<TextRange> find(const TextStorage &storage, const QString &needle, qsizetype from, Direction direction);

// The string Find Next and Find Previous look for in every text view of the program.
QString findString();
void setFindString(const QString &string);

} // namespace TextFinder

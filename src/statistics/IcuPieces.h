// Shared rules for handing parts of a text over to ICU between stretches of fast counting.
#pragma once

#include <QtGlobal>

namespace icupieces {

// An ICU piece ends only before a run of fast-counted characters at least this long, so short gaps
// between the characters that need ICU do not cost a fresh iterator set-up each.
inline constexpr qsizetype minimumFastRunAfterPiece = 32;
// ICU positions are 32-bit: longer pieces are cut after a line feed, where every grapheme and word
// boundary is unconditional.
inline constexpr qsizetype maximumPieceLength = qsizetype(1) << 30;

// Shortens [start, end) to at most maximumPieceLength, ending after a line feed when there is one.
qsizetype limitPieceEnd(const char16_t *text, qsizetype start, qsizetype end);

} // namespace icupieces

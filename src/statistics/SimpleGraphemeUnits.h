// The UTF-16 code units that always stand apart as grapheme clusters from their simple neighbours.
#pragma once

#include <QtGlobal>

namespace simplegraphemes {

// A code unit is simple when it is ASCII, or a BMP code point (not a surrogate) whose
// Grapheme_Cluster_Break is Other or Control. No cluster rule joins two simple units except CR LF,
// and none reads across the boundary between them: only Extend, ZWJ, SpacingMark, Prepend,
// Hangul jamo and syllables, and regional indicators (outside the BMP) take part in joins.
bool isSimple(char16_t unit);

// Number of leading simple code units.
qsizetype simplePrefixLength(const char16_t *text, qsizetype length);

} // namespace simplegraphemes

// Grapheme-rule classes of BMP code units for counting characters without ICU's iterator, and the
// units that must be left to it.
#pragma once

#include <QtGlobal>

namespace graphemeclasses {

// The low four bits of a unit's entry: its Grapheme_Cluster_Break, read from ICU's own property
// data. Every rule between two of these classes looks at the pair alone.
enum Kind : quint8 {
    Other,
    CR,
    LF,
    Control,
    Extend, // not ZWJ
    SpacingMark,
    Prepend,
    L,
    V,
    T,
    LV,
    LVT,
    // Left to ICU: rules reading further than a pair (emoji joined by ZWJ, regional indicator
    // pairs, the Indic conjuncts across a virama), and everything outside the BMP.
    Unproven,
};
enum Flag : quint8 {
    KindMask = 0x0f,
    LinkingConsonant = 0x10, // a consonant that a virama joins to the consonant before it
    MarkWithClass = 0x20,    // Extend with a non-zero combining class: may stand inside such a conjunct
};

// The entries of every BMP code unit.
const quint8 *table();
inline Kind kindOf(quint8 entry) { return Kind(entry & KindMask); }

// No cluster boundary between units of these kinds, in this order; `previous` is Control at the start.
bool joins(Kind previous, Kind current);

// A unit is simple when it is Other, CR, LF or Control: two simple units always form two clusters,
// except CR LF.
inline bool isSimple(quint8 entry) { return (entry & KindMask) <= Control; }
// Number of leading simple code units.
qsizetype simplePrefixLength(const char16_t *text, qsizetype length);
// Number of leading code units that are not Unproven.
qsizetype provenPrefixLength(const char16_t *text, qsizetype length);

} // namespace graphemeclasses

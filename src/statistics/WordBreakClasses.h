// Word-rule classes of BMP code units for counting words without ICU's iterator, and the units
// that must be left to it.
#pragma once

#include <QtGlobal>

namespace wordclasses {

// Bits of one code unit's class, read from ICU's own property data with the root rules' own
// changes ('@' is a letter; ':' and its full-width forms are not MidLetter). The low six bits
// keep the layout the ASCII block scan relies on.
enum Bit : quint16 {
    InWord = 1,           // ALetter, Hebrew_Letter, Numeric, ExtendNumLet: chains of these are words
    Letter = 2,           // ALetter (with '@') and Hebrew_Letter
    Digit = 4,            // Numeric
    JoinsLetters = 8,     // MidLetter, MidNumLet, Single_Quote: joins two letters
    JoinsDigits = 16,     // MidNum, MidNumLet, Single_Quote: joins two digits
    Underscore = 32,      // ExtendNumLet
    Hebrew = 64,          // Hebrew_Letter: also joins across '"', and takes a following '\''
    SingleQuote = 128,    // Single_Quote
    DoubleQuote = 256,    // Double_Quote
    Transparent = 512,    // Extend and Format (not ZWJ): belongs to the unit before it
    Breaker = 1024,       // Other, WSegSpace, CR, LF, Newline: no word rule reads across what follows
    Unproven = 2048,      // left to ICU: dictionary scripts (Han, kana, Hangul syllables, South-East
                          // Asian), Katakana, ideographs, pictographs, ZWJ, surrogates
};

// The class bits of every BMP code unit.
const quint16 *table();
inline quint16 of(char16_t unit) { return table()[unit]; }

// Number of leading code units that are not Unproven.
qsizetype provenPrefixLength(const char16_t *text, qsizetype length);

} // namespace wordclasses

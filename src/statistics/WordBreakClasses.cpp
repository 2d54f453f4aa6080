// Word-rule classes of BMP code units for counting words without ICU's iterator, and the units
// that must be left to it.
#include "statistics/WordBreakClasses.h"

#include "statistics/AsciiScan.h"

#include <QChar>
#include <array>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

namespace wordclasses {

namespace {

// What ICU's root word rules treat apart from the plain property classes: dictionary ranges and
// everything with rules of its own (kana and ideograph chains, emoji joined by ZWJ).
bool leftToIcu(char32_t c) {
    if (QChar::isSurrogate(c)) return true;
    if (c >= 0xac00 && c <= 0xd7a3) return true; // Hangul syllables
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(UChar32(c), &status);
    if (U_FAILURE(status) || script == USCRIPT_HAN || script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA)
        return true;
    return u_hasBinaryProperty(UChar32(c), UCHAR_IDEOGRAPHIC) ||
           u_hasBinaryProperty(UChar32(c), UCHAR_EXTENDED_PICTOGRAPHIC) ||
           u_getIntPropertyValue(UChar32(c), UCHAR_LINE_BREAK) == U_LB_COMPLEX_CONTEXT;
}

quint16 classify(char32_t c) {
    if (leftToIcu(c)) return Unproven;
    if (c == u'@') return InWord | Letter;
    if (c == u':' || c == 0xfe55 || c == 0xff1a) return Breaker;
    switch (u_getIntPropertyValue(UChar32(c), UCHAR_WORD_BREAK)) {
    case U_WB_ALETTER: return InWord | Letter;
    case U_WB_HEBREW_LETTER: return InWord | Letter | Hebrew;
    case U_WB_NUMERIC: return InWord | Digit;
    case U_WB_EXTENDNUMLET: return InWord | Underscore;
    case U_WB_MIDLETTER: return JoinsLetters;
    case U_WB_MIDNUM: return JoinsDigits;
    case U_WB_MIDNUMLET: return JoinsLetters | JoinsDigits;
    case U_WB_SINGLE_QUOTE: return JoinsLetters | JoinsDigits | SingleQuote;
    case U_WB_DOUBLE_QUOTE: return DoubleQuote;
    case U_WB_EXTEND:
    case U_WB_FORMAT: return Transparent;
    case U_WB_OTHER:
    case U_WB_WSEGSPACE:
    case U_WB_CR:
    case U_WB_LF:
    case U_WB_NEWLINE: return Breaker;
    default: return Unproven; // ZWJ, Katakana, regional indicators, anything newer
    }
}

} // namespace

const quint16 *table() {
    static const std::array<quint16, 65536> classes = [] {
        std::array<quint16, 65536> classes{};
        for (char32_t c = 0; c < 0x10000; ++c) classes[c] = classify(c);
        return classes;
    }();
    return classes.data();
}

qsizetype provenPrefixLength(const char16_t *text, qsizetype length) {
    // A stretch of ASCII longer than a few units is taken by the vector scan, which costs more than
    // it saves on a space between words.
    const quint16 *classes = table();
    qsizetype i = 0;
    while (i < length) {
        if (text[i] < 0x80) {
            i += i + 8 < length && text[i + 8] < 0x80 ? asciiscan::asciiPrefixLength(text + i, length - i) : 1;
        } else if (!(classes[text[i]] & Unproven)) {
            ++i;
        } else {
            break;
        }
    }
    return i;
}

} // namespace wordclasses

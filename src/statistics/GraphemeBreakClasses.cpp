// Grapheme-rule classes of BMP code units for counting characters without ICU's iterator, and the
// units that must be left to it.
#include "statistics/GraphemeBreakClasses.h"

#include "statistics/AsciiScan.h"

#include <QChar>
#include <array>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

namespace graphemeclasses {

namespace {

// The scripts whose consonants a virama joins into one cluster in ICU's character rules.
bool hasConjuncts(char32_t c) {
    UErrorCode status = U_ZERO_ERROR;
    switch (uscript_getScript(UChar32(c), &status)) {
    case USCRIPT_GUJARATI:
    case USCRIPT_TELUGU:
    case USCRIPT_MALAYALAM:
    case USCRIPT_ORIYA:
    case USCRIPT_BENGALI:
    case USCRIPT_DEVANAGARI: return true;
    default: return false;
    }
}

quint8 classify(char32_t c) {
    if (QChar::isSurrogate(c) || u_hasBinaryProperty(UChar32(c), UCHAR_EXTENDED_PICTOGRAPHIC)) return Unproven;
    const int category = u_getIntPropertyValue(UChar32(c), UCHAR_INDIC_SYLLABIC_CATEGORY);
    if (category == U_INSC_VIRAMA && hasConjuncts(c)) return Unproven;
    quint8 flags = category == U_INSC_CONSONANT && hasConjuncts(c) ? LinkingConsonant : 0;
    switch (u_getIntPropertyValue(UChar32(c), UCHAR_GRAPHEME_CLUSTER_BREAK)) {
    case U_GCB_OTHER: return Other | flags;
    case U_GCB_CR: return CR;
    case U_GCB_LF: return LF;
    case U_GCB_CONTROL: return Control;
    case U_GCB_EXTEND: return Extend | (u_getCombiningClass(UChar32(c)) != 0 ? MarkWithClass : 0);
    case U_GCB_SPACING_MARK: return SpacingMark;
    case U_GCB_PREPEND: return Prepend;
    case U_GCB_L: return L;
    case U_GCB_V: return V;
    case U_GCB_T: return T;
    case U_GCB_LV: return LV;
    case U_GCB_LVT: return LVT;
    default: return Unproven; // ZWJ, regional indicators, anything newer
    }
}

} // namespace

const quint8 *table() {
    static const std::array<quint8, 65536> entries = [] {
        std::array<quint8, 65536> entries{};
        for (char32_t c = 0; c < 0x10000; ++c) entries[c] = classify(c);
        return entries;
    }();
    return entries.data();
}

bool joins(Kind previous, Kind current) {
    if (previous == CR) return current == LF;
    if (previous == LF || previous == Control || current == CR || current == LF || current == Control) return false;
    if (current == Extend || current == SpacingMark || previous == Prepend) return true;
    switch (previous) {
    case L: return current == L || current == V || current == LV || current == LVT;
    case LV:
    case V: return current == V || current == T;
    case LVT:
    case T: return current == T;
    default: return false;
    }
}

namespace {

// Unit by unit while `accepts` holds (every ASCII unit does); a stretch of ASCII longer than a few
// units is taken by the vector scan, which costs more than it saves on a space between words.
template <typename Accepts>
qsizetype prefixLength(const char16_t *text, qsizetype length, Accepts accepts) {
    const quint8 *entries = table();
    qsizetype i = 0;
    while (i < length) {
        if (text[i] < 0x80) {
            i += i + 8 < length && text[i + 8] < 0x80 ? asciiscan::asciiPrefixLength(text + i, length - i) : 1;
        } else if (accepts(entries[text[i]])) {
            ++i;
        } else {
            break;
        }
    }
    return i;
}

} // namespace

qsizetype simplePrefixLength(const char16_t *text, qsizetype length) {
    return prefixLength(text, length, [](quint8 entry) { return isSimple(entry); });
}

qsizetype provenPrefixLength(const char16_t *text, qsizetype length) {
    return prefixLength(text, length, [](quint8 entry) { return kindOf(entry) != Unproven; });
}

} // namespace graphemeclasses

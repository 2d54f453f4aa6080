// The UTF-16 code units that always stand apart as grapheme clusters from their simple neighbours.
#include "statistics/SimpleGraphemeUnits.h"

#include "statistics/AsciiScan.h"

#include <QChar>
#include <array>
#include <unicode/uchar.h>

namespace simplegraphemes {

namespace {

using Table = std::array<quint64, 65536 / 64>;

// Built once from ICU's own property data, the same data its character rules are compiled from.
const Table &table() {
    static const Table bits = [] {
        Table bits{};
        for (char32_t c = 0; c < 0x10000; ++c) {
            if (QChar::isSurrogate(c)) continue;
            const int kind = u_getIntPropertyValue(UChar32(c), UCHAR_GRAPHEME_CLUSTER_BREAK);
            if (c < 0x80 || kind == U_GCB_OTHER || kind == U_GCB_CONTROL) bits[c / 64] |= quint64(1) << (c % 64);
        }
        return bits;
    }();
    return bits;
}

} // namespace

bool isSimple(char16_t unit) { return (table()[unit / 64] >> (unit % 64)) & 1; }

qsizetype simplePrefixLength(const char16_t *text, qsizetype length) {
    qsizetype i = asciiscan::asciiPrefixLength(text, length);
    const Table &bits = table();
    while (i < length && ((bits[text[i] / 64] >> (text[i] % 64)) & 1)) ++i;
    return i;
}

} // namespace simplegraphemes

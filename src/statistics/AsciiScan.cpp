// Vectorised scans of UTF-16 text: the length of an ASCII run and its CR/LF line breaks.
#include "statistics/AsciiScan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace asciiscan {

namespace {

constexpr char16_t carriageReturn = u'\r';
constexpr char16_t lineFeed = u'\n';

LineBreaks countLineBreaksScalar(const char16_t *text, qsizetype length) {
    LineBreaks result;
    for (qsizetype i = 0; i < length; ++i) {
        if (text[i] == lineFeed) {
            ++result.breaks;
        } else if (text[i] == carriageReturn) {
            ++result.breaks;
            if (i + 1 < length && text[i + 1] == lineFeed) {
                ++result.crLfPairs;
                ++i;
            }
        }
    }
    return result;
}

#if defined(__SSE2__)
qint64 sumLanes(__m128i counters) {
    const __m128i pairs = _mm_madd_epi16(counters, _mm_set1_epi16(1));
    alignas(16) qint32 lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i *>(lanes), pairs);
    return qint64(lanes[0]) + lanes[1] + lanes[2] + lanes[3];
}
#endif

} // namespace

qsizetype asciiPrefixLength(const char16_t *text, qsizetype length) {
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i highBits = _mm_set1_epi16(qint16(0xff80));
    for (; i + 16 <= length; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i + 8));
        const __m128i high = _mm_and_si128(_mm_or_si128(a, b), highBits);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xffff) break;
    }
#endif
    while (i < length && text[i] < 0x80) ++i;
    return i;
}

LineBreaks countLineBreaks(const char16_t *text, qsizetype length) {
#if defined(__SSE2__)
    LineBreaks result;
    const __m128i cr = _mm_set1_epi16(carriageReturn);
    const __m128i lf = _mm_set1_epi16(lineFeed);
    qsizetype i = 0;
    // Each lane grows by at most 1 per step; flush before the 16-bit counters could wrap.
    constexpr qsizetype flushEvery = 8 * 16384;
    while (i + 8 < length) {
        const qsizetype stop = qMin(length - 8, i + flushEvery);
        __m128i breaks = _mm_setzero_si128();
        __m128i pairs = _mm_setzero_si128();
        for (; i < stop; i += 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i + 1));
            const __m128i isCr = _mm_cmpeq_epi16(units, cr);
            const __m128i isLf = _mm_cmpeq_epi16(units, lf);
            const __m128i isPair = _mm_and_si128(isCr, _mm_cmpeq_epi16(next, lf));
            // Masks are -1 per hit: CR and LF add one each, a CR LF pair takes one back.
            breaks = _mm_add_epi16(_mm_sub_epi16(breaks, _mm_or_si128(isCr, isLf)), isPair);
            pairs = _mm_sub_epi16(pairs, isPair);
        }
        result.breaks += sumLanes(breaks);
        result.crLfPairs += sumLanes(pairs);
    }
    // A pair cut by the end of the vector part was counted there through its CR (0 + pair);
    // the tail then counts its LF as a break like any other.
    const LineBreaks tail = countLineBreaksScalar(text + i, length - i);
    result.breaks += tail.breaks;
    result.crLfPairs += tail.crLfPairs;
    return result;
#else
    return countLineBreaksScalar(text, length);
#endif
}

} // namespace asciiscan

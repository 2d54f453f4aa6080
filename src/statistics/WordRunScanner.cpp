// Counts words in runs of text whose units all have a known word class, exactly as ICU's root
// word rules segment them.
#include "statistics/WordRunScanner.h"

#include "statistics/AsciiScan.h"
#include "statistics/WordBreakClasses.h"

#include <array>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using namespace wordclasses;

static_assert(Letter == 1 << 1 && Digit == 1 << 2 && JoinsLetters == 1 << 3 && JoinsDigits == 1 << 4 &&
                  Underscore == 1 << 5,
              "the shifts in step() and the block masks rely on these bit positions");

// The words a chain loses when `current` (not Extend or Format) ends it: a lone '_', or a chain
// ending in '_' and marks, or in a Hebrew letter, '\'' and marks, is not a word.
inline qint64 lostEnding(quint16 beforePrevious, quint16 previous, bool marks, quint16 current) {
    if (previous & Underscore) return !(current & InWord) && (!(beforePrevious & InWord) || marks) ? 1 : 0;
    // Only a letter continues after the quote; a digit or '_' starts a word of its own.
    return (previous & SingleQuote) && (beforePrevious & Hebrew) && marks && !(current & Letter) ? 1 : 0;
}

// The change in words when `current` (not Extend or Format) follows.
inline qint64 step(quint16 beforePrevious, quint16 previous, bool marks, quint16 current) {
    const qint64 starts = current & ~previous & InWord;
    // letter . letter or digit , digit: the second one continues the chain of the first.
    const qint64 joins = ((previous >> 3) & (beforePrevious >> 1) & (current >> 1) & 1) +
                         ((previous >> 4) & (beforePrevious >> 2) & (current >> 2) & 1) +
                         ((previous & DoubleQuote) && (beforePrevious & Hebrew) && (current & Hebrew) ? 1 : 0);
    return starts - joins - lostEnding(beforePrevious, previous, marks, current);
}

#if defined(__SSE2__)
// One bit per code unit of a 64-unit block, for each class.
struct ClassMasks {
    quint64 word = 0;
    quint64 letter = 0;
    quint64 digit = 0;
    quint64 underscore = 0;
    quint64 joinsLetters = 0;
    quint64 joinsDigits = 0;
};

ClassMasks classify64(const char16_t *text) {
    const auto bytes = [](char c) { return _mm_set1_epi8(c); };
    ClassMasks masks;
    for (int part = 0; part < 4; ++part) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + 16 * part));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + 16 * part + 8));
        // All units are ASCII, so packing to bytes loses nothing and signed compares are safe.
        const __m128i units = _mm_packus_epi16(low, high);
        const __m128i lower = _mm_or_si128(units, bytes(0x20));
        const __m128i letter =
            _mm_or_si128(_mm_and_si128(_mm_cmpgt_epi8(lower, bytes('a' - 1)), _mm_cmpgt_epi8(bytes('z' + 1), lower)),
                         _mm_cmpeq_epi8(units, bytes('@')));
        const __m128i digit =
            _mm_and_si128(_mm_cmpgt_epi8(units, bytes('0' - 1)), _mm_cmpgt_epi8(bytes('9' + 1), units));
        const __m128i underscore = _mm_cmpeq_epi8(units, bytes('_'));
        const __m128i joinsLetters =
            _mm_or_si128(_mm_cmpeq_epi8(units, bytes('.')), _mm_cmpeq_epi8(units, bytes('\'')));
        const __m128i joinsDigits = _mm_or_si128(
            joinsLetters, _mm_or_si128(_mm_cmpeq_epi8(units, bytes(',')), _mm_cmpeq_epi8(units, bytes(';'))));
        const int shift = 16 * part;
        const auto bits = [shift](__m128i mask) { return quint64(quint16(_mm_movemask_epi8(mask))) << shift; };
        masks.letter |= bits(letter);
        masks.digit |= bits(digit);
        masks.underscore |= bits(underscore);
        masks.word |= bits(_mm_or_si128(letter, _mm_or_si128(digit, underscore)));
        masks.joinsLetters |= bits(joinsLetters);
        masks.joinsDigits |= bits(joinsDigits);
    }
    return masks;
}

inline quint64 has(quint16 classBits, Bit bit) { return (classBits & bit) ? 1 : 0; }
#endif

} // namespace

void WordRunScanner::feed(const char16_t *text, qsizetype length) {
    const quint16 *classes = table();
    quint16 beforePrevious = m_beforePrevious;
    quint16 previous = m_previous;
    bool marks = m_marksAfterPrevious;
    qint64 words = m_words;
    qsizetype i = 0;
    while (i < length) {
#if defined(__SSE2__)
        // The same rules as the loop below, 64 ASCII units at a time: bit k of a mask is unit k, and
        // the masks shifted by one or two bring in the units before (the last two of the previous
        // block). Marks are never ASCII, so only a block's first unit can end a chain with marks:
        // that one goes through the loop below.
        if (!marks && text[i] < 0x80) {
            const qsizetype blocksEnd = i + asciiscan::asciiPrefixLength(text + i, length - i) / 64 * 64;
            for (; i < blocksEnd; i += 64) {
                const ClassMasks m = classify64(text + i);
                const quint64 word1 = m.word << 1 | has(previous, InWord);
                const quint64 word2 = m.word << 2 | has(previous, InWord) << 1 | has(beforePrevious, InWord);
                const quint64 letter2 = m.letter << 2 | has(previous, Letter) << 1 | has(beforePrevious, Letter);
                const quint64 digit2 = m.digit << 2 | has(previous, Digit) << 1 | has(beforePrevious, Digit);
                const quint64 joinsLetters1 = m.joinsLetters << 1 | has(previous, JoinsLetters);
                const quint64 joinsDigits1 = m.joinsDigits << 1 | has(previous, JoinsDigits);
                const quint64 underscore1 = m.underscore << 1 | has(previous, Underscore);
                const quint64 starts = m.word & ~word1;
                const quint64 joins = (joinsLetters1 & letter2 & m.letter) | (joinsDigits1 & digit2 & m.digit);
                const quint64 lone = underscore1 & ~word2 & ~m.word;
                words += std::popcount(starts) - std::popcount(joins | lone);
                beforePrevious = classes[text[i + 62]];
                previous = classes[text[i + 63]];
            }
            if (i == length) break;
        }
#endif
        // One unit at a time up to the start of the next ASCII run.
        do {
            const quint16 current = classes[text[i]];
            Q_ASSERT(!(current & Unproven));
            if (current & Transparent) {
                marks = true;
            } else {
                words += step(beforePrevious, previous, marks, current);
                beforePrevious = previous;
                previous = current;
                marks = false;
            }
            ++i;
        } while (i < length && !(text[i] < 0x80 && text[i - 1] >= 0x80 && !marks));
    }
    m_beforePrevious = beforePrevious;
    m_previous = previous;
    m_marksAfterPrevious = marks;
    m_words = words;
}

qint64 WordRunScanner::finish() {
    const qint64 words = m_words - lostEnding(m_beforePrevious, m_previous, m_marksAfterPrevious, 0);
    *this = WordRunScanner();
    return words;
}

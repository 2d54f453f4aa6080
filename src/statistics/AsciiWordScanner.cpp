// Counts words in runs of ASCII text exactly as ICU's root word rules segment them.
#include "statistics/AsciiWordScanner.h"

#include <array>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

enum ClassBit : quint8 {
    InWord = 1,       // letter, digit or '_'
    Letter = 2,       // A-Z a-z @
    Digit = 4,        // 0-9
    JoinsLetters = 8, // . '
    JoinsDigits = 16, // . ' , ;
    Underscore = 32,  // _
};
static_assert(Letter == 1 << 1 && Digit == 1 << 2 && JoinsLetters == 1 << 3 && JoinsDigits == 1 << 4 &&
                  Underscore == 1 << 5,
              "the shifts in feed() rely on these bit positions");

constexpr std::array<quint8, 128> makeClasses() {
    std::array<quint8, 128> classes{};
    for (int c = 'a'; c <= 'z'; ++c) classes[c] = InWord | Letter;
    for (int c = 'A'; c <= 'Z'; ++c) classes[c] = InWord | Letter;
    classes['@'] = InWord | Letter;
    for (int c = '0'; c <= '9'; ++c) classes[c] = InWord | Digit;
    classes['_'] = InWord | Underscore;
    classes['.'] = JoinsLetters | JoinsDigits;
    classes['\''] = JoinsLetters | JoinsDigits;
    classes[','] = JoinsDigits;
    classes[';'] = JoinsDigits;
    return classes;
}

constexpr std::array<quint8, 128> classes = makeClasses();

// 1 when the '_' before `current` stood alone: no chain before it and none after it.
inline qint64 loneUnderscore(quint8 beforePrevious, quint8 previous, quint8 current) {
    return (previous >> 5) & ~(beforePrevious | current) & InWord;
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

inline quint64 has(quint8 classBits, ClassBit bit) { return (classBits & bit) ? 1 : 0; }
#endif

} // namespace

void AsciiWordScanner::feed(const char16_t *text, qsizetype length) {
    quint8 beforePrevious = m_beforePrevious;
    quint8 previous = m_previous;
    qint64 words = m_words;
    qsizetype i = 0;
#if defined(__SSE2__)
    // The same rules as the loop below, 64 units at a time: bit k of a mask is unit k, and the
    // masks shifted by one or two bring in the units before (the last two of the previous block).
    for (; i + 64 <= length; i += 64) {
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
        beforePrevious = classes[text[i + 62] & 0x7f];
        previous = classes[text[i + 63] & 0x7f];
    }
#endif
    for (; i < length; ++i) {
        Q_ASSERT(text[i] < 0x80);
        const quint8 current = classes[text[i] & 0x7f];
        const qint64 starts = current & ~previous & InWord;
        // letter . letter or digit , digit: the second one continues the chain of the first.
        const qint64 joins = ((previous >> 3) & (beforePrevious >> 1) & (current >> 1) & 1) +
                             ((previous >> 4) & (beforePrevious >> 2) & (current >> 2) & 1);
        words += starts - joins - loneUnderscore(beforePrevious, previous, current);
        beforePrevious = previous;
        previous = current;
    }
    m_beforePrevious = beforePrevious;
    m_previous = previous;
    m_words = words;
}

qint64 AsciiWordScanner::finish() {
    const qint64 words = m_words - loneUnderscore(m_beforePrevious, m_previous, 0);
    *this = AsciiWordScanner();
    return words;
}

// Counts words in runs of ASCII text exactly as ICU's root word rules segment them.
#include "editor/AsciiWordScanner.h"

#include <array>

namespace {

enum ClassBit : quint8 {
    InWord = 1,         // letter, digit or '_'
    Letter = 2,         // A-Z a-z @
    Digit = 4,          // 0-9
    JoinsLetters = 8,   // . '
    JoinsDigits = 16,   // . ' , ;
    Underscore = 32,    // _
};
static_assert(Letter == 1 << 1 && Digit == 1 << 2 && JoinsLetters == 1 << 3 && JoinsDigits == 1 << 4
                  && Underscore == 1 << 5,
              "the shifts in feed() rely on these bit positions");

constexpr std::array<quint8, 128> makeClasses()
{
    std::array<quint8, 128> classes{};
    for (int c = 'a'; c <= 'z'; ++c)
        classes[c] = InWord | Letter;
    for (int c = 'A'; c <= 'Z'; ++c)
        classes[c] = InWord | Letter;
    classes['@'] = InWord | Letter;
    for (int c = '0'; c <= '9'; ++c)
        classes[c] = InWord | Digit;
    classes['_'] = InWord | Underscore;
    classes['.'] = JoinsLetters | JoinsDigits;
    classes['\''] = JoinsLetters | JoinsDigits;
    classes[','] = JoinsDigits;
    classes[';'] = JoinsDigits;
    return classes;
}

constexpr std::array<quint8, 128> classes = makeClasses();

// 1 when the '_' before `current` stood alone: no chain before it and none after it.
inline qint64 loneUnderscore(quint8 beforePrevious, quint8 previous, quint8 current)
{
    return (previous >> 5) & ~(beforePrevious | current) & InWord;
}

} // namespace

void AsciiWordScanner::feed(const char16_t *text, qsizetype length)
{
    quint8 beforePrevious = m_beforePrevious;
    quint8 previous = m_previous;
    qint64 words = m_words;
    for (qsizetype i = 0; i < length; ++i) {
        Q_ASSERT(text[i] < 0x80);
        const quint8 current = classes[text[i] & 0x7f];
        const qint64 starts = current & ~previous & InWord;
        // letter . letter or digit , digit: the second one continues the chain of the first.
        const qint64 joins = ((previous >> 3) & (beforePrevious >> 1) & (current >> 1) & 1)
            + ((previous >> 4) & (beforePrevious >> 2) & (current >> 2) & 1);
        words += starts - joins - loneUnderscore(beforePrevious, previous, current);
        beforePrevious = previous;
        previous = current;
    }
    m_beforePrevious = beforePrevious;
    m_previous = previous;
    m_words = words;
}

qint64 AsciiWordScanner::finish()
{
    const qint64 words = m_words - loneUnderscore(m_beforePrevious, m_previous, 0);
    *this = AsciiWordScanner();
    return words;
}

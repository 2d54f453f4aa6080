// Counts the words of UTF-16 text: the segments of ICU's word iterator whose rule status is not
// "none" (letters, numbers, kana, ideographs).
#pragma once

#include "statistics/AsciiWordScanner.h"
#include "statistics/CountingCancellation.h"

#include <QStringView>
#include <optional>

// ASCII runs go through AsciiWordScanner. Around non-ASCII characters ICU's word iterator counts
// a piece cut at splits where ICU's rules never read across: after a line feed, or after a space
// that is followed by an ASCII character other than a space.
class WordCounter {
public:
    explicit WordCounter(const CountingCancellation &cancellation);

    // Nothing when the token was found cancelled after one of the 256-word steps.
    std::optional<qint64> count(QStringView text);

private:
    bool countAscii(const char16_t *text, qsizetype length);
    bool countWithIcu(const char16_t *text, qsizetype length);
    bool addWords(qint64 words);

    const CountingCancellation &m_cancellation;
    AsciiWordScanner m_scanner;
    qint64 m_words = 0;
};

// Counts the words of UTF-16 text: the segments of ICU's word iterator whose rule status is not
// "none" (letters, numbers, kana, ideographs).
#pragma once

#include "statistics/WordRunScanner.h"
#include "statistics/CountingCancellation.h"

#include <QStringView>
#include <optional>

// Runs of characters with a known word class (see WordBreakClasses.h) go through WordRunScanner.
// Around the others (dictionary scripts, kana, ideographs, emoji) ICU's word iterator counts a
// piece cut at splits where ICU's rules never read across: after Other, a space or a line break,
// before anything but a mark.
class WordCounter {
public:
    explicit WordCounter(const CountingCancellation &cancellation);

    // Nothing when the token was found cancelled after one of the 256-word steps.
    std::optional<qint64> count(QStringView text);

private:
    bool countRun(const char16_t *text, qsizetype length);
    bool countWithIcu(const char16_t *text, qsizetype length);
    bool addWords(qint64 words);

    const CountingCancellation &m_cancellation;
    WordRunScanner m_scanner;
    qint64 m_words = 0;
};

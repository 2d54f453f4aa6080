// Counts the words of UTF-16 text as ICU's word iterator segments it.
#include "statistics/WordCounter.h"

#include "statistics/AsciiScan.h"
#include "statistics/IcuBreakIterators.h"
#include "statistics/IcuPieces.h"

#include <unicode/brkiter.h>
#include <unicode/ubrk.h>

namespace {

constexpr qint64 cancellationStep = 256;
// ASCII runs are fed in blocks this long (about 200 words of prose) between cancellation looks.
constexpr qsizetype asciiBlock = 1024;

bool isAscii(char16_t unit) { return unit < 0x80; }

// No rule continues past a line feed, and a space continues only into another space (or into
// marks and format characters, which are not ASCII): so the segmentation before `at` and after it
// is the same whether the two parts are counted together or apart.
bool isSplit(const char16_t *text, qsizetype at) {
    const char16_t before = text[at - 1];
    const char16_t after = text[at];
    return isAscii(after) && (before == u'\n' || (before == u' ' && after != u' '));
}

// The last split in (runStart, nonAscii), or runStart (itself a split) when there is none.
qsizetype lastSplitBefore(const char16_t *text, qsizetype runStart, qsizetype nonAscii) {
    for (qsizetype at = nonAscii - 1; at > runStart; --at) {
        if (isSplit(text, at)) return at;
    }
    return runStart;
}

// The first split after `nonAscii` followed by a long enough ASCII run, or the end of the text.
qsizetype pieceEnd(const char16_t *text, qsizetype length, qsizetype nonAscii) {
    qsizetype i = nonAscii + 1;
    while (true) {
        while (i < length && !isAscii(text[i])) ++i;
        if (i >= length) return length;
        const qsizetype runEnd = i + asciiscan::asciiPrefixLength(text + i, length - i);
        const qsizetype lastStart = runEnd == length ? runEnd - 1 : runEnd - icupieces::minimumFastRunAfterPiece;
        for (qsizetype at = i + 1; at <= lastStart; ++at) {
            if (isSplit(text, at)) return at;
        }
        if (runEnd == length) return length;
        i = runEnd;
    }
}

} // namespace

WordCounter::WordCounter(const CountingCancellation &cancellation) : m_cancellation(cancellation) {}

std::optional<qint64> WordCounter::count(QStringView text) {
    const char16_t *units = text.utf16();
    const qsizetype length = text.size();
    qsizetype position = 0;
    while (position < length) {
        const qsizetype nonAscii = position + asciiscan::asciiPrefixLength(units + position, length - position);
        if (nonAscii == length) {
            if (!countAscii(units + position, length - position)) return std::nullopt;
            break;
        }
        const qsizetype split = lastSplitBefore(units, position, nonAscii);
        if (!countAscii(units + position, split - position)) return std::nullopt;
        const qsizetype end = icupieces::limitPieceEnd(units, split, pieceEnd(units, length, nonAscii));
        if (!countWithIcu(units + split, end - split)) return std::nullopt;
        position = end;
    }
    return m_words;
}

bool WordCounter::countAscii(const char16_t *text, qsizetype length) {
    for (qsizetype done = 0; done < length; done += asciiBlock) {
        const qint64 before = m_scanner.wordsSoFar();
        m_scanner.feed(text + done, qMin(asciiBlock, length - done));
        if (m_cancellation.isCancelledAfter(m_words + before, m_words + m_scanner.wordsSoFar(), cancellationStep))
            return false;
    }
    return addWords(m_scanner.finish());
}

bool WordCounter::countWithIcu(const char16_t *text, qsizetype length) {
    icu::BreakIterator &iterator = icubreak::wordIterator();
    icubreak::setText(iterator, text, length);
    iterator.first();
    while (iterator.next() != icu::BreakIterator::DONE) {
        if (iterator.getRuleStatus() >= UBRK_WORD_NONE_LIMIT && !addWords(1)) return false;
    }
    return true;
}

bool WordCounter::addWords(qint64 words) {
    const qint64 before = m_words;
    m_words += words;
    return !m_cancellation.isCancelledAfter(before, m_words, cancellationStep);
}

// Counts the words of UTF-16 text as ICU's word iterator segments it.
#include "statistics/WordCounter.h"

#include "statistics/IcuBreakIterators.h"
#include "statistics/IcuPieces.h"
#include "statistics/WordBreakClasses.h"

#include <unicode/brkiter.h>
#include <unicode/ubrk.h>

namespace {

constexpr qint64 cancellationStep = 256;
// Runs are fed in blocks this long (about 200 words of prose) between cancellation looks.
constexpr qsizetype runBlock = 1024;

using wordclasses::provenPrefixLength;

// A split where ICU's rules never read across: after a character that no rule joins to what
// follows (Other, a space, a line break), before one that does not attach to it (not a mark) and
// that ICU is not needed for. The segmentation before `at` and after it is the same whether the
// two parts are counted together or apart.
bool isSplit(const quint16 *classes, const char16_t *text, qsizetype at) {
    return (classes[text[at - 1]] & wordclasses::Breaker) &&
           !(classes[text[at]] & (wordclasses::Transparent | wordclasses::Unproven));
}

// The last split in (runStart, unproven), or runStart (itself a split) when there is none.
qsizetype lastSplitBefore(const quint16 *classes, const char16_t *text, qsizetype runStart, qsizetype unproven) {
    for (qsizetype at = unproven - 1; at > runStart; --at) {
        if (isSplit(classes, text, at)) return at;
    }
    return runStart;
}

// The first split after `unproven` followed by a long enough run of known classes, or the end.
qsizetype pieceEnd(const quint16 *classes, const char16_t *text, qsizetype length, qsizetype unproven) {
    qsizetype i = unproven + 1;
    while (true) {
        while (i < length && (classes[text[i]] & wordclasses::Unproven)) ++i;
        if (i >= length) return length;
        const qsizetype runEnd = i + provenPrefixLength(text + i, length - i);
        const qsizetype lastStart = runEnd == length ? runEnd - 1 : runEnd - icupieces::minimumFastRunAfterPiece;
        for (qsizetype at = i + 1; at <= lastStart; ++at) {
            if (isSplit(classes, text, at)) return at;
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
    const quint16 *classes = wordclasses::table();
    qsizetype position = 0;
    while (position < length) {
        const qsizetype unproven = position + provenPrefixLength(units + position, length - position);
        if (unproven == length) {
            if (!countRun(units + position, length - position)) return std::nullopt;
            break;
        }
        const qsizetype split = lastSplitBefore(classes, units, position, unproven);
        if (!countRun(units + position, split - position)) return std::nullopt;
        const qsizetype end = icupieces::limitPieceEnd(units, split, pieceEnd(classes, units, length, unproven));
        if (!countWithIcu(units + split, end - split)) return std::nullopt;
        position = end;
    }
    return m_words;
}

bool WordCounter::countRun(const char16_t *text, qsizetype length) {
    for (qsizetype done = 0; done < length; done += runBlock) {
        const qint64 before = m_scanner.wordsSoFar();
        m_scanner.feed(text + done, qMin(runBlock, length - done));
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

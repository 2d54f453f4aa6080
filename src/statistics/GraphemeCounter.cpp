// Counts user-perceived characters (extended grapheme clusters) and line breaks of UTF-16 text.
#include "statistics/GraphemeCounter.h"

#include "statistics/AsciiScan.h"
#include "statistics/IcuBreakIterators.h"
#include "statistics/IcuPieces.h"
#include "statistics/SimpleGraphemeUnits.h"

#include <unicode/brkiter.h>

namespace {

constexpr qint64 cancellationStep = 1024;
// Simple runs are counted in blocks of this many code units, one cancellation look per block at most.
constexpr qsizetype simpleBlock = 1024;

using simplegraphemes::isSimple;
using simplegraphemes::simplePrefixLength;

bool isCrLf(const char16_t *text, qsizetype at) { return text[at] == u'\r' && text[at + 1] == u'\n'; }

// A boundary between two simple units is a cluster boundary unless it splits CR LF, and no
// cluster rule reads across it. Returns the last such split at or before `other` - 1, or
// `runStart` (itself a safe split) when there is none.
qsizetype lastSplitBefore(const char16_t *text, qsizetype runStart, qsizetype other) {
    qsizetype split = other - 1; // the character before may take marks that follow it
    if (split <= runStart) return runStart;
    if (isCrLf(text, split - 1)) --split;
    return split;
}

// The first safe split after `other` that is followed by a long enough simple run, or the end.
qsizetype pieceEnd(const char16_t *text, qsizetype length, qsizetype other) {
    qsizetype i = other + 1;
    while (true) {
        while (i < length && !isSimple(text[i])) ++i;
        if (i >= length) return length;
        const qsizetype runEnd = i + simplePrefixLength(text + i, length - i);
        if (runEnd - i >= icupieces::minimumFastRunAfterPiece || runEnd == length) {
            // text[i] may still be taken by a prepended character before it; split after it.
            if (runEnd - i < 3) return length;
            return isCrLf(text, i) ? i + 2 : i + 1;
        }
        i = runEnd;
    }
}

} // namespace

GraphemeCounter::GraphemeCounter(const CountingCancellation &cancellation) : m_cancellation(cancellation) {}

std::optional<GraphemeCounter::Counts> GraphemeCounter::count(QStringView text) {
    const char16_t *units = text.utf16();
    const qsizetype length = text.size();
    qsizetype position = 0;
    while (position < length) {
        const qsizetype other = position + simplePrefixLength(units + position, length - position);
        if (other == length) {
            if (!countSimple(units + position, length - position)) return std::nullopt;
            break;
        }
        const qsizetype split = lastSplitBefore(units, position, other);
        if (!countSimple(units + position, split - position)) return std::nullopt;
        const qsizetype end = icupieces::limitPieceEnd(units, split, pieceEnd(units, length, other));
        if (!countWithIcu(units + split, end - split)) return std::nullopt;
        position = end;
    }
    return m_counts;
}

bool GraphemeCounter::countSimple(const char16_t *text, qsizetype length) {
    qsizetype done = 0;
    while (done < length) {
        qsizetype block = qMin(simpleBlock, length - done);
        if (done + block < length && isCrLf(text, done + block - 1)) ++block;
        const asciiscan::LineBreaks breaks = asciiscan::countLineBreaks(text + done, block);
        add(block - breaks.crLfPairs, breaks.breaks);
        if (m_cancelled) return false;
        done += block;
    }
    return true;
}

bool GraphemeCounter::countWithIcu(const char16_t *text, qsizetype length) {
    icu::BreakIterator &iterator = icubreak::characterIterator();
    icubreak::setText(iterator, text, length);
    // A cluster that is CR, LF or CR LF is exactly one line break; scanning the piece says the same.
    const asciiscan::LineBreaks breaks = asciiscan::countLineBreaks(text, length);
    m_counts.lineBreaks += breaks.breaks;
    iterator.first();
    while (iterator.next() != icu::BreakIterator::DONE) {
        add(1, 0);
        if (m_cancelled) return false;
    }
    return true;
}

void GraphemeCounter::add(qint64 characters, qint64 lineBreaks) {
    const qint64 before = m_counts.characters;
    m_counts.characters += characters;
    m_counts.lineBreaks += lineBreaks;
    if (m_cancellation.isCancelledAfter(before, m_counts.characters, cancellationStep)) m_cancelled = true;
}

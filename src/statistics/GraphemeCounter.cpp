// Counts user-perceived characters (extended grapheme clusters) and line breaks of UTF-16 text.
#include "statistics/GraphemeCounter.h"

#include "statistics/AsciiScan.h"
#include "statistics/GraphemeBreakClasses.h"
#include "statistics/IcuBreakIterators.h"
#include "statistics/IcuPieces.h"

#include <unicode/brkiter.h>

namespace {

using namespace graphemeclasses;

constexpr qint64 cancellationStep = 1024;
// Runs are counted in blocks of this many code units, one cancellation look per block at most.
constexpr qsizetype runBlock = 1024;

bool isCrLf(const char16_t *text, qsizetype at) { return text[at] == u'\r' && text[at + 1] == u'\n'; }

// A split where no cluster rule reads across: a boundary between two units of known kinds, and
// not one that a virama before it could still bridge to the consonant after it.
bool isSplit(const quint8 *entries, const char16_t *text, qsizetype at) {
    const quint8 before = entries[text[at - 1]];
    const quint8 after = entries[text[at]];
    return kindOf(before) != Unproven && kindOf(after) != Unproven && !joins(kindOf(before), kindOf(after)) &&
           !((after & LinkingConsonant) && (before & MarkWithClass));
}

// The last split in (runStart, unproven), or runStart (itself a split) when there is none.
qsizetype lastSplitBefore(const quint8 *entries, const char16_t *text, qsizetype runStart, qsizetype unproven) {
    for (qsizetype at = unproven - 1; at > runStart; --at) {
        if (isSplit(entries, text, at)) return at;
    }
    return runStart;
}

// The first split after `unproven` followed by a long enough run of known kinds, or the end.
qsizetype pieceEnd(const quint8 *entries, const char16_t *text, qsizetype length, qsizetype unproven) {
    qsizetype i = unproven + 1;
    while (true) {
        while (i < length && kindOf(entries[text[i]]) == Unproven) ++i;
        if (i >= length) return length;
        const qsizetype runEnd = i + provenPrefixLength(text + i, length - i);
        const qsizetype lastStart = runEnd == length ? runEnd - 1 : runEnd - icupieces::minimumFastRunAfterPiece;
        for (qsizetype at = i + 1; at <= lastStart; ++at) {
            if (isSplit(entries, text, at)) return at;
        }
        if (runEnd == length) return length;
        i = runEnd;
    }
}

} // namespace

GraphemeCounter::GraphemeCounter(const CountingCancellation &cancellation) : m_cancellation(cancellation) {}

std::optional<GraphemeCounter::Counts> GraphemeCounter::count(QStringView text) {
    const quint8 *entries = table();
    const char16_t *units = text.utf16();
    const qsizetype length = text.size();
    qsizetype position = 0;
    while (position < length) {
        const qsizetype unproven = position + provenPrefixLength(units + position, length - position);
        if (unproven == length) {
            if (!countRun(units + position, length - position)) return std::nullopt;
            break;
        }
        const qsizetype split = lastSplitBefore(entries, units, position, unproven);
        if (!countRun(units + position, split - position)) return std::nullopt;
        const qsizetype end = icupieces::limitPieceEnd(units, split, pieceEnd(entries, units, length, unproven));
        if (!countWithIcu(units + split, end - split)) return std::nullopt;
        position = end;
    }
    return m_counts;
}

bool GraphemeCounter::countRun(const char16_t *text, qsizetype length) {
    const quint8 *entries = table();
    Kind previous = Control; // the run starts after a boundary
    qsizetype done = 0;
    while (done < length) {
        qsizetype block = qMin(runBlock, length - done);
        if (done + block < length && isCrLf(text, done + block - 1)) ++block;
        const char16_t *units = text + done;
        qint64 clusters = 0;
        for (qsizetype i = 0; i < block;) {
            // After an Other, LF or Control, simple units start one cluster each but the LF of CR LF.
            if (previous == Other || previous == LF || previous == Control) {
                const qsizetype simple = simplePrefixLength(units + i, block - i);
                if (simple > 0) {
                    clusters += simple - asciiscan::countLineBreaks(units + i, simple).crLfPairs;
                    i += simple;
                    previous = kindOf(entries[units[i - 1]]);
                    if (i == block) break;
                }
            }
            const Kind current = kindOf(entries[units[i]]);
            Q_ASSERT(current != Unproven);
            if (!joins(previous, current)) ++clusters;
            previous = current;
            ++i;
        }
        add(clusters, asciiscan::countLineBreaks(units, block).breaks);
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

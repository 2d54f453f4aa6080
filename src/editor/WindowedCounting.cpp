// Windows cut after their last line break, counted one after another in the same memory.
#include "editor/WindowedCounting.h"

#include <algorithm>
#include <cstring>

namespace {

// Just after the last line break whose end the window shows; 0 when there is none.
qsizetype cutAfterLastLineBreak(const char16_t *window, qsizetype filled) {
    for (qsizetype i = filled - 1; i >= 0; --i) {
        // Scanning backwards, a CR met before the end has no LF after it (that LF was seen first).
        if (window[i] == u'\n' || (window[i] == u'\r' && i + 1 < filled)) return i + 1;
    }
    return 0;
}

// Scratch with room for `length` units, keeping the `keep` units it had; null without memory.
char16_t *windowOfLength(PageBuffer &scratch, qsizetype length, qsizetype keep) {
    constexpr qsizetype unit = sizeof(char16_t);
    if (!scratch.reserve(length * unit, keep * unit)) return nullptr;
    return reinterpret_cast<char16_t *>(scratch.data());
}

} // namespace

std::optional<DocumentStatistics> countInWindows(const TextSnapshot &snapshot, StatisticsMetrics metrics,
                                                 const StatisticsCalculator &calculator,
                                                 const StatisticsCancellationToken *token, PageBuffer &scratch,
                                                 qsizetype windowLength) {
    // A text in one piece (or none) is counted where it lies.
    if (snapshot.pieces().size() <= 1) {
        const TextSnapshot::Piece *piece = snapshot.pieces().empty() ? nullptr : &snapshot.pieces().front();
        return calculator(piece ? QStringView(piece->chunk).sliced(piece->offset, piece->length) : QStringView(),
                          metrics, token);
    }
    qsizetype capacity = std::max<qsizetype>(1, std::min(windowLength, snapshot.length()));
    char16_t *window = windowOfLength(scratch, capacity, 0);
    if (!window) return std::nullopt;
    qsizetype filled = 0;
    DocumentStatistics sum;
    qint64 windows = 0;
    const auto count = [&](qsizetype length) {
        const std::optional<DocumentStatistics> part =
            calculator(QStringView(window, length), metrics, token);
        if (!part) return false;
        sum.add(*part);
        ++windows;
        return true;
    };

    for (const TextSnapshot::Piece &piece : snapshot.pieces()) {
        QStringView rest = QStringView(piece.chunk).sliced(piece.offset, piece.length);
        while (!rest.isEmpty()) {
            if (filled == capacity) {
                const qsizetype cut = cutAfterLastLineBreak(window, filled);
                if (cut == 0) {
                    capacity = std::min(2 * capacity, snapshot.length());
                    window = windowOfLength(scratch, capacity, filled);
                    if (!window) return std::nullopt;
                } else {
                    if (!count(cut)) return std::nullopt;
                    std::memmove(window, window + cut, size_t(filled - cut) * sizeof(char16_t));
                    filled -= cut;
                }
            }
            const qsizetype take = std::min(rest.size(), capacity - filled);
            std::memcpy(window + filled, rest.utf16(), size_t(take) * sizeof(char16_t));
            filled += take;
            rest = rest.sliced(take);
        }
    }
    if (filled > 0 && !count(filled)) return std::nullopt;
    if (sum.lines && windows > 1) *sum.lines -= windows - 1;
    return sum;
}

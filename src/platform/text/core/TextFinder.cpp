// Chunked case-insensitive search over a storage, forwards and backwards with wrap-around.
#include "platform/text/core/TextFinder.h"

#include "platform/text/core/TextStorage.h"

namespace {

// Searches by copying overlapping stretches of the storage one at a time, so memory use depends on
// the stretch and the needle, not on the text. Both search functions take a half-open range of
// match starts, not of characters. find() turns the given offset into two such ranges, the near
// side first and then the rest, so no start is tried twice.
constexpr qsizetype kChunk = qsizetype(1) << 20;

QString &sharedFindString() {
    static QString string;
    return string;
}

// First match starting in [from, to).
std::optional<TextRange> searchForward(const TextStorage &storage, const QString &needle, qsizetype from,
                                       qsizetype to) {
    const qsizetype n = needle.size();
    for (qsizetype start = from; start < to; start += kChunk) {
        // The extra n - 1 characters let a match starting at the window's last position fit whole.
        // They stay inside the text because find() passes a to of at most length - n + 1.
        const qsizetype count = std::min(kChunk, to - start) + n - 1;
        const QString chunk = storage.substring({start, count});
        const qsizetype index = chunk.indexOf(needle, 0, Qt::CaseInsensitive);
        if (index >= 0 && start + index < to) return TextRange{start + index, n};
    }
    return std::nullopt;
}

// Last match starting in [from, to).
std::optional<TextRange> searchBackward(const TextStorage &storage, const QString &needle, qsizetype from,
                                        qsizetype to) {
    const qsizetype n = needle.size();
    for (qsizetype end = to; end > from; end -= kChunk) {
        const qsizetype start = std::max(from, end - kChunk);
        const QString chunk = storage.substring({start, end - start + n - 1});
        const qsizetype index = chunk.lastIndexOf(needle, -1, Qt::CaseInsensitive);
        if (index >= 0 && start + index < end) return TextRange{start + index, n};
    }
    return std::nullopt;
}

} // namespace

std::optional<TextRange> TextFinder::find(const TextStorage &storage, const QString &needle, qsizetype from,
                                          Direction direction) {
    const qsizetype length = storage.length();
    if (needle.isEmpty() || needle.size() > length) return std::nullopt;
    from = std::clamp<qsizetype>(from, 0, length);
    // One past the last possible start: 10 characters and a needle of 3 give 8, so starts run from
    // 0 to 7.
    const qsizetype lastStart = length - needle.size() + 1;
    if (direction == Direction::Forward) {
        if (auto match = searchForward(storage, needle, std::min(from, lastStart), lastStart)) return match;
        return searchForward(storage, needle, 0, std::min(from, lastStart));
    }
    // Turns a limit on a match's end into one on its start: from 6 with a needle of 3 gives 4, so
    // the last start tried is 3, whose match ends at 6.
    const qsizetype before = std::max<qsizetype>(from - needle.size() + 1, 0);
    if (auto match = searchBackward(storage, needle, 0, std::min(before, lastStart))) return match;
    return searchBackward(storage, needle, std::min(before, lastStart), lastStart);
}

QString TextFinder::findString() { return sharedFindString(); }

void TextFinder::setFindString(const QString &string) { sharedFindString() = string; }

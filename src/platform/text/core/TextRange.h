// A range of UTF-16 code units in a text: the one way offsets and lengths travel in the text system.
#pragma once

#include <QtGlobal>
#include <algorithm>

struct TextRange {
    qsizetype location = 0;
    qsizetype length = 0;

    constexpr qsizetype end() const { return location + length; }
    constexpr bool isEmpty() const { return length == 0; }
    // True when the range lies inside a text of the given length (negative parts never do).
    constexpr bool isWithin(qsizetype textLength) const {
        return location >= 0 && length >= 0 && location <= textLength && length <= textLength - location;
    }
    constexpr bool contains(qsizetype offset) const { return offset >= location && offset < end(); }
    // The part of this range inside [0, textLength); empty at the nearest end when they do not meet.
    constexpr TextRange clampedTo(qsizetype textLength) const {
        const qsizetype from = std::clamp<qsizetype>(location, 0, textLength);
        const qsizetype to = std::clamp<qsizetype>(length > 0 ? end() : location, from, textLength);
        return {from, to - from};
    }
    friend constexpr bool operator==(const TextRange &, const TextRange &) = default;
};

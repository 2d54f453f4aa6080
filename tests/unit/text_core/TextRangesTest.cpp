// TextRanges: merging range lists and carrying offsets across a replacement.
#include "platform/text/core/TextRanges.h"

#include <gtest/gtest.h>

namespace {

TEST(TextRangesTest, MergedSortsAndJoinsOverlappingAndTouchingRanges) {
    struct Case {
        const char *name;
        QList<TextRange> in;
        QList<TextRange> out;
    };
    const Case cases[] = {
        {"empty list", {}, {}},
        {"unsorted and disjoint", {{7, 2}, {0, 3}}, {{0, 3}, {7, 2}}},
        {"overlap", {{0, 4}, {2, 5}}, {{0, 7}}},
        {"touching ends join", {{3, 2}, {0, 3}}, {{0, 5}}},
        {"one inside another", {{0, 10}, {2, 1}}, {{0, 10}}},
        {"empty ranges are kept unless they meet another", {{4, 0}, {9, 0}, {0, 4}}, {{0, 4}, {9, 0}}},
        {"same start, longest wins", {{2, 1}, {2, 6}, {2, 3}}, {{2, 6}}},
    };
    for (const Case &c : cases) EXPECT_EQ(TextRanges::merged(c.in), c.out) << c.name;
}

TEST(TextRangesTest, OffsetAfterReplacementKeepsBeforeShiftsAfterAndAsksInside) {
    // Characters 2..4 (a surrogate pair and one more) replaced by one character.
    const TextRange replaced{2, 3};
    const std::pair<qsizetype, qsizetype> cases[] = {{0, 0}, {2, 2}, {3, -1}, {4, -1}, {5, 3}, {9, 7}};
    for (const auto &[offset, expected] : cases)
        EXPECT_EQ(TextRanges::offsetAfterReplacement(replaced, offset, 1, -1), expected) << offset;
    // An insertion (an empty replaced range) pushes the offsets after it, not the one at it.
    EXPECT_EQ(TextRanges::offsetAfterReplacement({4, 0}, 4, 3, -1), 4);
    EXPECT_EQ(TextRanges::offsetAfterReplacement({4, 0}, 5, 3, -1), 8);
}

} // namespace

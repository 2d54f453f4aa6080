// SelectionRemapping: selections mapped through removed lines.
#include "editor/SelectionRemapping.h"

#include <gtest/gtest.h>

namespace {

// Checks how selections, given as location and length, move when ranges of text are taken out.
// Each table row holds a selection, the removed ranges in offsets of the text before removal, and
// the selection expected afterwards, and one loop runs the rows through rangesAfterRemoval. A
// second test asks offsetAfterRemoval about single offsets near the start of the text.
struct RemovalCase {
    const char *what;
    QList<TextRange> selection;
    QList<TextRange> removed;
    QList<TextRange> expected;
};

} // namespace

TEST(SelectionRemapping, MapsSelectionsThroughRemovals) {
    // Take {3, 10}: its start 3 lies in {2, 3} and becomes 2, its end 13 lies in {11, 4} and
    // becomes 11 - 3 = 8, which gives {2, 6}.
    const RemovalCase cases[] = {
        {"nothing removed", {{5, 3}}, {}, {{5, 3}}},
        {"removal above keeps the same text selected", {{10, 4}}, {{0, 3}, {5, 2}}, {{5, 4}}},
        {"removal below changes nothing", {{1, 2}}, {{6, 4}}, {{1, 2}}},
        {"selected lines removed collapse to where they were", {{4, 6}}, {{4, 6}}, {{4, 0}}},
        {"a caret inside a removed range moves to its start", {{7, 0}}, {{5, 4}}, {{5, 0}}},
        {"an offset at a removed range's end moves to its start", {{9, 2}}, {{5, 4}}, {{5, 2}}},
        {"the second range's start counts what went before it", {{12, 0}}, {{0, 2}, {10, 4}}, {{8, 0}}},
        {"a selection spanning a removal shrinks by it", {{2, 10}}, {{4, 3}}, {{2, 7}}},
        {"start inside one removal, end inside another", {{3, 10}}, {{2, 3}, {11, 4}}, {{2, 6}}},
        {"unsorted and overlapping removals are merged", {{20, 1}}, {{8, 4}, {0, 2}, {10, 5}}, {{11, 1}}},
        {"several selections", {{0, 1}, {6, 2}}, {{2, 3}}, {{0, 1}, {3, 2}}},
        {"empty removed ranges remove nothing", {{6, 2}}, {{3, 0}}, {{6, 2}}},
        {"negative ranges are ignored", {{6, 2}}, {{-4, 2}, {0, -1}}, {{6, 2}}},
    };
    for (const RemovalCase &c : cases) {
        const QList<TextRange> result = SelectionRemapping::rangesAfterRemoval(c.selection, c.removed);
        // Stops here on a mismatch, since the loop below indexes both lists.
        ASSERT_EQ(result.size(), c.expected.size()) << c.what;
        for (qsizetype i = 0; i < result.size(); ++i) {
            EXPECT_EQ(result[i].location, c.expected[i].location) << c.what;
            EXPECT_EQ(result[i].length, c.expected[i].length) << c.what;
        }
    }
}

TEST(SelectionRemapping, NeverGoesBelowZero) {
    // Offset 3 must stop at 0, where plain subtraction gives -2.
    EXPECT_EQ(SelectionRemapping::offsetAfterRemoval(0, {{0, 5}}), 0);
    EXPECT_EQ(SelectionRemapping::offsetAfterRemoval(3, {{0, 5}}), 0);
    EXPECT_EQ(SelectionRemapping::offsetAfterRemoval(6, {{0, 5}}), 1);
}

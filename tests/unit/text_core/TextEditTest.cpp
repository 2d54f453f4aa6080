// Folding several edits of one session into one report.
#include "platform/text/core/TextEdit.h"

#include <gtest/gtest.h>

namespace {

// Feeds each row's edits, in order, to one TextEdit through accumulate, then compares the merged
// actions, range and length change. A step's range counts in the text as that step finds it, while
// the expected range counts in the text after the last step. A later edit can therefore shift, cut
// or swallow what an earlier one left.
constexpr auto C = TextEditActions(TextEditAction::Characters);
constexpr auto A = TextEditActions(TextEditAction::Attributes);

struct Step {
    TextEditActions actions;
    TextRange before;
    qsizetype delta;
};

TEST(TextEditTest, ReportCoversEveryEditInFinalCoordinates) {
    const struct {
        const char *name;
        std::vector<Step> steps;
        TextEdit expected;
    } cases[] = {
        {"one replacement", {{C, {4, 3}, 2}}, {C, {4, 5}, 2}},
        {"typing two characters", {{C, {5, 0}, 1}, {C, {6, 0}, 1}}, {C, {5, 2}, 2}},
        {"insert before an earlier edit shifts it", {{C, {10, 0}, 3}, {C, {2, 0}, 1}}, {C, {2, 12}, 4}},
        {"insert after an earlier edit", {{C, {2, 0}, 1}, {C, {10, 2}, -2}}, {C, {2, 8}, -1}},
        {"delete swallowing an earlier edit", {{C, {5, 0}, 3}, {C, {4, 6}, -6}}, {C, {4, 0}, -3}},
        {"delete ending inside an earlier edit", {{C, {5, 0}, 4}, {C, {3, 4}, -4}}, {C, {3, 2}, 0}},
        {"attributes then characters", {{A, {0, 4}, 0}, {C, {2, 1}, 0}}, {A | C, {0, 4}, 0}},
        {"characters then attributes after them", {{C, {0, 0}, 2}, {A, {6, 2}, 0}}, {A | C, {0, 8}, 2}},
        {"empty replacement", {{C, {3, 0}, 0}}, {C, {3, 0}, 0}},
    };
    for (const auto &c : cases) {
        TextEdit edit;
        // Inserting 4 at 5 marks [5, 9); deleting {3, 4} takes [3, 7), so two inserted characters
        // are left at [3, 5), giving {3, 2} and a change of 4 - 4 = 0.
        for (const Step &step : c.steps) edit.accumulate(step.actions, step.before, step.delta);
        EXPECT_EQ(edit.actions, c.expected.actions) << c.name;
        EXPECT_EQ(edit.range, c.expected.range) << c.name;
        EXPECT_EQ(edit.changeInLength, c.expected.changeInLength) << c.name;
    }
}

} // namespace

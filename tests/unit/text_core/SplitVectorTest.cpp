// Gap buffer of values against a plain vector, with gaps small enough to grow on every few edits.
#include "platform/text/core/SplitVector.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// Reads through valueAt one index at a time, so the result shows the values in logical order
// wherever the gap lies.
std::vector<int> contents(const SplitVector<int> &vector) {
    std::vector<int> result;
    for (qsizetype i = 0; i < vector.length(); ++i) result.push_back(vector.valueAt(i));
    return result;
}

TEST(SplitVectorTest, InsertsAndDeletesAroundTheGap) {
    SplitVector<int> vector(1, 2);
    const int first[] = {1, 2, 3, 4, 5};
    vector.insertFromArray(0, first, 5);
    vector.insert(2, 9);      // 1 2 9 3 4 5
    vector.deleteRange(0, 1); // 2 9 3 4 5
    vector.insert(5, 7);      // append at the very end
    vector.setValueAt(0, 8);
    EXPECT_EQ(contents(vector), (std::vector<int>{8, 9, 3, 4, 5, 7}));
    // The end is exclusive: indexes 1 to 3 turn 9 3 4 into 19 13 14, and the 5 at index 4 stays.
    vector.rangeAddDelta(1, 4, 10); // crosses wherever the gap is
    EXPECT_EQ(contents(vector), (std::vector<int>{8, 19, 13, 14, 5, 7}));
    vector.deleteRange(0, vector.length());
    EXPECT_EQ(vector.length(), 0);
    EXPECT_TRUE(vector.check());
}

TEST(SplitVectorTest, RandomEditsMatchAVector) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
        std::mt19937 rng(seed);
        SplitVector<int> vector(1, 3);
        std::vector<int> model;
        for (int step = 0; step < 2000; ++step) {
            const qsizetype size = qsizetype(model.size());
            // May equal size, so insertions also land at the very end, and deletions and range
            // additions there are empty.
            const qsizetype at = std::uniform_int_distribution<qsizetype>(0, size)(rng);
            switch (rng() % 3) {
            case 0: {
                // Zero to five values; an empty insertion must leave the vector unchanged.
                std::vector<int> values(rng() % 6);
                for (int &v : values) v = int(rng() % 1000);
                vector.insertFromArray(at, values.data(), qsizetype(values.size()));
                model.insert(model.begin() + at, values.begin(), values.end());
                break;
            }
            case 1: {
                // Clipped to what follows `at`. Deletions take at most four values and insertions
                // add up to five, so the vector tends to grow over the run.
                const qsizetype count =
                    std::uniform_int_distribution<qsizetype>(0, std::min<qsizetype>(size - at, 4))(rng);
                vector.deleteRange(at, count);
                model.erase(model.begin() + at, model.begin() + at + count);
                break;
            }
            default: {
                // Half open like the loop over the model, and `to` may equal `at`, which must
                // change nothing.
                const qsizetype to = std::uniform_int_distribution<qsizetype>(at, size)(rng);
                vector.rangeAddDelta(at, to, 3);
                for (qsizetype i = at; i < to; ++i) model[i] += 3;
            }
            }
            ASSERT_TRUE(vector.check());
            // Compared after each step, so a failure names the first edit that went wrong, and the
            // fixed seed replays it.
            ASSERT_EQ(contents(vector), model) << "seed " << seed << " step " << step;
        }
    }
}

} // namespace

// Partition starts with a lazy step, checked against a plain list of starts.
#include "platform/text/core/Partitioning.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// The loop runs up to and including partitions(), so the result has one entry more than there are
// partitions. The last one is the sentinel, the end of the text, which gives the list the same
// shape as `model` in the random test.
std::vector<qsizetype> positions(const Partitioning &partitioning) {
    std::vector<qsizetype> result;
    for (qsizetype p = 0; p <= partitioning.partitions(); ++p) result.push_back(partitioning.positionFromPartition(p));
    return result;
}

TEST(PartitioningTest, FindsThePartitionOfAPosition) {
    Partitioning partitioning;
    partitioning.reset(10);
    // Inserted at index 1, because partition 0 already starts at 0 after the reset.
    const qsizetype starts[] = {3, 7};
    partitioning.insertPartitions(1, starts);
    // Starts 0 3 7, sentinel 10.
    const struct {
        // A position equal to a start belongs to the partition that begins there: 3 gives 1, while
        // 2 still gives 0. Positions outside the text are clamped, so -5 gives the first
        // partition, and both the end 10 and 99 give the last.
        qsizetype position;
        qsizetype partition;
    } cases[] = {{-5, 0}, {0, 0}, {2, 0}, {3, 1}, {6, 1}, {7, 2}, {9, 2}, {10, 2}, {99, 2}};
    for (const auto &c : cases) EXPECT_EQ(partitioning.partitionFromPosition(c.position), c.partition) << c.position;
}

TEST(PartitioningTest, PendingStepIsAppliedWhereverTheNextEditLands) {
    Partitioning partitioning(1, 2);
    partitioning.reset(100);
    const qsizetype starts[] = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    partitioning.insertPartitions(1, starts);
    partitioning.insertText(5, 5);  // starts after 50 move: 65 75 85 95, sentinel 105
    partitioning.insertText(2, -2); // before the step: 28 38 48 63 73 83 93, sentinel 103
    partitioning.insertText(8, 1);  // after the step: 94, sentinel 104
    EXPECT_EQ(positions(partitioning), (std::vector<qsizetype>{0, 10, 20, 28, 38, 48, 63, 73, 83, 94, 104}));
    // Drops the starts 28, 38 and 48. The new start 30 then takes index 3, between 20 and 63, so
    // the order holds. No positions are read between the two edits, so the second must cope with
    // whatever step the first leaves pending.
    partitioning.removePartitions(3, 3);
    const qsizetype more[] = {30};
    partitioning.insertPartitions(3, more);
    EXPECT_EQ(positions(partitioning), (std::vector<qsizetype>{0, 10, 20, 30, 63, 73, 83, 94, 104}));
    EXPECT_EQ(partitioning.partitionFromPosition(62), 3);
    EXPECT_EQ(partitioning.check(), QString());
}

TEST(PartitioningTest, RandomOperationsMatchAList) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
        std::mt19937 rng(seed);
        Partitioning partitioning(1, 2);
        // One empty partition: its start and the sentinel, both 0. The sentinel stays the last
        // element throughout, hence `parts` is the size less one.
        std::vector<qsizetype> model{0, 0};
        for (int step = 0; step < 3000; ++step) {
            const qsizetype parts = qsizetype(model.size()) - 1;
            const int op = int(rng() % 3);
            if (op == 0) {
                // Text inserted or removed inside a partition (never more than it holds).
                const qsizetype p = std::uniform_int_distribution<qsizetype>(0, parts - 1)(rng);
                // A delta of -room empties the partition without pushing its end before its start.
                // Neighbouring starts may then be equal: 0 3 7 with -3 in partition 0 becomes 0 0
                // 4.
                const qsizetype room = model[p + 1] - model[p];
                const qsizetype delta = std::uniform_int_distribution<qsizetype>(-room, 6)(rng);
                partitioning.insertText(p, delta);
                for (qsizetype i = p + 1; i <= parts; ++i) model[i] += delta;
            } else if (op == 1) {
                // A new start inside partition p, strictly between its bounds.
                const qsizetype p = std::uniform_int_distribution<qsizetype>(0, parts - 1)(rng);
                // With fewer than two units there is no place strictly inside, and the
                // distribution would get a lower bound above its upper one.
                if (model[p + 1] - model[p] >= 2) {
                    const qsizetype at = std::uniform_int_distribution<qsizetype>(model[p] + 1, model[p + 1] - 1)(rng);
                    const qsizetype one[] = {at};
                    partitioning.insertPartitions(p + 1, one);
                    model.insert(model.begin() + p + 1, at);
                }
            } else if (parts > 1) {
                // Start 0 and the sentinel must survive. With four partitions and p = 2, count is
                // 1 or 2, so at most indexes 2 and 3 go and the sentinel at 4 stays.
                const qsizetype p = std::uniform_int_distribution<qsizetype>(1, parts - 1)(rng);
                const qsizetype count = std::uniform_int_distribution<qsizetype>(1, parts - p)(rng);
                partitioning.removePartitions(p, count);
                model.erase(model.begin() + p, model.begin() + p + count);
            }
            ASSERT_EQ(partitioning.check(), QString());
            ASSERT_EQ(positions(partitioning), model) << "seed " << seed << " step " << step;
            const qsizetype probe = std::uniform_int_distribution<qsizetype>(0, model.back())(rng);
            // The sentinel is left out of the search, so a probe at the end of the text falls in
            // the last partition. Among equal starts the last one wins: in 0 3 3 8, probe 3 gives
            // 2.
            const auto expected = std::upper_bound(model.begin(), model.end() - 1, probe) - model.begin() - 1;
            ASSERT_EQ(partitioning.partitionFromPosition(probe), std::max<qsizetype>(expected, 0));
        }
    }
}

} // namespace

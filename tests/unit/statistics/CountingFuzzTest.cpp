// The counting fuzz target on a fixed, bounded series of random inputs.
#include "fuzz/CountingFuzzTarget.h"

#include <gtest/gtest.h>
#include <random>

namespace {

TEST(CountingFuzzTest, RandomInputsMatchPlainIcu) {
    std::mt19937 random(20240611);
    std::vector<uint8_t> bytes;
    for (int run = 0; run < 4000; ++run) {
        bytes.resize(random() % 160);
        for (uint8_t &byte : bytes) byte = uint8_t(random());
        const std::string failure = countingfuzz::check(bytes.data(), bytes.size());
        ASSERT_TRUE(failure.empty()) << "run " << run << ": " << failure;
    }
}

} // namespace

// Random sessions of stacked windows from fixed seeds, checked against the
// reference model after every step, so that every test run covers what the
// stacking fuzz target explores.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "stacking_session.h"

namespace {

constexpr int kOperations = 2000;

std::vector<uint8_t> random_bytes(unsigned seed, size_t count) {
    std::mt19937 generator(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t &byte : bytes) {
        byte = static_cast<uint8_t>(generator() >> 24);
    }
    return bytes;
}

TEST(StackingInvariants, RandomSessionsKeepThePageTheCompositionOfTheModel) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<uint8_t> bytes = random_bytes(seed, 24 * kOperations);
        const StackingResult result = run_stacking_session(bytes, kOperations);
        EXPECT_EQ(result.failure, "");
        EXPECT_EQ(result.operations, kOperations);
        EXPECT_EQ(result.not_performed, std::vector<std::string>{});
        EXPECT_GE(result.deepest_stack, 6);
    }
}

} // namespace

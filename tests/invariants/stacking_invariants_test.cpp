// Random sessions of stacked windows from fixed seeds, checked against the
// reference model after every step, so that every test run covers what the
// stacking fuzz target explores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "byte_reader.h"
#include "stacking_session.h"

namespace {

constexpr int kOperations = 2000;

TEST(StackingInvariants, RandomSessionsKeepThePageTheCompositionOfTheModel) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<uint8_t> bytes = seeded_bytes(seed, 24 * kOperations);
        const StackingResult result = run_stacking_session(bytes, kOperations);
        EXPECT_EQ(result.failure, "");
        EXPECT_EQ(result.operations, kOperations);
        EXPECT_EQ(result.not_performed, std::vector<std::string>{});
        EXPECT_GE(result.deepest_stack, 6);
    }
}

} // namespace

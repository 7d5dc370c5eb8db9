/*
 * Checks the bookkeeping that maps a foreground and background to a numbered terminal pair.
 * Acquiring returns a number and whether the caller must define it first; releasing makes the
 * number available for other colours. Pair 0 is the answer when no number is free, so a limit of
 * 64 leaves 63 to hand out.
 */
#include "terminal/color_pairs.h"

#include <gtest/gtest.h>

#include <set>

using namespace textwin;
using namespace textwin::detail;

namespace {

TEST(ColorPairsTest, SameColoursShareOnePair) {
    ColorPairs pairs(64);
    const ColorPairs::Acquired first = pairs.acquire(3, 4);
    const ColorPairs::Acquired again = pairs.acquire(3, 4);
    EXPECT_GT(first.pair, 0);
    EXPECT_TRUE(first.needs_definition);
    EXPECT_EQ(again.pair, first.pair);
    EXPECT_FALSE(again.needs_definition);
    EXPECT_NE(pairs.acquire(4, 3).pair, first.pair);
}

TEST(ColorPairsTest, PastTheLimitFreedPairsAreReused) {
    ColorPairs pairs(64); // pairs 1-63
    std::set<int> handed_out;
    // The 63 steps cover the 8 x 8 combinations except (7, 7), which is kept for the request that
    // finds the table full.
    for (int i = 0; i < 63; ++i) {
        const ColorPairs::Acquired acquired = pairs.acquire(i % 8, i / 8);
        EXPECT_TRUE(acquired.needs_definition);
        handed_out.insert(acquired.pair);
    }
    EXPECT_EQ(handed_out.size(), 63u);
    EXPECT_EQ(*handed_out.begin(), 1);
    EXPECT_EQ(*handed_out.rbegin(), 63);

    const ColorPairs::Acquired full = pairs.acquire(7, 7);
    EXPECT_EQ(full.pair, 0) << "all in use: the terminal's default pair";

    const int freed = pairs.acquire(2, 3).pair; // (2, 3) was the 27th combination
    // (2, 3) has been acquired twice by now, in the loop and just above, so it is released twice.
    pairs.release(freed);
    pairs.release(freed);
    const ColorPairs::Acquired reused = pairs.acquire(7, 7);
    EXPECT_EQ(reused.pair, freed);
    EXPECT_TRUE(reused.needs_definition) << "the pair must be redefined for its new colours";

    const ColorPairs::Acquired old_colours = pairs.acquire(2, 3);
    EXPECT_EQ(old_colours.pair, 0) << "the freed pair no longer stands for its old colours";
}

TEST(ColorPairsTest, AfterReleaseAllKnownPairsNeedNoNewDefinition) {
    ColorPairs pairs(3); // pairs 1 and 2
    const int a = pairs.acquire(1, 0).pair;
    pairs.acquire(2, 0);
    pairs.release_all();
    const ColorPairs::Acquired again = pairs.acquire(1, 0);
    EXPECT_EQ(again.pair, a);
    EXPECT_FALSE(again.needs_definition);
    // Pair a is held again, so this must take over the number that (2, 0) had, and its colours
    // change.
    const ColorPairs::Acquired other = pairs.acquire(5, 5);
    EXPECT_NE(other.pair, 0);
    EXPECT_NE(other.pair, a);
    EXPECT_TRUE(other.needs_definition);
}

} // namespace

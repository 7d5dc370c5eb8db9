// Random window sessions from fixed seeds, so that every test run checks the
// save-under and clipping invariants that the window fuzz target explores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "byte_reader.h"
#include "window_session.h"

namespace {

constexpr int kOperations = 3000;

TEST(WindowInvariants, RandomSessionsLeaveTheDisplayAsTheyFoundIt) {
    static const struct {
        const char *what;
        SessionGeometry geometry;
        unsigned seed;
    } cases[] = {
        {"80x25 colour text, pages 0 to 3", {3, 80, 25}, 1},
        {"40x25 text, pages 0 to 7", {1, 40, 25}, 2},
        {"monochrome 80x25, pages 0 and 1", {7, 80, 25}, 3},
        {"graphics mode, no page to select", {4, 40, 25}, 4},
        {"3x3 display: only 1x1 windows", {3, 3, 3}, 5},
        {"odd 17x9 display", {2, 17, 9}, 6},
        {"256 columns, the most a byte addresses", {3, 256, 12}, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = seeded_bytes(c.seed, 40 * kOperations);
        const SessionResult result = run_window_session(c.geometry, bytes, kOperations);
        EXPECT_EQ(result.failure, "");
        // The session ran its whole length, reached every operation and
        // nested windows, so the checks above had something to check.
        EXPECT_EQ(result.operations, kOperations);
        EXPECT_EQ(result.not_performed, std::vector<std::string>{});
        EXPECT_GE(result.deepest_nesting, 3);
    }
}

} // namespace

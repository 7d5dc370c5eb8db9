// Cursor movement by scan code, on windows at (2, 1).
#include <cstdio>
#include <string>

#include "edit_fixture.h"

using namespace textwin;

namespace {

// The accepted codes lie between 0x47 and 0x50 with gaps at 0x49, 0x4A, 0x4C and 0x4E, so a plain
// range check would not do. The table below tries each gap and the codes just outside both ends.
constexpr uint16_t kHome = 0x47;
constexpr uint16_t kUp = 0x48;
constexpr uint16_t kLeftKey = 0x4B;
constexpr uint16_t kRightKey = 0x4D;
constexpr uint16_t kEnd = 0x4F;
constexpr uint16_t kDown = 0x50;
// Differs from the result of an accepted key, which is 0 because the wrap leaves the cursor inside
// the window.
constexpr int16_t kRefused = -1;

class CursorKeysTest : public EditTest {};

struct KeyCase {
    const char *what;
    int16_t width, height;
    // The whole 16-bit value has to match: 0x147 and 0x4B00 hold an accepted code in one byte and
    // are refused.
    uint16_t scan;
    int16_t col, row;         // the window cursor before
    int16_t result;           // -1 refused, else the status (always 0)
    int16_t end_col, end_row; // the window cursor after
};

// The key moves first, then each coordinate wraps by itself: below 1 it becomes the last, past the
// last it becomes 1, however far out it was. So Left from (40, 30) goes to 39 and then 1, with the
// row also becoming 1, and Right from column -5 gives 8.
const KeyCase kKeyCases[] = {
    // Accepted keys, inside.
    {"Home", 8, 4, kHome, 5, 3, 0, 1, 1},
    {"End", 8, 4, kEnd, 5, 2, 0, 1, 4},
    {"Up", 8, 4, kUp, 5, 3, 0, 5, 2},
    {"Down", 8, 4, kDown, 5, 3, 0, 5, 4},
    {"Left", 8, 4, kLeftKey, 5, 3, 0, 4, 3},
    {"Right", 8, 4, kRightKey, 5, 3, 0, 6, 3},
    // Each edge wraps within its own coordinate.
    {"Left at column 1", 8, 4, kLeftKey, 1, 3, 0, 8, 3},
    {"Right at the last column", 8, 4, kRightKey, 8, 3, 0, 1, 3},
    {"Up at row 1", 8, 4, kUp, 5, 1, 0, 5, 4},
    {"Down at the last row", 8, 4, kDown, 5, 4, 0, 5, 1},
    {"Right at the bottom-right corner", 8, 4, kRightKey, 8, 4, 0, 1, 4},
    {"Down at the bottom-right corner", 8, 4, kDown, 8, 4, 0, 8, 1},
    // Outside: both coordinates pass the wrap, whichever key moved.
    {"Up from column 0", 8, 4, kUp, 0, 3, 0, 8, 2},
    {"Up from column width + 4", 8, 4, kUp, 12, 3, 0, 1, 2},
    {"Right from column -5", 8, 4, kRightKey, -5, 2, 0, 8, 2},
    {"Left from far above", 8, 4, kLeftKey, 3, -6, 0, 2, 4},
    {"Down from far below", 8, 4, kDown, 3, 9, 0, 3, 1},
    {"Left from far right and below", 8, 4, kLeftKey, 40, 30, 0, 1, 1},
    {"Home from outside", 8, 4, kHome, -5, 20, 0, 1, 1},
    {"End from outside", 8, 4, kEnd, 30, -3, 0, 1, 4},
    // Narrow windows.
    {"Up in a one-row window", 8, 1, kUp, 3, 1, 0, 3, 1},
    {"Down in a one-row window", 8, 1, kDown, 3, 1, 0, 3, 1},
    {"End in a one-row window", 8, 1, kEnd, 3, 1, 0, 1, 1},
    {"Left in a one-column window", 1, 4, kLeftKey, 1, 2, 0, 1, 2},
    {"Right in a one-column window", 1, 4, kRightKey, 1, 2, 0, 1, 2},
    {"Down in a one-column window", 1, 4, kDown, 1, 2, 0, 1, 3},
    // Refused codes.
    {"0x00", 8, 4, 0x00, 5, 3, kRefused, 5, 3},
    {"F1 0x3B", 8, 4, 0x3B, 5, 3, kRefused, 5, 3},
    {"0x46, just below Home", 8, 4, 0x46, 5, 3, kRefused, 5, 3},
    {"PgUp 0x49", 8, 4, 0x49, 5, 3, kRefused, 5, 3},
    {"keypad minus 0x4A", 8, 4, 0x4A, 5, 3, kRefused, 5, 3},
    {"keypad 5 0x4C", 8, 4, 0x4C, 5, 3, kRefused, 5, 3},
    {"keypad plus 0x4E", 8, 4, 0x4E, 5, 3, kRefused, 5, 3},
    {"PgDn 0x51, just above Down", 8, 4, 0x51, 5, 3, kRefused, 5, 3},
    {"Del 0x53", 8, 4, 0x53, 5, 3, kRefused, 5, 3},
    {"0x147, low byte Home", 8, 4, 0x147, 5, 3, kRefused, 5, 3},
    {"0x4B00, high byte Left", 8, 4, 0x4B00, 5, 3, kRefused, 5, 3},
    {"0xFF48, negative if signed", 8, 4, 0xFF48, 5, 3, kRefused, 5, 3},
    {"0xFFFF", 8, 4, 0xFFFF, 5, 3, kRefused, 5, 3},
    {"PgUp with the cursor outside", 8, 4, 0x49, 0, 7, kRefused, 0, 7},
};

TEST_F(CursorKeysTest, ScanCodesMoveWrapOrAreRefused) {
    for (const KeyCase &c : kKeyCases) {
        SCOPED_TRACE(c.what);
        // No lines are needed, since the cells are just compared with themselves before and after
        // the key.
        open(c.width, c.height, {});
        place(c.col, c.row);
        const DisplaySnapshot before = snapshot(display);
        record();

        EXPECT_EQ(win_cursor_key(w, c.scan), c.result);

        EXPECT_EQ(w->col, c.end_col);
        EXPECT_EQ(w->row, c.end_row);
        const std::vector<std::string> calls = recorder.take();
        // A refused key does not even wrap: PgUp at (0, 7) leaves the window cursor outside at (0,
        // 7).
        if (c.result == kRefused) {
            EXPECT_TRUE(calls.empty());
            EXPECT_TRUE(snapshot(display) == before);
        } else {
            char placed[48];
            std::snprintf(placed, sizeof placed, "set_cursor p0 %d,%d", kLeft + c.end_col,
                          kTop + c.end_row);
            // An accepted key makes exactly one call, in screen coordinates: Home expects
            // "set_cursor p0 3,2".
            EXPECT_EQ(calls, std::vector<std::string>{placed});
            EXPECT_EQ(snapshot(display).cells, before.cells);
        }
        // The next case opens a window of its own size, and w must be null after the last one so
        // that TearDown does not close it again.
        win_close(w);
        w = nullptr;
    }
}

} // namespace

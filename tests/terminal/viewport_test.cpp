/*
 * Checks the choices made when a terminal may be smaller than the display: which part of an 80x25
 * display is in view, what the message about the hidden part says, and how a cursor shape is
 * drawn. Each result is compared with a value worked out by hand. The view depends on the one
 * before it, so the cases supply that too.
 */
#include "terminal/viewport.h"

#include <gtest/gtest.h>

using namespace textwin;
using namespace textwin::detail;

namespace {

TEST(ViewportTest, FollowsTheCursor) {
    static const struct {
        const char *what;
        // The view moves only as far as the cursor requires. With 23 rows in view, a cursor on row
        // 24 gives top 24 - 23 + 1 = 2; row 10 then leaves top at 2, and row 1 brings it to 1.
        Viewport previous;
        int terminal_columns, terminal_rows, cursor_col, cursor_row;
        Viewport expected;
    } kCases[] = {
        {"large enough: everything", {}, 100, 30, 79, 24, {0, 0, 80, 25, false}},
        {"exactly the display", {}, 80, 25, 40, 12, {0, 0, 80, 25, false}},
        {"80x24, cursor at top", {}, 80, 24, 0, 0, {0, 0, 80, 23, true}},
        {"80x24, cursor on the last row", {}, 80, 24, 5, 24, {0, 2, 80, 23, true}},
        {"80x24, stays while the cursor is in view",
         {0, 2, 80, 23, true},
         80,
         24,
         5,
         10,
         {0, 2, 80, 23, true}},
        {"80x24, cursor above the view", {0, 2, 80, 23, true}, 80, 24, 5, 1, {0, 1, 80, 23, true}},
        {"narrow: cursor at the right", {}, 60, 30, 79, 3, {20, 0, 60, 25, true}},
        {"cursor off the grid is clamped", {}, 80, 24, 255, 255, {0, 2, 80, 23, true}},
        {"one row: no room for the status line", {}, 80, 1, 0, 24, {0, 24, 80, 1, false}},
        {"grown back", {0, 2, 80, 23, true}, 80, 25, 5, 24, {0, 0, 80, 25, false}},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        const Viewport view = follow_cursor(c.previous, 80, 25, c.terminal_columns, c.terminal_rows,
                                            c.cursor_col, c.cursor_row);
        EXPECT_EQ(view.left, c.expected.left);
        EXPECT_EQ(view.top, c.expected.top);
        EXPECT_EQ(view.columns, c.expected.columns);
        EXPECT_EQ(view.rows, c.expected.rows);
        EXPECT_EQ(view.status_line, c.expected.status_line);
    }
}

TEST(ViewportTest, MessageSaysWhatIsShownAndTheSizeNeeded) {
    // The view counts from 0 and the message from 1: top 2 with 23 rows reads 3-25. Columns are
    // left out here because all 80 are in view.
    EXPECT_EQ(hidden_part_message({0, 2, 80, 23, true}, 80, 25),
              "Showing rows 3-25 of 25; enlarge the terminal to 80x25 to see it all");
    EXPECT_EQ(hidden_part_message({20, 0, 60, 24, true}, 80, 25),
              "Showing rows 1-24 of 25, columns 21-80 of 80; enlarge the terminal to 80x25 to see "
              "it all");
}

// Start and end are scan lines, both included. In mode 3, 4..7 is four lines and still an
// underline, while 3..7 is five and a block. The same 3..9 differs by mode: an underline in 0x87,
// a block in 0x83, bit 7 being ignored.
TEST(ViewportTest, CursorLookFromTheShape) {
    static const struct {
        const char *what;
        int start, end, mode;
        CursorLook expected;
    } kCases[] = {
        {"off: start below end", 15, 14, 3, CursorLook::kHidden},
        {"off: bit 5", 0x20, 7, 3, CursorLook::kHidden},
        {"off: above 0x20", 0x26, 0x27, 3, CursorLook::kHidden},
        {"insert shape is a block", 0, 11, 3, CursorLook::kBlock},
        {"overwrite shape is an underline", 10, 11, 3, CursorLook::kUnderline},
        {"start-up shape", 6, 7, 3, CursorLook::kUnderline},
        {"half a CGA cell", 4, 7, 3, CursorLook::kUnderline},
        {"more than half", 3, 7, 3, CursorLook::kBlock},
        {"monochrome underline", 11, 12, 7, CursorLook::kUnderline},
        {"monochrome block", 0, 13, 7, CursorLook::kBlock},
        {"monochrome, memory kept (bit 7)", 3, 9, 0x87, CursorLook::kUnderline},
        {"colour, memory kept (bit 7)", 3, 9, 0x83, CursorLook::kBlock},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cursor_look(c.start, c.end, c.mode), c.expected);
    }
}

} // namespace

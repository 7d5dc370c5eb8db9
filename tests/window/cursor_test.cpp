// The window cursor: its status, the zero rule of win_goto with the
// hardware cursor placement, and the cursor word.
#include <string>
#include <vector>

#include "recording_provider.h"
#include "window_fixture.h"

using namespace textwin;

namespace {

// A window of width 10 and height 5 with its frame corner at (2, 1).
class CursorTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        w = win_open(&kTestBorder, 2, 1, 10, 5, 0x1E);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use w
        // without checking it.
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override {
        // The window is closed while the display that the base class set up is still there, hence
        // the reverse of the order in SetUp.
        win_close(w);
        DisplayTest::TearDown();
    }
    // Writes the record directly, which allows positions outside the window and leaves the
    // hardware cursor where it was.
    void place(int16_t col, int16_t row) {
        w->col = col;
        w->row = row;
    }

    Window *w = nullptr;
};

// Bit 15 says that the cursor is outside, and the bits 0x4000, 0x2000, 0x1000 and 0x0800 add left,
// right, above and below. Left and above is thus 0x8000 + 0x4000 + 0x1000 = 0xD000. The extreme
// rows guard the comparisons against 16-bit wrap.
TEST_F(CursorTest, StatusTellsTheSidesTheCursorLiesOn) {
    static const struct {
        const char *what;
        int16_t col, row;
        WinStatus expected;
    } cases[] = {
        {"top-left cell", 1, 1, 0x0000},
        {"bottom-right cell", 10, 5, 0x0000},
        {"top-right cell", 10, 1, 0x0000},
        {"bottom-left cell", 1, 5, 0x0000},
        {"left", 0, 3, 0xC000},
        {"right", 11, 3, 0xA000},
        {"above", 4, 0, 0x9000},
        {"below", 4, 6, 0x8800},
        {"left and above", 0, 0, 0xD000},
        {"left and below", 0, 6, 0xC800},
        {"right and above", 11, 0, 0xB000},
        {"right and below", 11, 6, 0xA800},
        {"far left and far below", -32768, 32767, 0xC800},
        {"far right and far above", 32767, -32768, 0xB000},
    };
    // Placed before the recorder is installed, so that this call does not show up in the list
    // expected to be empty.
    int10_set_cursor_pos(20, 10, 0);
    RecordingProvider recorder(display);
    recorder.install();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        place(c.col, c.row);
        EXPECT_EQ(win_status(w), c.expected);
        EXPECT_EQ(w->col, c.col);
        EXPECT_EQ(w->row, c.row);
    }
    // The status is computed from the record alone.
    EXPECT_EQ(recorder.take(), std::vector<std::string>{});
    EXPECT_EQ(cursor(), std::make_pair(20, 10));
}

// With one argument zero the other is a step: row 2 from row 3 gives 5. With both zero the
// position stays and only the placement is repeated.
TEST_F(CursorTest, GotoFollowsTheZeroRuleAndAlwaysPlacesTheHardwareCursor) {
    static const struct {
        const char *what;
        int16_t from_col, from_row;
        int16_t col, row;
        int16_t to_col, to_row;
        WinStatus expected;
        // Window column and row plus the frame corner at 2,1, each cut to a byte. Row -3 becomes 1
        // - 3 = -2, which is 254.
        const char *placement; // the one video call, in screen coordinates
    } cases[] = {
        {"both non-zero are absolute", 9, 4, 5, 3, 5, 3, 0, "set_cursor p0 7,4"},
        {"zero column moves the row", 5, 3, 0, 2, 5, 5, 0, "set_cursor p0 7,6"},
        {"zero row moves the column", 5, 3, -4, 0, 1, 3, 0, "set_cursor p0 3,4"},
        {"a step left onto the frame", 1, 3, -1, 0, 0, 3, 0xC000, "set_cursor p0 2,4"},
        {"negative absolute", 5, 3, -2, -3, -2, -3, 0xD000, "set_cursor p0 0,254"},
        {"absolute beyond the frame", 5, 3, 30, 9, 30, 9, 0xA800, "set_cursor p0 32,10"},
        {"absolute above on column 1", 5, 3, 1, -1, 1, -1, 0x9000, "set_cursor p0 3,0"},
        {"relative out of the top", 2, 2, 0, -5, 2, -3, 0x9000, "set_cursor p0 4,254"},
        {"relative out of the bottom", 2, 5, 0, 1, 2, 6, 0x8800, "set_cursor p0 4,7"},
        {"relative back in from the right", 14, 2, -4, 0, 10, 2, 0, "set_cursor p0 12,3"},
        {"refresh inside", 3, 2, 0, 0, 3, 2, 0, "set_cursor p0 5,3"},
        {"refresh on the right frame", 11, 2, 0, 0, 11, 2, 0xA000, "set_cursor p0 13,3"},
    };
    RecordingProvider recorder(display);
    recorder.install();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        place(c.from_col, c.from_row);
        EXPECT_EQ(win_goto(w, c.col, c.row), c.expected);
        EXPECT_EQ(w->col, c.to_col);
        EXPECT_EQ(w->row, c.to_row);
        // The list must hold exactly one call, so a second placement or any other service fails
        // the row. It also relies on take() emptying the record between rows.
        EXPECT_EQ(recorder.take(), std::vector<std::string>{c.placement});
    }
}

TEST_F(CursorTest, GotoPlacesTheCursorOfScrPage) {
    fill_pattern(display, 2);
    ASSERT_EQ(scr_select_page(2), 2);
    // Page 0's cursor is noted after the page change, so the later comparison covers win_goto
    // alone.
    const int page0_col = display.cursor_col(0);
    const int page0_row = display.cursor_row(0);

    EXPECT_EQ(win_goto(w, 4, 2), 0);

    EXPECT_EQ(display.cursor_col(2), 6);
    EXPECT_EQ(display.cursor_row(2), 3);
    EXPECT_EQ(display.cursor_col(0), page0_col);
    EXPECT_EQ(display.cursor_row(0), page0_row);
    // Goes back to page 0 before TearDown closes the window, which was opened before page 2 was
    // selected.
    scr_select_page(0);
}

// The row is shifted up eight bits and combined by OR with the whole sign-extended column, not
// with its low byte. Column -1 therefore hides row 3 and gives 0xFFFF. Column 256 on row 1 gives
// 0x0100, where a sum would give 0x0200.
TEST_F(CursorTest, CursorWordPacksRowHighColumnLowInWindowCoordinates) {
    static const struct {
        const char *what;
        int16_t col, row;
        uint16_t expected;
    } cases[] = {
        {"inside", 12, 3, 0x030C},
        {"home", 1, 1, 0x0101},
        {"both zero", 0, 0, 0x0000},
        {"largest byte values", 255, 255, 0xFFFF},
        {"negative column fills the high byte", -1, 3, 0xFFFF},
        {"column -2 on row 0", -2, 0, 0xFFFE},
        {"negative row", 3, -1, 0xFF03},
        {"column above a byte", 256, 1, 0x0100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        place(c.col, c.row);
        EXPECT_EQ(win_cursor_word(w), c.expected);
    }
}

} // namespace

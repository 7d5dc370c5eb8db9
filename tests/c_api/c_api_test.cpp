/*
 * Drives screen and window calls through the c_api functions and checks both what they return and
 * what they leave on a simulated display. Each test installs its own display first, since the
 * calls act on the installed one. The page in scr_page and the stacking switch are global state
 * that outlives a window, so the last test sets them itself.
 */
#include "c_api.h"

#include <gtest/gtest.h>

#include <vector>

#include <textwin/simulated_display.h>

using namespace textwin;

// A cell holds its attribute in the high byte and its character in the low one: 0x4F21 is '!' in
// 0x4F. The cursor comes back as row << 8 | column, so 0x020A is row 2, column 10.
TEST(CApi, ScreenCallsFromCReachTheDisplay) {
    SimulatedDisplay display;
    display.install();

    EXPECT_EQ(c_api_write_and_read(7, 4, 0x4F21), 0x4F21);
    EXPECT_EQ(display.cell(0, 7, 4), 0x4F21);

    EXPECT_EQ(c_api_cursor_after_put(10, 2), 0x020A);
    EXPECT_EQ(display.cell(0, 12, 2), 0x1E41);
}

TEST(CApi, WindowCallsFromCOpenWriteAndClose) {
    SimulatedDisplay display;
    display.install();
    display.set_cell(0, 3, 2, 0x7158);
    int10_set_cursor_pos(40, 20, 0);

    Window *w = c_api_open_window(3, 2, 4, 1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(display.cell(0, 3, 2), 0x1F2B);
    EXPECT_EQ(display.cell(0, 4, 2), 0x1F2D);
    EXPECT_EQ(display.cell(0, 3, 3), 0x1F7C);

    // The interior is columns 4 to 7 of row 3. 'd' lands in column 7, 'e' is dropped and the
    // border at column 8 stays, yet col still counts from 1 to 6.
    EXPECT_EQ(c_api_puts(w, "abcde"), WS_OUT | WS_RIGHT);
    EXPECT_EQ(display.cell(0, 4, 3), 0x4E61);
    EXPECT_EQ(display.cell(0, 7, 3), 0x4E64);
    EXPECT_EQ(display.cell(0, 8, 3), 0x1F7C);
    EXPECT_EQ(w->col, 6);

    c_api_close_window(w);
    EXPECT_EQ(display.cell(0, 3, 2), 0x7158);
    EXPECT_EQ(display.cell(0, 4, 3), SimulatedDisplay::kBlank);
    EXPECT_EQ(display.cursor_col(0), 40);
    EXPECT_EQ(display.cursor_row(0), 20);
}

// NULL for a window or a string from C does nothing, and a frame beyond
// WIN_MAX_FRAME_CELLS, a constant C sees, does not open.
TEST(CApi, NullArgumentsAndHugeFramesFromCDoNothing) {
    SimulatedDisplay display;
    display.install();
    int10_set_cursor_pos(40, 20, 0);
    const std::vector<Cell> before(display.memory().begin(), display.memory().end());

    EXPECT_EQ(c_api_puts(nullptr, "text"), WS_OUT);
    EXPECT_EQ(c_api_puts_utf8(nullptr, "text"), WS_OUT);
    EXPECT_EQ(c_api_printf_utf8(nullptr, "name", 1), WS_OUT);
    // The buffer starts non-empty so that the empty string below proves the call wrote a
    // terminator.
    char text[4] = "abc";
    EXPECT_EQ(c_api_read_text_utf8(nullptr, text, sizeof text), 0u);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(c_api_move(nullptr, 1, 1), WIN_MOVE_NOT_LAST);
    c_api_close_window(nullptr);
    EXPECT_EQ(c_api_open_window(0, 0, 32767, 32767), nullptr);
    EXPECT_EQ(c_api_max_frame_cells(), 524288L);

    Window *w = c_api_open_window(3, 2, 4, 1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(c_api_puts(w, nullptr), WS_OUT);
    EXPECT_EQ(c_api_puts_utf8(w, nullptr), WS_OUT);
    EXPECT_EQ(w->col, 1);
    c_api_close_window(w);

    EXPECT_EQ(std::vector<Cell>(display.memory().begin(), display.memory().end()), before);
    EXPECT_EQ(display.cursor_col(0), 40);
    EXPECT_EQ(display.cursor_row(0), 20);
}

TEST(CApi, Utf8TextAndMovesFromC) {
    SimulatedDisplay display(3, 14, 5);
    display.install();
    scr_page = 0;
    Window *w = c_api_open_window(0, 0, 10, 2);
    ASSERT_NE(w, nullptr);

    EXPECT_EQ(c_api_puts_utf8(w, "caf\xC3\xA9 \xE2\x82\xAC"), 0);
    EXPECT_EQ(c_api_printf_utf8(w, "\r\nn\xC2\xB0", 7), 0);
    char line[64];
    w->col = 1;
    w->row = 1;
    // Ten cells give 13 bytes: 2 for the e acute, 3 for the block shown in place of the euro sign,
    // and 1 for each of the other eight.
    EXPECT_EQ(c_api_read_text_utf8(w, line, sizeof line), 13u);
    EXPECT_STREQ(line, "caf\xC3\xA9 \xE2\x96\xA0    ");

    EXPECT_EQ(c_api_move(w, 1, 1), 0);
    EXPECT_EQ(c_api_move(nullptr, 1, 1), WIN_MOVE_NOT_LAST);
    char page[256];
    // Five rows of 14 cells and a newline make 75 bytes, and the four non-ASCII glyphs add 1 + 2 +
    // 1 + 2. The blank first row and column come from the move to (1, 1).
    EXPECT_EQ(c_api_page_text(14, 5, page, sizeof page), 81u);
    EXPECT_STREQ(page, "              \n"
                       " +----------+ \n"
                       " |caf\xC3\xA9 \xE2\x96\xA0    | \n"
                       " |n\xC2\xB0 \xE2\x94\x82 7    | \n"
                       " +----------+ \n");
    c_api_close_window(w);

    // The stacking calls from C: refused for an unstacked window, done for
    // a stacked one.
    EXPECT_EQ(c_api_stack_calls(nullptr), static_cast<int16_t>(0xDDDD));
    c_api_set_stacking(1);
    Window *stacked = c_api_open_window(1, 1, 10, 2);
    ASSERT_NE(stacked, nullptr);
    EXPECT_EQ(c_api_stack_calls(stacked), 0);
    EXPECT_EQ(c_api_window_at(1, 1), stacked);
    c_api_close_window(stacked);
    c_api_set_stacking(0);
    EXPECT_EQ(c_api_window_at(1, 1), nullptr);

    const BorderSet frame = c_api_double_border();
    EXPECT_EQ(frame.top_left, 0x1EC9);
    EXPECT_EQ(frame.horizontal, 0x1ECD);
}

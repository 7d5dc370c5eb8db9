#include "c_api.h"

#include <gtest/gtest.h>

#include <textwin/simulated_display.h>

using namespace textwin;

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

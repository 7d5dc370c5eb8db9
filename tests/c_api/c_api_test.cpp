#include "c_api.h"

#include <gtest/gtest.h>

#include "video/simulated_display.h"

TEST(CApi, ScreenCallsFromCReachTheDisplay) {
    SimulatedDisplay display;
    display.install();

    EXPECT_EQ(c_api_write_and_read(7, 4, 0x4F21), 0x4F21);
    EXPECT_EQ(display.cell(0, 7, 4), 0x4F21);

    EXPECT_EQ(c_api_cursor_after_put(10, 2), 0x020A);
    EXPECT_EQ(display.cell(0, 12, 2), 0x1E41);
}

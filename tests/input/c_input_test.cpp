// The input services called from C, and the public headers under the
// strictest C++ warnings (this file's compile options).
#include <gtest/gtest.h>

#include "input_headers.h"
#include <textwin/int16.h>
#include <textwin/int33.h>
#include <textwin/simulated_display.h>
#include <textwin/simulated_keyboard.h>
#include <textwin/simulated_mouse.h>

namespace {

TEST(InputFromC, TheServicesLinkAndAnswer) {
    textwin::SimulatedMouse mouse;
    mouse.install();
    int16_t x = 24, y = 16;
    EXPECT_EQ(c_input_reset_and_position(&x, &y), 0);
    EXPECT_EQ(x, 24);
    EXPECT_EQ(y, 16);

    textwin::SimulatedKeyboard keyboard;
    keyboard.install();
    EXPECT_EQ(c_input_store_and_read(0x1E61), 0x1E61);
}

} // namespace

// The simulated mouse against the driver's documented behaviour, through
// the int33_ calls a program makes.
#include <gtest/gtest.h>

#include <textwin/int33.h>
#include <textwin/simulated_display.h>
#include <textwin/simulated_mouse.h>

using textwin::SimulatedDisplay;
using textwin::SimulatedMouse;

namespace {

// Drives a simulated mouse from both sides: move_to(), press() and turn_wheel() play the user's
// hand, and the int33_ calls read the result as a program would. The fixture installs a display
// beside the mouse because a reset takes its grid from the current video mode. Positions are in
// units of 8 to a cell, so column 2, row 3 is 16, 24. Most tests begin with a reset to start from
// a known pointer, range and set of counters. The last three build their own mouse, to test its
// absence, its destruction and its screen size.
struct Position {
    uint16_t buttons;
    int16_t x, y;
    bool operator==(const Position &) const = default;
};

// GoogleTest finds this by its name and argument type and uses it to print a Position when a
// comparison fails.
void PrintTo(const Position &p, std::ostream *os) {
    *os << "buttons " << p.buttons << " at " << p.x << "," << p.y;
}

Position position() {
    Position p{};
    p.buttons = int33_get_position(&p.x, &p.y);
    return p;
}

class MouseTest : public ::testing::Test {
  protected:
    MouseTest() {
        display.install();
        mouse.install();
    }
    // Runs before the members are destroyed, so the video services let go of the display while it
    // still exists. The mouse needs no such line: its own destructor takes it out, as a test below
    // checks.
    ~MouseTest() override { int10_set_provider(nullptr, nullptr); }

    SimulatedDisplay display;
    SimulatedMouse mouse;
};

TEST_F(MouseTest, ResetHidesThePointerAtTheCentreWithTheWholeScreenAsRange) {
    // These calls move each piece of state away from its default, so the checks after the reset
    // can't pass by chance.
    mouse.move_to_cell(3, 4);
    mouse.press(0);
    int33_set_text_pointer(1, 6, 7);
    int33_set_x_range(100, 200);
    uint16_t buttons = 0;
    EXPECT_EQ(int33_reset(&buttons), 0xFFFF);
    EXPECT_EQ(buttons, 3);
    EXPECT_EQ(mouse.pointer_counter(), -1);
    EXPECT_FALSE(mouse.pointer_shown());
    // The centre is half of 640 by 200 units.
    EXPECT_EQ(position(), (Position{1, 320, 100})); // the button is still held
    uint16_t presses = 9;
    int33_press_info(0, &presses, nullptr, nullptr);
    EXPECT_EQ(presses, 0);
    EXPECT_FALSE(mouse.hardware_pointer());
    EXPECT_EQ(mouse.screen_mask(), 0x77FF);
    EXPECT_EQ(mouse.cursor_mask(), 0x7700);
    mouse.move_to(10000, 10000);
    // The old range of 100 to 200 is gone. The new one ends at the start of the last cell: 79 * 8
    // = 632 and 24 * 8 = 192.
    EXPECT_EQ(position(), (Position{1, 632, 192}));
}

TEST_F(MouseTest, ResetTakesTheGridOfTheModeTheVideoServicesReport) {
    int10_set_mode(1); // 40 x 25
    int33_reset(nullptr);
    // 40 columns of 8 units are 320 wide, so the centre is at 160 and the last column starts at 39
    // * 8 = 312.
    EXPECT_EQ(position(), (Position{0, 160, 100}));
    mouse.move_to(10000, -5);
    EXPECT_EQ(position(), (Position{0, 312, 0}));
}

TEST_F(MouseTest, ThePointerShowsOnlyWhileTheCounterIsZero) {
    struct Step {
        void (*call)();
        int counter;
    };
    // The counter starts at -1 after the reset. Showing stops at 0, so extra shows are not saved
    // up, but hides add up: after two of them it takes two shows to bring the pointer back.
    static const Step steps[] = {
        {int33_show_pointer, 0},  {int33_show_pointer, 0},  {int33_hide_pointer, -1},
        {int33_hide_pointer, -2}, {int33_show_pointer, -1}, {int33_show_pointer, 0},
    };
    int33_reset(nullptr);
    for (const Step &step : steps) {
        step.call();
        EXPECT_EQ(mouse.pointer_counter(), step.counter);
        EXPECT_EQ(mouse.pointer_shown(), step.counter == 0);
    }
}

TEST_F(MouseTest, RangesHoldThePointerAndSwapAnInvertedPair) {
    int33_reset(nullptr);
    struct Case {
        const char *what;
        int16_t x_min, x_max, y_min, y_max;
        int move_x, move_y;
        Position expected;
    };
    // Each case starts where the one before left the pointer; the first starts at the centre, 320,
    // 100, which the new ranges pull to 400, 16. A move_x of -1 means no move at all. The swapped
    // pair 80, 40 acts as 40 to 80, so x = 60 is kept, while y = 30 stops at 24.
    static const Case cases[] = {
        {"the pointer is moved into a new range", 400, 500, 8, 16, -1, -1, {0, 400, 16}},
        {"a move stops at the edge", 400, 500, 8, 16, 900, 0, {0, 500, 8}},
        {"min above max is swapped", 80, 40, 24, 0, 60, 30, {0, 60, 24}},
        {"a range past the screen is kept as given", 0, 2000, 0, 1000, 1500, 900, {0, 1500, 900}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int33_set_x_range(c.x_min, c.x_max);
        int33_set_y_range(c.y_min, c.y_max);
        if (c.move_x >= 0) {
            mouse.move_to(c.move_x, c.move_y);
        }
        EXPECT_EQ(position(), c.expected);
    }
    int33_set_x_range(0, 639);
    int33_set_y_range(0, 199);
    // A position set by the program is held to the ranges too. It is not rounded to a cell, as 199
    // is no multiple of 8.
    int33_set_position(-30, 700);
    EXPECT_EQ(position(), (Position{0, 0, 199}));
}

TEST_F(MouseTest, PressesAndReleasesAreCountedPerButtonUntilAsked) {
    int33_reset(nullptr);
    mouse.move_to_cell(2, 3);
    mouse.press(0);
    mouse.press(0); // already down: no second press
    mouse.press(1);
    mouse.move_to_cell(5, 6);
    mouse.release(0);
    mouse.press(0);
    mouse.release(2); // never pressed
    mouse.press(7);   // no such button

    uint16_t count = 0;
    int16_t x = 0, y = 0;
    // The return value is the buttons held now, bits 0 and 1 for buttons 0 and 1, not the state at
    // the time of the press. The two counted presses are the one at cell 2, 3 and the one after
    // the release, at cell 5, 6, whose place is reported as 40, 48.
    EXPECT_EQ(int33_press_info(0, &count, &x, &y), 0x03);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 48);
    EXPECT_EQ(int33_press_info(0, &count, &x, &y), 0x03);
    EXPECT_EQ(count, 0) << "the count goes back to 0 once read";
    EXPECT_EQ(x, 40) << "the place of the last press stays";

    EXPECT_EQ(int33_press_info(1, &count, &x, &y), 0x03);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(x, 16);
    EXPECT_EQ(y, 24);

    EXPECT_EQ(int33_release_info(0, &count, &x, &y), 0x03);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(int33_release_info(2, &count, nullptr, nullptr), 0x03);
    EXPECT_EQ(count, 0);
    // A button that does not exist still gets the button state, with a count of 0.
    EXPECT_EQ(int33_press_info(5, &count, nullptr, nullptr), 0x03);
    EXPECT_EQ(count, 0);
}

TEST_F(MouseTest, MotionCountsMickeysOfEveryMoveAlsoAgainstTheEdge) {
    int33_reset(nullptr); // at 320, 100
    // Cell 41, 13 is 328, 104 and cell 42, 13 is 336, 104. That is 16 units across at one mickey
    // each and 4 units down at two, and the two moves add up until they are read.
    mouse.move_to_cell(41, 13);
    mouse.move_to_cell(42, 13);
    int16_t dx = 0, dy = 0;
    int33_read_motion(&dx, &dy);
    EXPECT_EQ(dx, 16);
    EXPECT_EQ(dy, 8) << "4 units down at 2 mickeys each";
    int33_read_motion(&dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);

    int33_set_position(0, 0); // a set position is no motion
    mouse.move_to(-24, 0);    // against the edge: counted, the pointer stays
    int33_read_motion(&dx, &dy);
    EXPECT_EQ(dx, -24);
    EXPECT_EQ(position(), (Position{0, 0, 0}));
}

TEST_F(MouseTest, WheelStepsAreReportedOnceUpNegative) {
    int33_reset(nullptr);
    mouse.turn_wheel(-1);
    mouse.turn_wheel(-2);
    mouse.turn_wheel(1);
    // Steps add up with their signs, -1 - 2 + 1 = -2, and reading takes them away.
    EXPECT_EQ(int33_read_wheel(), -2);
    EXPECT_EQ(int33_read_wheel(), 0);
    mouse.turn_wheel(3);
    EXPECT_EQ(position().buttons, 0) << "the wheel is no button";
    EXPECT_EQ(int33_read_wheel(), 3) << "a position read loses no step";
    // BH holds a byte: a long turn comes over several reads.
    mouse.turn_wheel(-300);
    // A signed byte goes no lower than -128, so -300 comes as -128, -128 and -44, with the rest
    // kept between reads.
    EXPECT_EQ(int33_read_wheel(), -128);
    EXPECT_EQ(int33_read_wheel(), -128);
    EXPECT_EQ(int33_read_wheel(), -44);
}

TEST_F(MouseTest, TheTextPointerMasksMakeThePointersCell) {
    int33_reset(nullptr);
    struct Case {
        const char *what;
        uint16_t type, a, b;
        Cell under, shown;
    };
    // The cell is ANDed with the first mask and XORed with the second. For 0x1F41 the defaults
    // give 0x1741, then 0x6041: the low byte passes unchanged, and the AND clears blink and
    // intensity before the XOR inverts the colours.
    static const Case cases[] = {
        {"default: colours inverted, the character kept", 0, 0x77FF, 0x7700, 0x1F41, 0x6041},
        {"default: blink and intensity cleared", 0, 0x77FF, 0x7700, 0x9E20, 0x6120},
        {"a fixed arrow in red", 0, 0x0000, 0x4C18, 0x1F41, 0x4C18},
        {"the character kept, attribute replaced", 0, 0x00FF, 0x7000, 0x0741, 0x7041},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int33_set_text_pointer(c.type, c.a, c.b);
        EXPECT_EQ(mouse.pointer_cell(c.under), c.shown);
    }
    // With type 1 the two numbers describe the hardware cursor's scan lines, yet they are read
    // back through the same two accessors as the masks.
    int33_set_text_pointer(1, 6, 7);
    EXPECT_TRUE(mouse.hardware_pointer());
    EXPECT_EQ(mouse.screen_mask(), 6);
    EXPECT_EQ(mouse.cursor_mask(), 7);
}

TEST_F(MouseTest, InputIsUnreadUntilTheProgramAsks) {
    int33_reset(nullptr);
    EXPECT_FALSE(mouse.unread());
    mouse.move_to_cell(1, 1);
    EXPECT_TRUE(mouse.unread());
    position();
    EXPECT_FALSE(mouse.unread());
    mouse.press(0);
    EXPECT_TRUE(mouse.unread());
    // Asking is enough, even when null pointers throw the answers away.
    int33_press_info(0, nullptr, nullptr, nullptr);
    EXPECT_FALSE(mouse.unread());
    mouse.turn_wheel(1);
    // A motion read clears the mark left by a wheel turn: the mark is shared by the kinds of
    // input, not kept for each.
    int33_read_motion(nullptr, nullptr);
    EXPECT_FALSE(mouse.unread());
}

TEST(SimulatedMouseAbsent, AMouseWithoutButtonsIsNoMouse) {
    SimulatedMouse mouse(0);
    mouse.install();
    // Starts at 9 so that the 0 below proves the reset wrote it.
    uint16_t buttons = 9;
    EXPECT_EQ(int33_reset(&buttons), 0);
    EXPECT_EQ(buttons, 0);
    mouse.press(0);
    mouse.move_to(8, 8);
    EXPECT_EQ(mouse.button_state(), 0);
    EXPECT_FALSE(mouse.unread());
}

TEST(SimulatedMouseInstall, ADestroyedMouseLeavesNoMouse) {
    {
        SimulatedMouse mouse;
        mouse.install();
        EXPECT_EQ(int33_reset(nullptr), 0xFFFF);
    }
    EXPECT_EQ(int33_get_provider(nullptr), nullptr);
    EXPECT_EQ(int33_reset(nullptr), 0);
}

TEST(SimulatedMouseScreen, SetScreenMakesTheRangesTheWholeGrid) {
    SimulatedMouse mouse;
    mouse.move_to_cell(70, 20);
    mouse.set_screen(30, 10);
    // Shrinking the grid pulls the pointer from cell 70, 20 to the new last cell. Growing it
    // widens the ranges again, so cell 131, 49 can be reached at 1048, 392.
    EXPECT_EQ(mouse.column(), 29);
    EXPECT_EQ(mouse.row(), 9);
    mouse.set_screen(132, 50);
    mouse.move_to_cell(131, 49);
    EXPECT_EQ(mouse.x(), 1048);
    EXPECT_EQ(mouse.y(), 392);
}

} // namespace

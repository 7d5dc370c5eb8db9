// The mouse pointer as the renderer draws it: over the shown page through
// the masks, in the terminal's cells, never into video memory. A terminal
// emulator shows the result, which is compared with the display as it would
// look with the pointer written into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "terminal/display_renderer.h"
#include "terminal/mouse_tracking.h"
#include "terminal/terminfo.h"
#include "vterm_mirror.h"
#include <textwin/simulated_display.h>

using namespace textwin;
using namespace textwin::detail;

namespace {

// Draws a small display through the renderer, feeds the bytes it produces to a terminal emulator
// and compares the emulator's screen with a second display that has the pointer written into its
// cells. The fixture keeps one renderer and one emulator for a whole test, so each render builds
// on what the previous one left on the screen. The last test is separate and compares the escape
// sequences sent when the tracking mode changes.
constexpr int kColumns = 20, kRows = 8;

void fill(SimulatedDisplay &display) {
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            const auto ch = static_cast<Cell>('a' + (col + row) % 26);
            // The background runs from 1 to 7 and the foreground is 0x0F, so bit 7 of the
            // attribute is never set. Neighbouring cells differ in character and attribute: (3,2)
            // holds 0x1F66, an f, and (4,2) holds 0x2F67, a g. A pointer restored from the wrong
            // neighbour therefore shows up as a mismatch.
            const auto attr = static_cast<Cell>(((col + 2 * row) % 7 + 1) << 4 | 0x0F);
            display.set_cell(0, col, row, static_cast<Cell>(attr << 8 | ch));
        }
    }
}

// The display as it would look with the pointer written into its cell.
void copy_with_pointer(const SimulatedDisplay &from, const PointerOverlay &pointer,
                       SimulatedDisplay &to) {
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            Cell cell = from.cell(0, col, row);
            // A pointer outside the grid matches no cell, so the copy is then the plain display,
            // just as with a hidden pointer.
            if (pointer.shown && col == pointer.col && row == pointer.row) {
                cell = pointer.over(cell);
            }
            to.set_cell(0, col, row, cell);
        }
    }
}

// The default masks are the ones the simulated mouse has after a reset.
PointerOverlay pointer_at(int col, int row, uint16_t screen_mask = 0x77FF,
                          uint16_t cursor_mask = 0x7700) {
    return {true, col, row, screen_mask, cursor_mask};
}

class PointerRenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Has to come first, since the renderer and the emulator are both built from caps. A
        // failed assertion in SetUp() also keeps the test body from running.
        ASSERT_TRUE(load_terminal_caps("xterm-256color", -1, caps));
        renderer = std::make_unique<DisplayRenderer>(caps, true, true);
        mirror = std::make_unique<VtermMirror>(caps, true, kColumns, kRows);
        fill(display);
    }

    // Renders and checks the terminal against the display with the pointer
    // in it, and that video memory never holds it.
    void render_and_check(const PointerOverlay &pointer) {
        // A copy taken before the render, so that the comparison below catches a renderer that
        // writes the pointer into the display and takes it out again too late or not at all.
        const std::vector<Cell> memory(display.memory().begin(), display.memory().end());
        renderer->set_pointer(pointer);
        std::string out;
        renderer->render(display, kColumns, kRows, out);
        mirror->feed(out);
        EXPECT_TRUE(std::equal(memory.begin(), memory.end(), display.memory().begin()))
            << "the pointer reached video memory";
        SimulatedDisplay expected(3, kColumns, kRows);
        copy_with_pointer(display, pointer, expected);
        // mismatch() gives an empty string when the screens agree, so a failure prints the
        // difference it found.
        EXPECT_EQ(mirror->mismatch(expected), "");
    }

    TerminalCaps caps;
    SimulatedDisplay display{3, kColumns, kRows};
    std::unique_ptr<DisplayRenderer> renderer;
    std::unique_ptr<VtermMirror> mirror;
};

TEST_F(PointerRenderTest, ThePointerShowsThroughItsMasksAndLeavesNoTrace) {
    struct Step {
        const char *what;
        PointerOverlay pointer;
        void (*change)(SimulatedDisplay &);
    };
    // The order matters, as each step starts from the screen of the one before. A move has to
    // restore the old cell as well as draw the new one, and the fourth step changes the cell while
    // the pointer stays, so the masks must be applied to the new contents. The off-display step
    // uses column 24 of a grid of 20.
    const Step steps[] = {
        {"first draw with the pointer", pointer_at(3, 2), nullptr},
        {"moved along the row", pointer_at(4, 2), nullptr},
        {"moved to another row", pointer_at(10, 6), nullptr},
        {"the cell under it changes", pointer_at(10, 6),
         [](SimulatedDisplay &d) { d.set_cell(0, 10, 6, 0x1E41); }},
        {"a block of its own", pointer_at(10, 6, 0x0000, 0x4FDB), nullptr},
        {"the character kept, the colours set", pointer_at(0, 0, 0x00FF, 0x7000), nullptr},
        {"the last cell", pointer_at(kColumns - 1, kRows - 1), nullptr},
        {"hidden", PointerOverlay{}, nullptr},
        {"shown again where it was", pointer_at(kColumns - 1, kRows - 1), nullptr},
        {"off the display: nothing drawn", pointer_at(kColumns + 4, 2), nullptr},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        if (step.change != nullptr) {
            step.change(display);
        }
        render_and_check(step.pointer);
    }
}

TEST_F(PointerRenderTest, AnUnchangedPointerCostsNoBytes) {
    render_and_check(pointer_at(5, 5));
    std::string out;
    // No set_pointer() here: the renderer still holds the pointer of the first render. Redrawing
    // its cell on each frame would make this output non-empty.
    renderer->render(display, kColumns, kRows, out);
    EXPECT_EQ(out, "");
}

TEST(MouseTrackingBytes, EachChangeSendsOnlyWhatItNeeds) {
    struct Case {
        MouseTracking from, to;
        const char *bytes;
    };
    // 1006 selects the SGR form of the reports, 1002 reports presses and drags, and 1003 reports
    // all motion. The form is set before tracking starts and reset after it stops, so no report is
    // sent in another form. Turning off resets both tracking modes whichever was on.
    static const Case cases[] = {
        {MouseTracking::kOff, MouseTracking::kButtons, "\x1b[?1006h\x1b[?1002h"},
        {MouseTracking::kOff, MouseTracking::kAnyMotion, "\x1b[?1006h\x1b[?1003h"},
        {MouseTracking::kButtons, MouseTracking::kAnyMotion, "\x1b[?1003h"},
        {MouseTracking::kAnyMotion, MouseTracking::kButtons, "\x1b[?1003l\x1b[?1002h"},
        {MouseTracking::kButtons, MouseTracking::kOff, "\x1b[?1003l\x1b[?1002l\x1b[?1006l"},
        {MouseTracking::kAnyMotion, MouseTracking::kOff, "\x1b[?1003l\x1b[?1002l\x1b[?1006l"},
        {MouseTracking::kButtons, MouseTracking::kButtons, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.from) * 3 + static_cast<int>(c.to));
        EXPECT_EQ(mouse_tracking_bytes(c.from, c.to), c.bytes);
    }
}

} // namespace

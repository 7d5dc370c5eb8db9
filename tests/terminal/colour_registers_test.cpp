// The display's colour registers, palette and blink switch on the
// terminal: what each kind of terminal shows (checked with libvterm), what
// a change costs, where true colour is found, and displays of 50 rows.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "terminal/display_renderer.h"
#include "terminal/terminfo.h"
#include "vterm_mirror.h"
#include <textwin/int10.h>
#include <textwin/simulated_display.h>

using namespace textwin;
using namespace textwin::detail;

namespace {

// Calls the display's video service as a program would through INT 10h: the high byte of ax is the
// function, the low byte often a subfunction. The registers are a local copy, so whatever the
// service returns in them is dropped.
void run(SimulatedDisplay &display, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0,
         uint16_t dx = 0) {
    VideoRegisters regs{ax, bx, cx, dx};
    display.service(regs);
}

// Row 0 in four attributes, ten cells each: blue background, grey on
// black, blue on grey, yellow on red; row 1 every attribute with bit 7.
void fill(SimulatedDisplay &display) {
    // The attribute is the high byte and the character the low one. Each run has its own letter, a
    // to d, so that a test can count which runs were sent again.
    static const uint16_t kRuns[4] = {0x1761, 0x0762, 0x7163, 0x4E64};
    for (int col = 0; col < 40; ++col) {
        display.set_cell(0, col, 0, kRuns[col / 10]);
    }
    for (int col = 0; col < 80; ++col) {
        // 7 and 128 share no factor, so the 80 columns get 80 different attributes, and 0x80 sets
        // bit 7 in each.
        display.set_cell(0, col, 1, static_cast<Cell>((0x80 | (col * 7 % 128)) << 8 | 'x'));
    }
}

struct Terminal {
    const char *what;
    const char *term;
    bool direct_colour;
};

const Terminal kTerminals[] = {
    {"256 colours", "xterm-256color", false},
    {"true colour by SGR", "xterm-256color", true},
    {"8 colours", "xterm", false},
};

TEST(ColourRegistersTest, EveryTerminalShowsTheColoursTheRegistersMake) {
    for (const Terminal &t : kTerminals) {
        SCOPED_TRACE(t.what);
        TerminalCaps caps;
        ASSERT_TRUE(load_terminal_caps(t.term, -1, caps));
        // Set after loading, because loading takes this flag from COLORTERM and the test must not
        // depend on the environment it runs in.
        caps.direct_colour = t.direct_colour;
        SimulatedDisplay display;
        fill(display);
        DisplayRenderer renderer(caps, true, false);
        VtermMirror mirror(caps, true, 80, 25);
        std::string out;
        // The display, renderer and mirror live through all the steps, so each update is applied
        // on top of what the terminal already shows. A cell that the renderer wrongly leaves out
        // keeps its old colours in the mirror and shows up as a mismatch.
        const auto show = [&](const char *step) {
            out.clear();
            renderer.render(display, 80, 25, out);
            mirror.feed(out);
            EXPECT_EQ(mirror.mismatch(display), "") << step;
        };
        show("the defaults");
        // bx is the register, the high byte of dx is red, and cx holds green and blue, each from 0
        // to 0x3F.
        run(display, 0x1010, 1, 0x3F10, 0x2000); // colour register 1
        show("a colour register");
        // The low byte of bx is the palette register and the high byte its new value. The
        // background of the 0x4E run changes from red to yellow with it.
        run(display, 0x1000, 0x3E04); // palette register 4 to yellow
        show("a palette register");
        run(display, 0x1003, 0x0000);
        show("blinking off: bright backgrounds");
        // The first call chooses 16 pages of 16 registers, the second selects page 1, registers 16
        // to 31. The order matters, as the page size decides which registers a page number means.
        run(display, 0x1013, 0x0100);
        run(display, 0x1013, 0x0101); // colour page 1 of 16: all black
        show("another colour page");
        // Mode 3 with bit 7 set, which asks for the screen not to be cleared, so the filled rows
        // are still there to compare.
        run(display, 0x0083);
        show("a mode set's defaults");
    }
}

// The glyphs of a row-0 run that an update sent again.
int sent(const std::string &out, char letter) {
    // Counts bytes of the whole output, escape sequences included, so it suits only letters that
    // the sequences sent do not contain.
    return static_cast<int>(std::count(out.begin(), out.end(), letter));
}

TEST(ColourRegistersTest, AChangeRedrawsOnlyTheCellsOfTheColoursItTouched) {
    TerminalCaps caps;
    ASSERT_TRUE(load_terminal_caps("xterm-256color", -1, caps));
    caps.direct_colour = true;
    SimulatedDisplay display;
    fill(display);
    DisplayRenderer renderer(caps, true, false);
    std::string out;
    // The first update draws the whole screen; its bytes are discarded so that the counts below
    // cover changes alone.
    renderer.render(display, 80, 25, out);

    out.clear();
    run(display, 0x1010, 1, 0x1020, 0x3000); // blue becomes 0x3F-ish red
    renderer.render(display, 80, 25, out);
    EXPECT_EQ(sent(out, 'a'), 10) << "blue background";
    EXPECT_EQ(sent(out, 'b'), 0);
    EXPECT_EQ(sent(out, 'c'), 10) << "blue foreground";
    EXPECT_EQ(sent(out, 'd'), 0);
    // Six-bit levels widen to eight bits by repeating their top bits: 0x30 gives 192 + 3 = 195,
    // 0x10 gives 65 and 0x20 gives 130. The prefix 48;2 sets a background in direct RGB.
    EXPECT_NE(out.find("48;2;195;65;130m"), std::string::npos) << "the new blue, 24 bits";

    out.clear();
    run(display, 0x1010, 40, 0x1020, 0x3000); // a register no attribute colour shows
    renderer.render(display, 80, 25, out);
    EXPECT_EQ(out, "");

    out.clear();
    run(display, 0x1003, 0x0000); // blinking off: only row 1 has bit 7
    renderer.render(display, 80, 25, out);
    EXPECT_EQ(sent(out, 'a') + sent(out, 'b') + sent(out, 'c') + sent(out, 'd'), 0);
    EXPECT_EQ(sent(out, 'x'), 80);
}

TEST(ColourRegistersTest, AColourOutsideTheCgasIsTheNearestTheTerminalHas) {
    static const struct {
        const char *what;
        int cga;
        uint32_t rgb;
        ColorTier tier;
        int expected;
    } kCases[] = {
        {"the CGA's own colour as before", 1, 0x0000AA, ColorTier::k256, 19},
        {"true colour: the colour itself", 1, 0x123456, ColorTier::kTrueColor, 0x123456},
        {"256: pure red in the cube", 1, 0xFF0000, ColorTier::k256, 196},
        {"256: a grey on the ramp", 1, 0x808080, ColorTier::k256, 244},
        {"256: a cube colour", 1, 0x5F87AF, ColorTier::k256, 67},
        {"16: the nearest is bright red", 1, 0xFF4040, ColorTier::k16, 9},
        {"16: pure red is nearer red than bright red", 1, 0xFF0000, ColorTier::k16, 1},
        {"8: the nearest is red", 1, 0xFF0000, ColorTier::k8, 1},
    };
    // Except in the first case the colour differs from the CGA's blue, so the result must come
    // from the RGB value. Pure red is 85 away from 0xAA0000 in one channel but 85 away from
    // 0xFF5555 in two, hence 1 and not 9.
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(terminal_color(c.cga, c.rgb, c.tier), c.expected);
    }
}

TEST(ColourRegistersTest, TrueColourWhereColortermSaysSo) {
    static const struct {
        const char *colorterm;
        bool direct;
    } kCases[] = {{"truecolor", true}, {"24bit", true}, {"256", false}, {nullptr, false}};
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.colorterm != nullptr ? c.colorterm : "unset");
        if (c.colorterm != nullptr) {
            setenv("COLORTERM", c.colorterm, 1);
        } else {
            unsetenv("COLORTERM");
        }
        TerminalCaps caps;
        // The variable is read during loading, so it has to be set or removed before this call;
        // the renderer then takes its tier from the loaded flag.
        ASSERT_TRUE(load_terminal_caps("xterm-256color", -1, caps));
        EXPECT_EQ(caps.direct_colour, c.direct);
        DisplayRenderer renderer(caps, true, false);
        EXPECT_EQ(renderer.tier(), c.direct ? ColorTier::kTrueColor : ColorTier::k256);
    }
    // Removed again so that the setting does not reach tests that run later in the same process.
    unsetenv("COLORTERM");
}

TEST(ColourRegistersTest, FiftyRowsShowWholeInATerminalThatLargeAndInPartsElse) {
    TerminalCaps caps;
    ASSERT_TRUE(load_terminal_caps("xterm-256color", -1, caps));
    for (const int terminal_rows : {50, 60, 24}) {
        SCOPED_TRACE(terminal_rows);
        SimulatedDisplay display;
        DisplayRenderer renderer(caps, true, false);
        VtermMirror mirror(caps, true, 80, terminal_rows);
        std::string out;
        // Drawn with 25 rows first, so the switch to 50 has to work on a terminal that already
        // shows something.
        renderer.render(display, 80, terminal_rows, out);
        mirror.feed(out);
        run(display, 0x1112); // 8 x 8: 50 rows
        ASSERT_EQ(display.rows(), 50);
        for (int row = 0; row < 50; ++row) {
            // One letter per row, moving a column to the right each time, so a row or column shown
            // in the wrong place is noticed.
            display.set_cell(0, row % 80, row, static_cast<Cell>(0x1E00 | ('A' + row % 26)));
        }
        // The high byte of dx is the row, 0x31 = 49, and the low byte the column, 2. In the 24-row
        // terminal that row lies beyond the first screenful.
        run(display, 0x0200, 0, 0, 0x3102); // the cursor on row 49
        out.clear();
        renderer.render(display, 80, terminal_rows, out);
        mirror.feed(out);
        EXPECT_EQ(mirror.mismatch(display), "");
        const bool status_line = out.find("enlarge the terminal to 80x50") != std::string::npos;
        EXPECT_EQ(status_line, terminal_rows < 50);
    }
}

} // namespace

// The bytes the renderer sends for small changes, and synchronized output
// where the terminal's description announces it.
#include "terminal/display_renderer.h"

#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "terminal/terminfo.h"
#include <textwin/simulated_display.h>

using namespace textwin;
using namespace textwin::detail;

namespace {

// Goes through the display's service call, as a program would: function 2 in the high byte of the
// first register, page 0, and the position packed into the last register with the row high and the
// column low. Column 0 of row 1 is 0x0100.
void set_cursor(SimulatedDisplay &display, int col, int row) {
    VideoRegisters regs{0x0200, 0, 0, static_cast<uint16_t>(row << 8 | col)};
    display.service(regs);
}

// Rows first..last of page 0 full of cell.
void fill_rows(SimulatedDisplay &display, int first, int last, Cell cell) {
    // Both bounds are included, so 7 and 8 fill two rows.
    for (int row = first; row <= last; ++row) {
        for (int col = 0; col < display.columns(); ++col) {
            display.set_cell(0, col, row, cell);
        }
    }
}

// Needed for line drawing, since one such character is several bytes in UTF-8 and the string
// constructor that takes a count repeats a single char.
std::string repeated(const std::string &text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) {
        all += text;
    }
    return all;
}

// Puts sent bytes into the notation of the expected strings: ESC becomes \e, and another byte
// below 0x20 becomes \x and two hex digits, so a line feed reads \x0a. Bytes from 0x80 pass
// unchanged, which lets UTF-8 text compare directly.
std::string printable(const std::string &bytes) {
    std::string text;
    for (const char ch : bytes) {
        if (ch == '\033') {
            // Without the cast, a byte from 0x80 would be negative where char is signed, and would
            // be escaped as a control.
            text += "\\e";
        } else if (static_cast<unsigned char>(ch) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(ch));
            text += escaped;
        } else {
            text += ch;
        }
    }
    return text;
}

TEST(DisplayRendererTest, SmallChangesCostTheirFewBytes) {
    TerminalCaps caps;
    ASSERT_TRUE(load_terminal_caps("xterm-256color", -1, caps));
    // Each case starts from a drawn 80 x 25 display with row 5 full of
    // letters, the cursor an underline at the top left.
    static const struct {
        const char *what;
        std::function<void(SimulatedDisplay &)> change;
        // In the form printable() gives, hence the doubled backslashes. Positions in it count from
        // 1: column 40 of row 12 is 13;41.
        std::string bytes;
    } kCases[] = {
        {"nothing changed", [](SimulatedDisplay &) {}, ""},
        {"a typed character, the cursor after it",
         [](SimulatedDisplay &d) {
             // A cell holds the attribute in its high byte and the code in its low one: 0x0761 is
             // 'a' in 0x07. Printing it already leaves the terminal's cursor in column 1, so no
             // move is expected.
             d.set_cell(0, 0, 0, 0x0761);
             set_cursor(d, 1, 0);
         },
         "a"},
        {"one cell elsewhere in the colours drawn last",
         [](SimulatedDisplay &d) { d.set_cell(0, 40, 12, 0x0761); }, "\\e[13;41Ha\\e[H"},
        {"one cell elsewhere in new colours: one colour sequence, the cursor saved and "
         "restored with the colours of the cell under it",
         [](SimulatedDisplay &d) { d.set_cell(0, 40, 12, 0x1E61); },
         "\\e7\\e[13;41H\\e[38;5;227;48;5;19ma\\e8"},
        {"a cell rewritten as it was", [](SimulatedDisplay &d) { d.set_cell(0, 40, 12, 0x0720); },
         ""},
        {"a long blank run erased",
         [](SimulatedDisplay &d) {
             // Erasing characters does not move the terminal's cursor, so the way back is a single
             // home.
             for (int col = 0; col < 40; ++col) {
                 d.set_cell(0, col, 5, 0x0720);
             }
         },
         "\\e[5B\\e[40X\\e[H"},
        {"an insert at the start of a row that reaches the edge",
         [](SimulatedDisplay &d) {
             // From right to left, so that each cell is read before it is overwritten; the other
             // way would spread column 0 over the row. The old last cell drops off the edge.
             for (int col = 79; col > 0; --col) {
                 d.set_cell(0, col, 5, d.cell(0, col - 1, 5));
             }
             d.set_cell(0, 0, 5, 0x0758);
         },
         "\\e[5B\\e[1@X\\e[H"},
        {"a delete within the row: the cells after it moved back",
         [](SimulatedDisplay &d) {
             // From left to right this time, again reading each cell before it is replaced.
             // Columns 71 to 79 keep their contents, but the terminal's delete at column 10 pulls
             // them left too. The expected bytes therefore go 60 columns on, to column 70, and
             // insert the X there, which pushes them back.
             for (int col = 10; col < 70; ++col) {
                 d.set_cell(0, col, 5, d.cell(0, col + 1, 5));
             }
             d.set_cell(0, 70, 5, 0x0758);
         },
         "\\e[6;11H\\e[P\\e[60C\\e[1@X\\e[H"},
        {"the cursor hidden",
         [](SimulatedDisplay &d) {
             // Function 1 sets the cursor's shape; a start line of 15 past an end line of 14
             // leaves no cursor to show.
             VideoRegisters regs{0x0100, 0, 0x0F0E, 0};
             d.service(regs);
         },
         "\\e[?25l"},
        {"the cursor moved one row down", [](SimulatedDisplay &d) { set_cursor(d, 0, 1); },
         "\\x0a"},
        {"two full rows of ASCII: the second follows on by the margin",
         [](SimulatedDisplay &d) { fill_rows(d, 7, 8, 0x0778); },
         "\\e[7B" + std::string(160, 'x') + "\\e[H"},
        {"two full rows of line drawing, which a terminal may show wider: each addressed",
         [](SimulatedDisplay &d) { fill_rows(d, 7, 8, 0x07C4); },
         "\\e[7B" + repeated("\u2500", 80) + "\\e[9;1H" + repeated("\u2500", 80) + "\\e[H"},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        SimulatedDisplay display;
        for (int col = 0; col < 80; ++col) {
            // Codes run from '0' to 'z' and start again at column 75, so neighbours always differ
            // and a shift by one column changes every cell it covers.
            display.set_cell(0, col, 5, static_cast<Cell>(0x0700 | ('0' + col % 75)));
        }
        DisplayRenderer renderer(caps, true, true);
        std::string bytes;
        // This render brings the renderer's picture of the terminal up to date; its bytes are
        // dropped, and the comparison sees those of the change alone.
        renderer.render(display, 80, 25, bytes);
        c.change(display);
        bytes.clear();
        renderer.render(display, 80, 25, bytes);
        EXPECT_EQ(printable(bytes), c.bytes);
    }
}

TEST(DisplayRendererTest, AMonochromeModeSetWithoutClearingDrawsAsMonochrome) {
    TerminalCaps caps;
    ASSERT_TRUE(load_terminal_caps("xterm-256color", -1, caps));
    // The bytes of a drawn page with a bright, an underlined and an inverse
    // cell, in mode 7 set with and without the clear.
    const auto drawn = [&caps](uint16_t mode) {
        SimulatedDisplay display;
        // Bit 7 of the mode number asks for the contents to be kept: 0x0087 is mode 7 without the
        // clear.
        VideoRegisters regs{mode, 0, 0, 0};
        display.service(regs);
        display.set_cell(0, 0, 0, 0x0F41);
        display.set_cell(0, 1, 0, 0x0142);
        display.set_cell(0, 2, 0, 0x7043);
        DisplayRenderer renderer(caps, true, true);
        std::string bytes;
        renderer.render(display, 80, 25, bytes);
        return printable(bytes);
    };
    EXPECT_EQ(drawn(0x0087), drawn(0x0007));
    // Guards the check above, which would also hold if both pages were drawn in colours.
    EXPECT_NE(drawn(0x0007), drawn(0x0003)) << "mode 7 draws unlike a colour mode";
}

TEST(DisplayRendererTest, LargeUpdatesAreSynchronizedWhereTheTerminalAnnouncesIt) {
    // xterm-256color with the synchronized-output capability, compiled
    // into a description directory of the test's own.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("textwin-terminfo-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path source = dir / "sync.src";
    // The temporary stream closes at the end of this statement, so the source is complete on disk
    // before tic reads it. In Sync, parameter 1 gives 1 - 1 = 0 and so the ending h, which begins
    // an update; 2 gives l, which ends it.
    std::ofstream(source) << "xterm-sync|xterm with synchronized output,\n"
                             "\tSync=\\E[?2026%?%p1%{1}%-%tl%eh%;,\n"
                             "\tuse=xterm-256color,\n";
    // The -x option makes tic keep Sync, which is not a standard capability name.
    const std::string compile =
        "tic -x -o '" + dir.string() + "' '" + source.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(compile.c_str()), 0) << "tic is part of ncurses";
    setenv("TERMINFO", dir.c_str(), 1);
    TerminalCaps with_sync, without_sync;
    const bool loaded = load_terminal_caps("xterm-sync", -1, with_sync);
    // The variable and the directory go before the result is asserted, so a failed load leaves
    // neither behind for later tests.
    unsetenv("TERMINFO");
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(load_terminal_caps("xterm-256color", -1, without_sync));

    static const struct {
        const char *what;
        bool announced;
        bool full_screen; // else one cell
        bool forgotten;   // a write failed before: the terminal may be inside an update
        bool synchronized;
    } kCases[] = {
        {"a full screen, announced", true, true, false, true},
        {"one cell, announced: too small to tear", true, false, false, false},
        {"a full screen, not announced", false, true, false, false},
        {"one cell after a failed write: the repaint ends an open update", true, false, true, true},
        {"one cell after a failed write, not announced", false, false, true, false},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        SimulatedDisplay display;
        DisplayRenderer renderer(c.announced ? with_sync : without_sync, true, true);
        std::string bytes;
        renderer.render(display, 80, 25, bytes);
        if (c.forgotten) {
            // The renderer no longer relies on what the terminal shows, so even a one-cell change
            // is followed by a repaint.
            renderer.forget();
        }
        for (int row = 0; row < (c.full_screen ? 25 : 1); ++row) {
            for (int col = 0; col < (c.full_screen ? 80 : 1); ++col) {
                // The attribute differs between neighbouring cells, so a full screen needs a great
                // many colour sequences and grows large. The highest sum is 79 + 24 = 103, which
                // keeps the attribute's top bit clear.
                display.set_cell(0, col, row, static_cast<Cell>(((col + row) % 128) << 8 | 'x'));
            }
        }
        bytes.clear();
        renderer.render(display, 80, 25, bytes);
        // Searching from position 0 backwards makes this a test of the prefix. With the next check
        // it wants the begin first and the end last, or neither in its place.
        EXPECT_EQ(bytes.rfind("\033[?2026h", 0) == 0, c.synchronized) << printable(bytes);
        EXPECT_EQ(bytes.ends_with("\033[?2026l"), c.synchronized);
    }
}

} // namespace

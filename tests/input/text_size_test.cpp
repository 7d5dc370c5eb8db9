// SimulatedDisplay::set_text_size: a new text grid as a mode set gives one.
#include <gtest/gtest.h>

#include <algorithm>

#include <textwin/int10.h>
#include <textwin/simulated_display.h>

using textwin::SimulatedDisplay;

namespace {

// Gives a display a used state (a mode with bit 7 set, a written cell, a moved cursor and another
// page shown), then resizes it and checks what is reset and what survives. The cursor's shape and
// the mode number stay, while the cells, the cursor positions and the shown page start afresh.
// Each case has its own display, installed for the int10_ calls and taken out at the end.
TEST(TextSizeTest, ANewGridIsClearedWithTheCursorsHomeAndTheModeKept) {
    struct Case {
        const char *what;
        int columns, rows;
        int expected_columns, expected_rows;
    };
    static const Case cases[] = {
        {"a terminal's size", 100, 40, 100, 40},
        {"smaller than the mode's", 30, 10, 30, 10},
        {"nothing is clamped to one cell", 0, -3, 1, 1},
        {"more than a byte of cells is clamped", 300, 1000, 256, 256},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedDisplay display;
        display.install();
        int10_set_mode(0x83); // mode 3 without the clear: bit 7 kept in the mode
        int10_set_cursor_type(2, 9);
        // The cell, the cursor and the page are all moved off their defaults, or the checks for
        // blanks and zeros would prove nothing.
        display.set_cell(0, 5, 5, 0x1E41);
        int10_set_cursor_pos(7, 3, 1);
        int10_select_page(1);

        display.set_text_size(c.columns, c.rows);
        EXPECT_EQ(display.columns(), c.expected_columns);
        EXPECT_EQ(display.rows(), c.expected_rows);
        EXPECT_EQ(display.mode(), 3) << "the mode number, without bit 7";
        EXPECT_EQ(display.active_page(), 0);
        EXPECT_EQ(display.cursor_col(1), 0);
        EXPECT_EQ(display.cursor_row(1), 0);
        EXPECT_EQ(display.cursor_start(), 2);
        EXPECT_EQ(display.cursor_end(), 9);
        EXPECT_TRUE(std::all_of(display.memory().begin(), display.memory().end(),
                                [](Cell cell) { return cell == SimulatedDisplay::kBlank; }));
        EXPECT_GE(static_cast<int>(display.memory().size()),
                  SimulatedDisplay::kPages * display.columns() * display.rows());
        const int last_col = c.expected_columns - 1, last_row = c.expected_rows - 1;
        // Page 7's last corner is the furthest cell, so it fails first if memory was not sized for
        // the new grid.
        display.set_cell(7, last_col, last_row, 0x0758);
        EXPECT_EQ(display.cell(7, last_col, last_row), 0x0758) << "the last cell of the last page";
        int10_set_provider(nullptr, nullptr);
    }
}

} // namespace

// The screen layer: cells at screen positions, the hardware cursor and the
// display page selection by mode.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "display_fixture.h"
#include "recording_provider.h"
#include <textwin/int10.h>
#include <textwin/screen.h>
#include <textwin/simulated_display.h>

using namespace textwin;

namespace {

using Log = std::vector<std::string>;

// One page request in one mode; expected is the page selected, or -1 for a refusal.
struct SelectCase {
    const char *what;
    int mode;
    int16_t page;
    int16_t expected;
};

// Modes 0 and 1 have pages 0 to 7, modes 2 and 3 pages 0 to 3, and mode 7 pages 0 and 1; the other
// modes tried refuse even page 0. Only the low byte of the page counts, so 0x0102 asks for page 2
// and -1 for page 255.
TEST(ScreenSelectPage, AcceptsThePagesOfTheModeAndRefusesTheRest) {
    static const SelectCase cases[] = {
        {"mode 3 page 0", 3, 0, 0},
        {"mode 3 page 1", 3, 1, 1},
        {"mode 3 page 3, the last", 3, 3, 3},
        {"mode 3 page 4", 3, 4, -1},
        {"mode 2 page 3", 2, 3, 3},
        {"mode 2 page 4", 2, 4, -1},
        {"mode 0 page 7", 0, 7, 7},
        {"mode 0 page 8", 0, 8, -1},
        {"mode 1 page 7", 1, 7, 7},
        {"mode 1 page 8", 1, 8, -1},
        {"mode 7 page 1", 7, 1, 1},
        {"mode 7 page 2", 7, 2, -1},
        {"mode 4 page 0", 4, 0, -1},
        {"mode 5 page 0", 5, 0, -1},
        {"mode 6 page 0", 6, 0, -1},
        {"mode 3 page 0x0102 is page 2", 3, 0x0102, 2},
        {"mode 0 page 0x0800 is page 0", 0, 0x0800, 0},
        {"mode 3 page -1 is page 255", 3, -1, -1},
        {"mode 0 page -1 is page 255", 0, -1, -1},
        {"mode 8", 8, 0, -1},
        {"mode -1", -1, 0, -1},
        {"mode -125 (mode byte 0x83)", -125, 0, -1},
    };
    for (const SelectCase &c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedDisplay display(c.mode, 24, 12);
        // Start on page 5, so that both a change and no change show.
        VideoRegisters start{INT10_SELECT_PAGE << 8 | 5, 0, 0, 0};
        // This goes straight to the display, past the screen layer, which is why scr_page is set
        // by hand to agree with it.
        display.service(start);
        scr_page = 5;
        RecordingProvider recorder(display);
        recorder.install();

        EXPECT_EQ(scr_select_page(c.page), c.expected);

        // A refusal must leave the old page 5 in both the screen layer and the display.
        const int16_t shown = c.expected < 0 ? 5 : c.expected;
        EXPECT_EQ(scr_page, shown);
        EXPECT_EQ(scr_get_page(), shown);
        EXPECT_EQ(display.active_page(), shown);
        // A refused page costs one mode query and never reaches the display as a selection.
        const Log expected_calls =
            c.expected < 0 ? Log{"get_mode"}
                           : Log{"get_mode", "select_page " + std::to_string(c.expected)};
        // The log is taken after scr_get_page, so the exact match also shows that asking for the
        // page adds no provider call.
        EXPECT_EQ(recorder.take(), expected_calls);
    }
    // scr_page is a global that outlives this test's displays, so it goes back to page 0 for the
    // tests that follow.
    scr_page = 0;
}

class ScreenTest : public DisplayTest {};

TEST_F(ScreenTest, CellOperationsAddressTheSelectedPage) {
    ASSERT_EQ(scr_select_page(1), 1);
    scr_put_cell(2, 3, 0x1E41);
    EXPECT_EQ(display.cell(1, 2, 3), 0x1E41);
    EXPECT_EQ(display.cell(0, 2, 3), 0x0720);

    display.set_cell(1, 9, 8, 0x4F5A);
    // The same position holds a different cell on page 0, so a read from the wrong page cannot
    // pass.
    display.set_cell(0, 9, 8, 0x0730);
    EXPECT_EQ(scr_get_cell(9, 8), 0x4F5A);
}

// An operation and the exact provider calls it must make, in order. op is a plain function
// pointer, so the lambdas capture nothing and can use only constants, globals and statics.
struct CellOpCase {
    const char *what;
    void (*op)();
    Log calls;
};

TEST_F(ScreenTest, CellOperationsMoveThenActAndLeaveTheCursorOnThePosition) {
    static const CellOpCase cases[] = {
        {"put_cell",
         [] { scr_put_cell(7, 4, 0x1E41); },
         {"set_cursor p2 7,4", "write_cell p2 1e41 x1"}},
        {"put_cells",
         [] { scr_put_cells(7, 4, 3, 0x1E41); },
         {"set_cursor p2 7,4", "write_cell p2 1e41 x3"}},
        {"get_cell", [] { scr_get_cell(7, 4); }, {"set_cursor p2 7,4", "read_cell p2"}},
    };
    ASSERT_EQ(scr_select_page(2), 2);
    RecordingProvider recorder(display);
    recorder.install();
    for (const CellOpCase &c : cases) {
        SCOPED_TRACE(c.what);
        // The cursor is parked away from (7, 4), so that finding it there afterwards is the
        // operation's doing. The log entry this makes is thrown away before the operation runs.
        int10_set_cursor_pos(1, 1, 2);
        recorder.take();
        c.op();
        EXPECT_EQ(recorder.take(), c.calls);
        EXPECT_EQ(cursor(), std::make_pair(7, 4));
    }
}

// The row calls and the swap are their cells' scr_put_cell and scr_get_cell
// calls one after the other, so a provider cannot tell them apart.
TEST_F(ScreenTest, RowCallsAndSwapMakeThePerCellCalls) {
    // These are static because the lambdas in the table have no captures to reach locals through.
    static const Cell row[] = {0x1E41, 0x1E42, 0x1E43};
    static Cell read[3];
    static const CellOpCase cases[] = {
        {"put_row",
         [] { scr_put_row(7, 4, row, 3); },
         {"set_cursor p2 7,4", "write_cell p2 1e41 x1", "set_cursor p2 8,4",
          "write_cell p2 1e42 x1", "set_cursor p2 9,4", "write_cell p2 1e43 x1"}},
        {"get_row",
         [] { scr_get_row(7, 4, read, 3); },
         {"set_cursor p2 7,4", "read_cell p2", "set_cursor p2 8,4", "read_cell p2",
          "set_cursor p2 9,4", "read_cell p2"}},
        {"swap_cell",
         [] { read[0] = scr_swap_cell(8, 4, 0x4F2A); },
         {"set_cursor p2 8,4", "read_cell p2", "write_cell p2 4f2a x1"}},
        {"empty rows",
         [] {
             // A count of 0 makes no call at all, not even the cursor move.
             scr_put_row(7, 4, row, 0);
             scr_get_row(7, 4, read, 0);
         },
         {}},
    };
    ASSERT_EQ(scr_select_page(2), 2);
    RecordingProvider recorder(display);
    recorder.install();
    // The order of the cases matters: they share cells, so get_row reads what put_row wrote and
    // swap_cell then replaces the middle one.
    for (const CellOpCase &c : cases) {
        SCOPED_TRACE(c.what);
        recorder.take();
        c.op();
        EXPECT_EQ(recorder.take(), c.calls);
    }
    // get_row left 0x1E41 here; swap_cell then stored the cell it displaced, 0x1E42 from column 8.
    EXPECT_EQ(read[0], 0x1E42);
    EXPECT_EQ(read[1], 0x1E42);
    EXPECT_EQ(read[2], 0x1E43);
    EXPECT_EQ(display.cell(2, 8, 4), 0x4F2A);
    EXPECT_EQ(display.cell(2, 7, 4), 0x1E41);
}

TEST_F(ScreenTest, PutCellsFillsCountColumnsFromThePosition) {
    scr_put_cells(5, 3, 4, 0x1E2A);
    EXPECT_EQ(chars(0, 2, kColumns, 3), "                        \n"
                                        "     ****               \n"
                                        "                        \n");
    // The window starts one column before the fill and ends one after it, so the 07 at both ends
    // shows that the neighbours kept their attribute.
    EXPECT_EQ(attrs(4, 3, 6, 1), "071e1e1e1e07\n");
    EXPECT_EQ(cursor(), std::make_pair(5, 3));
}

TEST_F(ScreenTest, WriteAfterGetCellReplacesExactlyThatCell) {
    fill_pattern(display, 1);
    ASSERT_EQ(scr_select_page(1), 1);
    const Cell before_cell = display.cell(1, 6, 4);
    const DisplaySnapshot before = snapshot(display);

    EXPECT_EQ(scr_get_cell(6, 4), before_cell);
    // No cursor move comes between the read and this write: the read left the cursor on (6, 4),
    // and the write lands there.
    int10_write_cell(0x4F2A, scr_page, 1);

    const DisplaySnapshot after = snapshot(display);
    ASSERT_EQ(after.cells.size(), before.cells.size());
    int changed = 0;
    for (size_t i = 0; i < before.cells.size(); ++i) {
        // A comparison adds 1 for a differing cell. The snapshot spans the pages, so a stray write
        // to another page would be counted too.
        changed += before.cells[i] != after.cells[i];
    }
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(display.cell(1, 6, 4), 0x4F2A);
}

struct MoveCase {
    const char *what;
    int16_t col, row;
    int expected_col, expected_row;
};

// Two non-zero coordinates are a position. With one zero, that coordinate becomes 0 and the other
// is added to the cursor: from (10, 5), (0, 2) gives row 5 + 2 = 7. Two zeros go home instead of
// staying on row 5. Negative results are not clamped but cut to a byte, so row 5 - 6 = -1 becomes
// 255.
TEST_F(ScreenTest, MoveCursorTurnsAZeroCoordinateIntoAnOffsetForTheOther) {
    static const MoveCase cases[] = {
        {"(0, 2): column 0, two rows down", 0, 2, 0, 7},
        {"(3, 0): three columns right, row 0", 3, 0, 13, 0},
        {"(0, -5): column 0, five rows up", 0, -5, 0, 0},
        {"(-4, 0): four columns left, row 0", -4, 0, 6, 0},
        {"(0, 0): home", 0, 0, 0, 0},
        {"(4, 9): both non-zero, absolute", 4, 9, 4, 9},
        {"(1, 1): absolute, not relative", 1, 1, 1, 1},
        {"(0, -6): row -1 reaches the display as 255", 0, -6, 0, 255},
        {"(-1, 3): column -1 reaches the display as 255", -1, 3, 255, 3},
    };
    ASSERT_EQ(scr_select_page(2), 2);
    // Page 0 gets a cursor of its own, which must not follow the moves made on page 2.
    int10_set_cursor_pos(3, 3, 0);
    for (const MoveCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Offsets count from the current position, so each case starts again from (10, 5).
        int10_set_cursor_pos(10, 5, 2);
        scr_move_cursor(c.col, c.row);
        EXPECT_EQ(cursor(), std::make_pair(c.expected_col, c.expected_row));
        EXPECT_EQ(display.cursor_col(0), 3);
        EXPECT_EQ(display.cursor_row(0), 3);
    }
}

TEST_F(ScreenTest, GetCursorReturnsTheCursorWordOfTheSelectedPage) {
    int10_set_cursor_pos(3, 7, 0);
    int10_set_cursor_pos(10, 5, 1);
    // The word has the row in its high byte and the column in its low byte: row 7, column 3.
    EXPECT_EQ(scr_get_cursor(), 0x0703);
    ASSERT_EQ(scr_select_page(1), 1);
    EXPECT_EQ(scr_get_cursor(), 0x050A);
}

} // namespace

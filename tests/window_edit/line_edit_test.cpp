// Insert, delete and erase of lines on the 8 x 4 window at (2, 1): interior
// screen columns 3 to 10, rows 2 to 5.
#include <utility>

#include "edit_fixture.h"

using namespace textwin;

namespace {

using LineOp = WinStatus (*)(Window *);
using Calls = std::vector<std::string>;
using Position = std::pair<int, int>;

class LineEditTest : public EditTest {};

// Insert scrolls the rows from the cursor to the bottom down by one, delete scrolls them up, and
// the freed row is filled in 1e. From row 2 the region is 3,3-10,5 on the screen. On the last row
// the region is a single row, so both operations blank it with a write of eight cells instead and
// give the same result.
TEST_F(LineEditTest, InsertAndDeleteMoveTheRowsFromTheCursorDown) {
    struct Case {
        const char *what;
        LineOp op;
        int16_t row;
        const char *text;
        const char *colours;
        // The exact calls are compared because the pictures alone can't show whether a row was
        // scrolled or written cell by cell.
        Calls calls;
        Position cursor; // the hardware cursor afterwards
    };
    // Scrolling doesn't need the hardware cursor, so it stays where open() parked it.
    static const Position parked = {kParkCol, kParkRow};
    // The write starts at the hardware cursor, which is therefore put on the first interior column
    // of row 4, screen (3, 5), and stays there.
    static const Position last_row_col1 = {kLeft + 1, kTop + 4};
    static const Case cases[] = {
        {"insert on row 1",
         win_insert_line,
         1,
         R"(        
abcdefgh
ijklmnop
qrstuvwx
)",
         R"(1e1e1e1e1e1e1e1e
1112131415161718
2122232425262728
3132333435363738
)",
         {"scroll_down 3,2-10,5 n1 a1e"},
         parked},
        {"insert on a middle row",
         win_insert_line,
         2,
         R"(abcdefgh
        
ijklmnop
qrstuvwx
)",
         R"(1112131415161718
1e1e1e1e1e1e1e1e
2122232425262728
3132333435363738
)",
         {"scroll_down 3,3-10,5 n1 a1e"},
         parked},
        {"insert on the last row",
         win_insert_line,
         4,
         R"(abcdefgh
ijklmnop
qrstuvwx
        
)",
         R"(1112131415161718
2122232425262728
3132333435363738
1e1e1e1e1e1e1e1e
)",
         {"set_cursor p0 3,5", "write_cell p0 1e20 x8"},
         last_row_col1},
        {"delete on row 1",
         win_delete_line,
         1,
         R"(ijklmnop
qrstuvwx
yzABCDEF
        
)",
         R"(2122232425262728
3132333435363738
4142434445464748
1e1e1e1e1e1e1e1e
)",
         {"scroll_up 3,2-10,5 n1 a1e"},
         parked},
        {"delete on a middle row",
         win_delete_line,
         2,
         R"(abcdefgh
qrstuvwx
yzABCDEF
        
)",
         R"(1112131415161718
3132333435363738
4142434445464748
1e1e1e1e1e1e1e1e
)",
         {"scroll_up 3,3-10,5 n1 a1e"},
         parked},
        {"delete on the last row",
         win_delete_line,
         4,
         R"(abcdefgh
ijklmnop
qrstuvwx
        
)",
         R"(1112131415161718
2122232425262728
3132333435363738
1e1e1e1e1e1e1e1e
)",
         {"set_cursor p0 3,5", "write_cell p0 1e20 x8"},
         last_row_col1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open_standard();
        // A column in the middle shows that whole rows are moved: the expected pictures have no
        // split at column 5, and w->col must still be 5 afterwards.
        place(5, c.row);
        const std::vector<Cell> around = outside_interior();
        record();

        EXPECT_EQ(c.op(w), 0);

        EXPECT_EQ(recorder.take(), c.calls);
        EXPECT_EQ(text(), c.text);
        EXPECT_EQ(colours(), c.colours);
        EXPECT_EQ(outside_interior(), around);
        EXPECT_EQ(cursor(), c.cursor);
        EXPECT_EQ(w->col, 5);
        EXPECT_EQ(w->row, c.row);
        win_close(w);
        w = nullptr;
    }
}

// The single row is also the last row, so insert and delete take the same path as there: place the
// cursor at screen (3, 2) and write eight blanks. The window cursor keeps column 6 although the
// hardware cursor goes to column 1.
TEST_F(LineEditTest, OneRowWindowBlanksItsRowAndPutsTheCursorOnColumnOne) {
    static const struct {
        const char *what;
        LineOp op;
    } cases[] = {{"insert", win_insert_line}, {"delete", win_delete_line}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        open(8, 1, {"abcdefgh"});
        place(6, 1);
        record();

        EXPECT_EQ(c.op(w), 0);

        // The parentheses around the list keep the preprocessor from taking the comma between its
        // strings as one between macro arguments.
        EXPECT_EQ(recorder.take(), (Calls{"set_cursor p0 3,2", "write_cell p0 1e20 x8"}));
        EXPECT_EQ(text(), "        \n");
        EXPECT_EQ(colours(), "1e1e1e1e1e1e1e1e\n");
        EXPECT_EQ(cursor(), (Position{kLeft + 1, kTop + 1}));
        EXPECT_EQ(w->col, 6);
        EXPECT_EQ(w->row, 1);
        win_close(w);
        w = nullptr;
    }
}

// Unlike the character edits, these leave the window cursor where it is, so w->col and w->row are
// compared with the very values placed. The status tells the side but not the distance: column -20
// gives 0xC000 just as column 0 does.
TEST_F(LineEditTest, CursorOutsideChangesNothingAndReturnsTheStatus) {
    static const struct {
        const char *what;
        int16_t col, row;
        WinStatus status;
    } positions[] = {
        {"left", 0, 2, 0xC000},           {"right", 9, 2, 0xA000},
        {"above", 3, 0, 0x9000},          {"below", 3, 5, 0x8800},
        {"far left", -20, 2, 0xC000},     {"far below", 3, 40, 0x8800},
        {"left and above", 0, 0, 0xD000}, {"right and below", 9, 5, 0xA800},
    };
    static const struct {
        const char *what;
        LineOp op;
    } ops[] = {{"insert line", win_insert_line},
               {"delete line", win_delete_line},
               {"erase to end of line", win_erase_eol}};
    // Opened once for all operations and positions, as each case must leave the screen as it found
    // it.
    open_standard();
    for (const auto &op : ops) {
        for (const auto &p : positions) {
            SCOPED_TRACE(std::string(op.what) + ", cursor " + p.what);
            place(p.col, p.row);
            const DisplaySnapshot before = snapshot(display);
            record();

            EXPECT_EQ(op.op(w), p.status);

            EXPECT_TRUE(recorder.take().empty());
            EXPECT_TRUE(snapshot(display) == before);
            EXPECT_EQ(w->col, p.col);
            EXPECT_EQ(w->row, p.row);
        }
    }
}

// The cases cover both ways a row is blanked: by the fill of a scroll on the middle row, and by
// writing cells on the last row and in the erase. In each the 7F in the high byte must not reach
// the screen.
TEST_F(LineEditTest, BlanksTakeOnlyTheLowByteOfAttr) {
    static const struct {
        const char *what;
        LineOp op;
        int16_t col, row;
    } cases[] = {
        {"insert on a middle row", win_insert_line, 1, 2},
        {"insert on the last row", win_insert_line, 1, 4},
        {"erase to end of line", win_erase_eol, 1, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        open_standard();
        w->attr = 0x7F1E;
        // Column 1 makes the erase cover the full row too, so one expected picture fits all three
        // cases.
        place(c.col, c.row);

        EXPECT_EQ(c.op(w), 0);

        EXPECT_EQ(dump_attrs(display, 0, kLeft + 1, kTop + c.row, 8, 1), "1e1e1e1e1e1e1e1e\n");
        EXPECT_EQ(dump_chars(display, 0, kLeft + 1, kTop + c.row, 8, 1), "        \n");
        win_close(w);
        w = nullptr;
    }
}

// The number of blanks is width - col + 1: 8 from column 1, 5 from column 4 and 1 from column 8.
// The cells left of the cursor keep their text and attributes.
TEST_F(LineEditTest, EraseToEndOfLineBlanksFromTheCursorAndPlacesTheCursor) {
    static const struct {
        const char *what;
        int16_t col;
        const char *row3_text;
        const char *row3_colours;
        // The cursor is set to the same cell before and after the write; for column 4 of row 3
        // that is screen (6, 4).
        Calls calls;
    } cases[] = {
        {"column 1",
         1,
         "        \n",
         "1e1e1e1e1e1e1e1e\n",
         {"set_cursor p0 3,4", "write_cell p0 1e20 x8", "set_cursor p0 3,4"}},
        {"middle column",
         4,
         "qrs     \n",
         "3132331e1e1e1e1e\n",
         {"set_cursor p0 6,4", "write_cell p0 1e20 x5", "set_cursor p0 6,4"}},
        {"last column",
         8,
         "qrstuvw \n",
         "31323334353637"
         "1e\n",
         {"set_cursor p0 10,4", "write_cell p0 1e20 x1", "set_cursor p0 10,4"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        open_standard();
        place(c.col, 3);
        record();

        EXPECT_EQ(win_erase_eol(w), 0);

        EXPECT_EQ(recorder.take(), c.calls);
        EXPECT_EQ(dump_chars(display, 0, kLeft + 1, kTop + 3, 8, 1), c.row3_text);
        EXPECT_EQ(dump_attrs(display, 0, kLeft + 1, kTop + 3, 8, 1), c.row3_colours);
        // Rows 1 and 2 here and row 4 below must be untouched, which a count running past the
        // right edge would break.
        EXPECT_EQ(chars(kLeft + 1, kTop + 1, 8, 2), "abcdefgh\nijklmnop\n");
        EXPECT_EQ(chars(kLeft + 1, kTop + 4, 8, 1), "yzABCDEF\n");
        EXPECT_EQ(cursor(), (Position{kLeft + c.col, kTop + 3}));
        EXPECT_EQ(w->col, c.col);
        EXPECT_EQ(w->row, 3);
        win_close(w);
        w = nullptr;
    }
}

// Just the column decides: rows 5 and -7 lie outside the window and it still scrolls, while
// columns 0 and 9 stop it even on row 2. The region is the whole interior, 3,2-10,5, wherever the
// cursor row is.
TEST_F(LineEditTest, ScrollUpRemovesTheTopRowWhenTheColumnIsInside) {
    const char *const scrolled_text = R"(ijklmnop
qrstuvwx
yzABCDEF
        
)";
    const char *const scrolled_colours = R"(2122232425262728
3132333435363738
4142434445464748
1e1e1e1e1e1e1e1e
)";
    static const struct {
        const char *what;
        int16_t col, row;
        bool scrolls;
    } cases[] = {
        {"cursor inside", 3, 2, true},
        {"cursor on the last row", 8, 4, true},
        {"row below the window", 3, 5, true},
        {"row far above the window", 1, -7, true},
        {"column right of the window", 9, 2, false},
        {"column left of the window", 0, 2, false},
        {"column left, row below", 0, 5, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        open_standard();
        place(c.col, c.row);
        const DisplaySnapshot before = snapshot(display);
        record();

        win_scroll_up(w);

        const Calls calls = recorder.take();
        EXPECT_EQ(w->col, c.col);
        EXPECT_EQ(w->row, c.row);
        if (c.scrolls) {
            EXPECT_EQ(calls, Calls{"scroll_up 3,2-10,5 n1 a1e"});
            EXPECT_EQ(text(), scrolled_text);
            EXPECT_EQ(colours(), scrolled_colours);
            // The hardware cursor is still parked, as a scroll of several rows does not place it.
            EXPECT_EQ(cursor(), (Position{kParkCol, kParkRow}));
        } else {
            EXPECT_TRUE(calls.empty());
            EXPECT_TRUE(snapshot(display) == before);
            EXPECT_EQ(text(), kStandardText);
            EXPECT_EQ(colours(), kStandardColours);
        }
        win_close(w);
        w = nullptr;
    }
}

// Row 3 is below the one-row window, but column 4 is inside, so the call goes ahead. A region of
// one row is blanked by writing cells, as in the insert and delete of a last row, and that moves
// the hardware cursor to column 1 while the window cursor stays at (4, 3).
TEST_F(LineEditTest, ScrollUpInOneRowWindowBlanksTheRow) {
    open(8, 1, {"abcdefgh"});
    place(4, 3);
    record();

    win_scroll_up(w);

    EXPECT_EQ(recorder.take(), (Calls{"set_cursor p0 3,2", "write_cell p0 1e20 x8"}));
    EXPECT_EQ(text(), "        \n");
    EXPECT_EQ(colours(), "1e1e1e1e1e1e1e1e\n");
    EXPECT_EQ(cursor(), (Position{kLeft + 1, kTop + 1}));
    EXPECT_EQ(w->col, 4);
    EXPECT_EQ(w->row, 3);
}

} // namespace

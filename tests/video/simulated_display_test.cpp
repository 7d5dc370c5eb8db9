// The simulated display as a provider: scrolls, writes with a count, pages,
// modes, the cursor shape, off-grid positions and damage tracking.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display_fixture.h"
#include <textwin/int10.h>
#include <textwin/simulated_display.h>

using namespace textwin;

namespace {

// Every cell of page gets its row as a letter ('A' for row 0) and its
// column as the attribute 0x40 + column, so the character picture shows
// where rows went and the attribute picture where columns went.
void fill_rows(SimulatedDisplay &display, int page) {
    for (int row = 0; row < display.rows(); ++row) {
        for (int col = 0; col < display.columns(); ++col) {
            // On an 80-column display the attribute climbs to 0x40 + 79 = 0x8F, which still fits
            // the high byte of the cell.
            display.set_cell(page, col, row, static_cast<Cell>((0x40 + col) << 8 | ('A' + row)));
        }
    }
}

// The character picture of a page straight after fill_rows on the 24 by 12 grid. A line feed ends
// every row, the last one included, to match the dump.
const char *const kRowsPicture = R"(AAAAAAAAAAAAAAAAAAAAAAAA
BBBBBBBBBBBBBBBBBBBBBBBB
CCCCCCCCCCCCCCCCCCCCCCCC
DDDDDDDDDDDDDDDDDDDDDDDD
EEEEEEEEEEEEEEEEEEEEEEEE
FFFFFFFFFFFFFFFFFFFFFFFF
GGGGGGGGGGGGGGGGGGGGGGGG
HHHHHHHHHHHHHHHHHHHHHHHH
IIIIIIIIIIIIIIIIIIIIIIII
JJJJJJJJJJJJJJJJJJJJJJJJ
KKKKKKKKKKKKKKKKKKKKKKKK
LLLLLLLLLLLLLLLLLLLLLLLL
)";

// The added helper takes a page number, so a test can look at a page that is not the one shown.
class SimulatedDisplayTest : public DisplayTest {
  protected:
    std::string page_chars(int page) const {
        return dump_chars(display, page, 0, 0, kColumns, kRows);
    }
};

// One scroll and the full screen expected after it. rect gives left, top, right and bottom, and
// both far edges belong to the rectangle: {3, 2, 10, 5} is 8 columns by 4 rows. attr colours the
// rows that are blanked.
struct ScrollCase {
    const char *what;
    bool up;
    ScrollRect rect;
    int16_t lines;
    uint16_t attr;
    const char *chars;
    const char *attrs;
};

// Scrolling up by n gives a row the contents of the row n below it, and the last n rows go blank;
// scrolling down mirrors this. For up 2 on rows 1-6, rows 1-4 take D to G from rows 3-6, and rows
// 5 and 6 go blank. A count of 0, or one above the height, blanks the whole rectangle.
TEST_F(SimulatedDisplayTest, ScrollMovesRowsInsideTheRectangleOnly) {
    static const ScrollCase cases[] = {
        {"lines 0 blanks columns 3-10, rows 2-5",
         true,
         {3, 2, 10, 5},
         0,
         0x0e,
         R"(AAAAAAAAAAAAAAAAAAAAAAAA
BBBBBBBBBBBBBBBBBBBBBBBB
CCC        CCCCCCCCCCCCC
DDD        DDDDDDDDDDDDD
EEE        EEEEEEEEEEEEE
FFF        FFFFFFFFFFFFF
GGGGGGGGGGGGGGGGGGGGGGGG
HHHHHHHHHHHHHHHHHHHHHHHH
IIIIIIIIIIIIIIIIIIIIIIII
JJJJJJJJJJJJJJJJJJJJJJJJ
KKKKKKKKKKKKKKKKKKKKKKKK
LLLLLLLLLLLLLLLLLLLLLLLL
)",
         R"(404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
4041420e0e0e0e0e0e0e0e4b4c4d4e4f5051525354555657
4041420e0e0e0e0e0e0e0e4b4c4d4e4f5051525354555657
4041420e0e0e0e0e0e0e0e4b4c4d4e4f5051525354555657
4041420e0e0e0e0e0e0e0e4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
)"},
        {"up 1 on rows 5-10: rows 5-9 take rows 6-10, row 10 blank",
         true,
         {2, 5, 20, 10},
         1,
         0x1f,
         R"(AAAAAAAAAAAAAAAAAAAAAAAA
BBBBBBBBBBBBBBBBBBBBBBBB
CCCCCCCCCCCCCCCCCCCCCCCC
DDDDDDDDDDDDDDDDDDDDDDDD
EEEEEEEEEEEEEEEEEEEEEEEE
FFGGGGGGGGGGGGGGGGGGGFFF
GGHHHHHHHHHHHHHHHHHHHGGG
HHIIIIIIIIIIIIIIIIIIIHHH
IIJJJJJJJJJJJJJJJJJJJIII
JJKKKKKKKKKKKKKKKKKKKJJJ
KK                   KKK
LLLLLLLLLLLLLLLLLLLLLLLL
)",
         R"(404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
40411f1f1f1f1f1f1f1f1f1f1f1f1f1f1f1f1f1f1f555657
404142434445464748494a4b4c4d4e4f5051525354555657
)"},
        {"down 1 on rows 5-10: rows 6-10 take rows 5-9, row 5 blank",
         false,
         {2, 5, 20, 10},
         1,
         0x1f,
         R"(AAAAAAAAAAAAAAAAAAAAAAAA
BBBBBBBBBBBBBBBBBBBBBBBB
CCCCCCCCCCCCCCCCCCCCCCCC
DDDDDDDDDDDDDDDDDDDDDDDD
EEEEEEEEEEEEEEEEEEEEEEEE
FF                   FFF
GGFFFFFFFFFFFFFFFFFFFGGG
HHGGGGGGGGGGGGGGGGGGGHHH
IIHHHHHHHHHHHHHHHHHHHIII
JJIIIIIIIIIIIIIIIIIIIJJJ
KKJJJJJJJJJJJJJJJJJJJKKK
LLLLLLLLLLLLLLLLLLLLLLLL
)",
         R"(404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
40411f1f1f1f1f1f1f1f1f1f1f1f1f1f1f1f1f1f1f555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
)"},
        {"up 2 on rows 1-6",
         true,
         {0, 1, 5, 6},
         2,
         0x70,
         R"(AAAAAAAAAAAAAAAAAAAAAAAA
DDDDDDBBBBBBBBBBBBBBBBBB
EEEEEECCCCCCCCCCCCCCCCCC
FFFFFFDDDDDDDDDDDDDDDDDD
GGGGGGEEEEEEEEEEEEEEEEEE
      FFFFFFFFFFFFFFFFFF
      GGGGGGGGGGGGGGGGGG
HHHHHHHHHHHHHHHHHHHHHHHH
IIIIIIIIIIIIIIIIIIIIIIII
JJJJJJJJJJJJJJJJJJJJJJJJ
KKKKKKKKKKKKKKKKKKKKKKKK
LLLLLLLLLLLLLLLLLLLLLLLL
)",
         R"(404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
707070707070464748494a4b4c4d4e4f5051525354555657
707070707070464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
)"},
        {"down 3 on rows 1-6",
         false,
         {0, 1, 5, 6},
         3,
         0x70,
         R"(AAAAAAAAAAAAAAAAAAAAAAAA
      BBBBBBBBBBBBBBBBBB
      CCCCCCCCCCCCCCCCCC
      DDDDDDDDDDDDDDDDDD
BBBBBBEEEEEEEEEEEEEEEEEE
CCCCCCFFFFFFFFFFFFFFFFFF
DDDDDDGGGGGGGGGGGGGGGGGG
HHHHHHHHHHHHHHHHHHHHHHHH
IIIIIIIIIIIIIIIIIIIIIIII
JJJJJJJJJJJJJJJJJJJJJJJJ
KKKKKKKKKKKKKKKKKKKKKKKK
LLLLLLLLLLLLLLLLLLLLLLLL
)",
         R"(404142434445464748494a4b4c4d4e4f5051525354555657
707070707070464748494a4b4c4d4e4f5051525354555657
707070707070464748494a4b4c4d4e4f5051525354555657
707070707070464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
)"},
        {"a count above the height blanks the rectangle",
         true,
         {2, 5, 20, 10},
         7,
         0x0e,
         R"(AAAAAAAAAAAAAAAAAAAAAAAA
BBBBBBBBBBBBBBBBBBBBBBBB
CCCCCCCCCCCCCCCCCCCCCCCC
DDDDDDDDDDDDDDDDDDDDDDDD
EEEEEEEEEEEEEEEEEEEEEEEE
FF                   FFF
GG                   GGG
HH                   HHH
II                   III
JJ                   JJJ
KK                   KKK
LLLLLLLLLLLLLLLLLLLLLLLL
)",
         R"(404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
40410e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e555657
40410e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e555657
40410e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e555657
40410e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e555657
40410e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e555657
40410e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e555657
404142434445464748494a4b4c4d4e4f5051525354555657
)"},
        {"right and bottom past the grid are clipped",
         false,
         {20, 9, 255, 255},
         1,
         0x0e,
         // Quoted lines: the blanks at the row end are part of the picture.
         "AAAAAAAAAAAAAAAAAAAAAAAA\n"
         "BBBBBBBBBBBBBBBBBBBBBBBB\n"
         "CCCCCCCCCCCCCCCCCCCCCCCC\n"
         "DDDDDDDDDDDDDDDDDDDDDDDD\n"
         "EEEEEEEEEEEEEEEEEEEEEEEE\n"
         "FFFFFFFFFFFFFFFFFFFFFFFF\n"
         "GGGGGGGGGGGGGGGGGGGGGGGG\n"
         "HHHHHHHHHHHHHHHHHHHHHHHH\n"
         "IIIIIIIIIIIIIIIIIIIIIIII\n"
         "JJJJJJJJJJJJJJJJJJJJ    \n"
         "KKKKKKKKKKKKKKKKKKKKJJJJ\n"
         "LLLLLLLLLLLLLLLLLLLLKKKK\n",
         R"(404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f505152530e0e0e0e
404142434445464748494a4b4c4d4e4f5051525354555657
404142434445464748494a4b4c4d4e4f5051525354555657
)"},
    };
    for (const ScrollCase &c : cases) {
        SCOPED_TRACE(c.what);
        // The display is shared by the cases, so the page is filled afresh before each scroll.
        fill_rows(display, 0);
        // Cursors are placed on the scrolled page and on another one, because a scroll must move
        // neither.
        int10_set_cursor_pos(7, 3, 0);
        int10_set_cursor_pos(1, 1, 1);
        if (c.up) {
            int10_scroll_up(&c.rect, c.lines, c.attr);
        } else {
            int10_scroll_down(&c.rect, c.lines, c.attr);
        }
        EXPECT_EQ(chars(0, 0, kColumns, kRows), c.chars);
        // Rows move straight up or down and the fill's attribute depends on the column alone, so
        // moved rows look unchanged here. What differs from the fill is just the blanked part, in
        // the new attribute.
        EXPECT_EQ(attrs(0, 0, kColumns, kRows), c.attrs);
        EXPECT_EQ(cursor(), std::make_pair(7, 3));
        EXPECT_EQ(display.cursor_col(1), 1);
        EXPECT_EQ(display.cursor_row(1), 1);
    }
}

// A rectangle that must be ignored, with a line count. The counts include 0, which would blank a
// valid rectangle and so would show most plainly if the rectangle were accepted.
struct NoScrollCase {
    const char *what;
    ScrollRect rect;
    int16_t lines;
};

// Far edges past the grid are clipped, but near edges are not. A left edge of 24 with the right
// edge clipped to 23 leaves no columns, so nothing moves. Coordinates are cut to bytes, which
// turns a left edge of -1 into 255, beyond the right edge of 23.
TEST_F(SimulatedDisplayTest, ScrollOfAnInvertedOrOffGridRectangleChangesNothing) {
    static const NoScrollCase cases[] = {
        {"right edge before the left edge", {10, 2, 3, 5}, 0},
        {"bottom edge before the top edge", {3, 5, 10, 2}, 1},
        {"left edge past the last column", {24, 0, 30, 11}, 0},
        {"top edge past the last row", {0, 12, 23, 20}, 1},
        {"wholly off the grid", {200, 200, 255, 255}, 3},
        {"negative left and top reach the service as 255", {-1, -1, 23, 11}, 0},
    };
    for (const NoScrollCase &c : cases) {
        SCOPED_TRACE(c.what);
        fill_rows(display, 0);
        const DisplaySnapshot before = snapshot(display);
        // Both directions run against the same snapshot, so neither may change anything.
        int10_scroll_up(&c.rect, c.lines, 0x0E);
        int10_scroll_down(&c.rect, c.lines, 0x0E);
        EXPECT_TRUE(snapshot(display) == before);
    }
}

TEST_F(SimulatedDisplayTest, ScrollWorksOnTheShownPage) {
    fill_rows(display, 0);
    fill_rows(display, 1);
    // A scroll takes no page argument and acts on the page shown, so page 1 is selected first and
    // page 0 must come through untouched.
    int10_select_page(1);
    const ScrollRect screen{0, 0, kColumns - 1, kRows - 1};
    int10_scroll_up(&screen, 0, 0x07);
    EXPECT_EQ(page_chars(0), kRowsPicture);
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            // ASSERT stops at the first wrong cell, where EXPECT could report all 288 of the page.
            ASSERT_EQ(display.cell(1, col, row), 0x0720) << col << "," << row;
        }
    }
}

// A cell to write, with the attribute in the high byte and the character code in the low byte.
struct WriteCase {
    const char *what;
    Cell cell;
};

// Bell, line feed and carriage return are stored like other codes and have no control effect. The
// cells all differ, so what one case left behind cannot satisfy the next.
TEST_F(SimulatedDisplayTest, WriteCellStoresCountCopiesAndLeavesTheCursorOnTheFirst) {
    static const WriteCase cases[] = {
        {"a letter", 0x1E41},
        {"bell 0x07 is a glyph", 0x0707},
        {"line feed 0x0a is a glyph", 0x700A},
        {"carriage return 0x0d is a glyph", 0x070D},
        {"code 0x00", 0x4F00},
        {"code 0xff", 0xFFFF},
    };
    for (const WriteCase &c : cases) {
        SCOPED_TRACE(c.what);
        int10_set_cursor_pos(4, 2, 0);
        int10_write_cell(c.cell, 0, 3);
        for (int col = 4; col <= 6; ++col) {
            EXPECT_EQ(display.cell(0, col, 2), c.cell) << "column " << col;
        }
        // The cells on both sides of the three copies, columns 3 and 7, must stay blank.
        EXPECT_EQ(display.cell(0, 3, 2), 0x0720);
        EXPECT_EQ(display.cell(0, 7, 2), 0x0720);
        EXPECT_EQ(cursor(), std::make_pair(4, 2));
        // Reading uses the same cursor, which still stands on the first copy.
        EXPECT_EQ(int10_read_cell(0), c.cell);
    }
}

// A write count starting from a given column of row 4. The count is a signed 16-bit value here, so
// -1 stands for 0xFFFF.
struct CountCase {
    const char *what;
    int16_t col;
    int16_t count;
    const char *rows; // rows 4 and 5 afterwards
};

// A write runs on through consecutive cells and does not stop at the row's end. On 24 columns, 5
// cells from column 21 fill columns 21-23 and then columns 0 and 1 of the next row.
TEST_F(SimulatedDisplayTest, WriteCountGoesOnPastTheEndOfTheRow) {
    static const CountCase cases[] = {
        {"count 5 from column 21 writes 3, then 2 on the next row", 21, 5,
         "                     XXX\n"
         "XX                      \n"},
        {"count 0xffff from column 0 runs on through the rows below", 0, -1,
         "XXXXXXXXXXXXXXXXXXXXXXXX\n"
         "XXXXXXXXXXXXXXXXXXXXXXXX\n"},
        {"count exactly to the end", 20, 4,
         "                    XXXX\n"
         "                        \n"},
        {"count 0 writes nothing", 9, 0,
         "                        \n"
         "                        \n"},
    };
    for (const CountCase &c : cases) {
        SCOPED_TRACE(c.what);
        const ScrollRect screen{0, 0, kColumns - 1, kRows - 1};
        // Scrolling by 0 lines over the whole grid blanks the page, which removes the previous
        // case's characters.
        int10_scroll_up(&screen, 0, 0x07);
        int10_set_cursor_pos(c.col, 4, 0);
        int10_write_cell(0x0758, 0, c.count);
        EXPECT_EQ(chars(0, 4, kColumns, 2), c.rows);
        // The cursor stays where the write began, even when the cells ran on into later rows.
        EXPECT_EQ(cursor(), std::make_pair(static_cast<int>(c.col), 4));
    }
}

TEST_F(SimulatedDisplayTest, WriteCharKeepsTheAttributesOnTheScreen) {
    fill_rows(display, 0);
    int10_set_cursor_pos(2, 3, 0);
    // The 0x1E in the high byte is not used: columns 2-5 get the character 0x58 and keep their
    // attributes 42 to 45.
    int10_write_char(0x1E58, 0, 4);
    EXPECT_EQ(chars(0, 2, kColumns, 3), "CCCCCCCCCCCCCCCCCCCCCCCC\n"
                                        "DDXXXXDDDDDDDDDDDDDDDDDD\n"
                                        "EEEEEEEEEEEEEEEEEEEEEEEE\n");
    EXPECT_EQ(attrs(0, 3, kColumns, 1), "404142434445464748494a4b4c4d4e4f5051525354555657\n");
    EXPECT_EQ(cursor(), std::make_pair(2, 3));
}

// A position that lies off the grid, or on a page that does not exist. The fields are signed so
// that the cases can hold negative values.
struct OffGridCase {
    const char *what;
    int16_t col, row, page;
};

// The page reaches the service as a byte, so -1 asks for page 255. Every call on such a page is
// harmless: writes and cursor moves are dropped, reads give a blank cell and the cursor reads as
// 0.
TEST_F(SimulatedDisplayTest, PagesPastTheLastDropWritesAndReadBlank) {
    static const OffGridCase cases[] = {
        {"page 8 does not exist", 3, 3, 8},
        {"page 255 does not exist", 3, 3, -1},
    };
    for (const OffGridCase &c : cases) {
        SCOPED_TRACE(c.what);
        fill_rows(display, 0);
        fill_rows(display, 1);
        int10_set_cursor_pos(c.col, c.row, c.page);
        // The cells are copied out because memory() gives a view that would show later writes as
        // well. It takes in the cells outside the pages too, where a misplaced write could land
        // without appearing in a snapshot.
        const std::vector<Cell> before(display.memory().begin(), display.memory().end());
        int10_write_cell(0x1E58, c.page, 5);
        int10_write_cell(0x1E58, c.page, 1);
        int10_write_char(0x1E58, c.page, 5);
        // This form of std::equal takes both ends, so a difference in length fails as well.
        EXPECT_TRUE(std::equal(before.begin(), before.end(), display.memory().begin(),
                               display.memory().end()));
        EXPECT_EQ(int10_read_cell(c.page), 0x0720);
        EXPECT_EQ(int10_get_cursor_pos(c.page), 0);
    }
}

// Cursor coordinates are cut to a byte and not checked against the grid: -1 is kept as 255, and
// row 200 stands on a display of 12 rows. The word then reads 200 = 0xC8 in the high byte and 0xFF
// in the low one.
TEST_F(SimulatedDisplayTest, CursorTakesAnyByteValues) {
    int10_set_cursor_pos(-1, 200, 1);
    EXPECT_EQ(display.cursor_col(1), 255);
    EXPECT_EQ(display.cursor_row(1), 200);
    EXPECT_EQ(int10_get_cursor_pos(1), 0xC8FF);
}

// Here the positions go to the display's own accessors and not through the registers, so a
// negative number arrives as it is and must be refused as negative. Each case steps just past one
// edge of the column, row or page range.
TEST_F(SimulatedDisplayTest, CellAccessorsDropAndBlankOffGridPositions) {
    static const OffGridCase cases[] = {
        {"negative column", -1, 0, 0},      {"negative row", 0, -1, 0},
        {"negative page", 0, 0, -1},        {"column past the last", kColumns, 0, 0},
        {"row past the last", 0, kRows, 0}, {"page past the last", 0, 0, SimulatedDisplay::kPages},
    };
    fill_rows(display, 0);
    const DisplaySnapshot before = snapshot(display);
    for (const OffGridCase &c : cases) {
        SCOPED_TRACE(c.what);
        display.set_cell(c.page, c.col, c.row, 0x1E58);
        EXPECT_TRUE(snapshot(display) == before);
        EXPECT_EQ(display.cell(c.page, c.col, c.row), 0x0720);
    }
}

TEST_F(SimulatedDisplayTest, PagesKeepTheirCellsAndCursorsApart) {
    // Both cursors are set before either write. With one cursor shared by the pages, the write to
    // page 0 would land on (2, 3) instead of (5, 6).
    int10_set_cursor_pos(5, 6, 0);
    int10_set_cursor_pos(2, 3, 1);
    int10_write_cell(0x1E31, 1, 2);
    int10_write_cell(0x7030, 0, 1);

    EXPECT_EQ(display.cell(1, 2, 3), 0x1E31);
    EXPECT_EQ(display.cell(1, 3, 3), 0x1E31);
    EXPECT_EQ(display.cell(1, 5, 6), 0x0720);
    EXPECT_EQ(display.cell(0, 5, 6), 0x7030);
    EXPECT_EQ(display.cell(0, 2, 3), 0x0720);
    EXPECT_EQ(int10_get_cursor_pos(0), 0x0605);
    EXPECT_EQ(int10_get_cursor_pos(1), 0x0302);
    EXPECT_EQ(int10_read_cell(1), 0x1E31);
    EXPECT_EQ(int10_read_cell(0), 0x7030);
}

// The expected state is the earlier snapshot with nothing but its active page edited, so the
// comparison catches a changed cell on any page.
TEST_F(SimulatedDisplayTest, SelectPageShowsAPageAndChangesNoCell) {
    fill_rows(display, 0);
    fill_pattern(display, 3);
    int10_set_cursor_pos(5, 6, 3);
    DisplaySnapshot expected = snapshot(display);

    // The low byte alone picks the page, so 0x0103 shows page 3.
    int10_select_page(0x0103);
    EXPECT_EQ(display.active_page(), 3);
    expected.active_page = 3;
    EXPECT_TRUE(snapshot(display) == expected);

    // Page numbers start at 0, so kPages is the first one past the end; the request is ignored and
    // page 3 stays shown.
    int10_select_page(SimulatedDisplay::kPages);
    EXPECT_EQ(display.active_page(), 3);
}

// What a mode set must establish. page_cells is the distance between pages in memory and is larger
// than the grid: 40 * 25 = 1000 cells in 1024, and 80 * 25 = 2000 in 2048. The cells left over are
// the page's tail.
struct ModeCase {
    int16_t mode;
    int columns;
    int page_cells;
    int cursor_start, cursor_end;
};

// The loop first brings the cells, the cursors, the shown page and the cursor shape to values a
// mode set must replace, then checks that each has been reset. The fixture's grid has 12 rows, so
// the 25 rows also have to come from the mode set.
TEST_F(SimulatedDisplayTest, SetModeTakesItsGeometryClearsAndHomes) {
    static const ModeCase cases[] = {{0, 40, 1024, 6, 7}, {1, 40, 1024, 6, 7},  {2, 80, 2048, 6, 7},
                                     {3, 80, 2048, 6, 7}, {4, 40, 1024, 6, 7},  {5, 40, 1024, 6, 7},
                                     {6, 80, 2048, 6, 7}, {7, 80, 2048, 11, 12}};
    for (const ModeCase &c : cases) {
        SCOPED_TRACE(c.mode);
        fill_rows(display, 0);
        fill_pattern(display, 5);
        // Every cell of video memory, the tails and what lies behind the
        // pages included.
        int10_set_cursor_pos(0, 0, 0);
        // A count of -1 is 0xFFFF = 65535, more than the 16384 cells of memory, so writing from
        // the first cell covers everything.
        int10_write_cell(0x1E5A, 0, -1);
        int10_set_cursor_pos(7, 3, 0);
        int10_set_cursor_pos(4, 9, 5);
        int10_select_page(2);
        int10_set_cursor_type(15, 14);

        // Modes 4 to 6 are accepted here like the rest and take the same 40 or 80 columns by 25
        // rows.
        int10_set_mode(c.mode);
        EXPECT_EQ(display.mode(), c.mode);
        EXPECT_EQ(int10_get_mode(), c.mode);
        EXPECT_EQ(display.columns(), c.columns);
        EXPECT_EQ(display.rows(), 25);
        EXPECT_EQ(display.page_cells(), c.page_cells);
        EXPECT_EQ(display.active_page(), 0);
        EXPECT_EQ(display.cursor_start(), c.cursor_start);
        EXPECT_EQ(display.cursor_end(), c.cursor_end);
        const DisplaySnapshot after = snapshot(display);
        // The snapshot holds the grids of the pages without their tails, so its size follows the
        // column count.
        EXPECT_EQ(after.cells.size(), static_cast<size_t>(SimulatedDisplay::kPages * 25) *
                                          static_cast<size_t>(c.columns));
        // Memory keeps its size in every mode. With 1024 cells to a page the 8 pages take up 8192,
        // and the other half lies behind them.
        ASSERT_EQ(display.memory().size(), 16384u);
        EXPECT_TRUE(std::all_of(display.memory().begin(), display.memory().end(),
                                [](Cell cell) { return cell == 0x0720; }));
        for (int page = 0; page < SimulatedDisplay::kPages; ++page) {
            EXPECT_EQ(int10_get_cursor_pos(static_cast<int16_t>(page)), 0) << "page " << page;
        }
        // Writes reach the new last column and go on into the page's tail,
        // which follows the last row.
        int10_set_cursor_pos(static_cast<int16_t>(c.columns - 2), 24, 0);
        // Two of the five cells fill the end of the last row. The other three go into the tail at
        // indexes 0 to 2, so index 3 must still be blank.
        int10_write_cell(0x0758, 0, 5);
        EXPECT_EQ(display.cell(0, c.columns - 1, 24), 0x0758);
        EXPECT_EQ(display.cell(0, 0, 24), 0x0720);
        const auto tail = display.memory().subspan(static_cast<size_t>(25 * c.columns));
        EXPECT_EQ(tail[2], 0x0758);
        EXPECT_EQ(tail[3], 0x0720);
    }
}

// -1 reaches the service as the byte 0xFF. Even without its top bit, which asks for a mode set
// without clearing, that is 0x7F and outside the range.
TEST_F(SimulatedDisplayTest, SetModeOutsideZeroToSevenChangesNothing) {
    static const int16_t modes[] = {8, 0x13, 0x7F, -1};
    fill_rows(display, 0);
    int10_set_cursor_pos(7, 3, 0);
    const DisplaySnapshot before = snapshot(display);
    for (int16_t mode : modes) {
        SCOPED_TRACE(mode);
        int10_set_mode(mode);
        EXPECT_TRUE(snapshot(display) == before);
        EXPECT_EQ(display.mode(), 3);
        // The width is checked apart from the mode number: the display is already in mode 3 but on
        // 24 columns, so a mode set that took effect would show here as 80.
        EXPECT_EQ(display.columns(), kColumns);
    }
}

// The display to build, the page to show on it, and the AX expected back from the mode query.
struct GetModeCase {
    const char *what;
    int mode, columns, page;
    uint16_t ax;
};

// AX returns the columns in its high byte and the mode in its low byte: 24 columns in mode 3 give
// 0x1803. The page shown comes in the high byte of BX. A mode byte of 0x83 is reported whole, top
// bit included.
TEST(SimulatedDisplayGetMode, ReturnsModeColumnsAndShownPage) {
    static const GetModeCase cases[] = {
        {"mode 3 on 24 columns, page 2 shown", 3, 24, 2, 0x1803},
        {"mode 7 on 80 columns, page 1 shown", 7, 80, 1, 0x5007},
        {"mode 1 on 40 columns, page 7 shown", 1, 40, 7, 0x2801},
        {"mode byte 0x83", 0x83, 40, 0, 0x2883},
    };
    for (const GetModeCase &c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedDisplay display(c.mode, c.columns, 12);
        // The cast is required: braces do not allow a run-time int to be narrowed to a 16-bit
        // register.
        VideoRegisters select{static_cast<uint16_t>(INT10_SELECT_PAGE << 8 | c.page), 0, 0, 0};
        // service is called on the display itself, so the installed provider is neither used nor
        // replaced.
        display.service(select);
        VideoRegisters regs{INT10_GET_MODE << 8, 0, 0, 0};
        display.service(regs);
        EXPECT_EQ(regs.ax, c.ax);
        EXPECT_EQ(regs.bx >> 8, c.page);
    }
}

TEST(SimulatedDisplayStart, IsModeThreeWithBlankPagesAndHomedCursors) {
    SimulatedDisplay display;
    EXPECT_EQ(display.mode(), 3);
    EXPECT_EQ(display.columns(), 80);
    EXPECT_EQ(display.rows(), 25);
    EXPECT_EQ(display.pages(), 8);
    EXPECT_EQ(display.active_page(), 0);
    EXPECT_EQ(display.cursor_start(), 6);
    EXPECT_EQ(display.cursor_end(), 7);
    const DisplaySnapshot shot = snapshot(display);
    // The 8 pages of 80 by 25 make 16000 cells.
    EXPECT_EQ(shot.cells.size(), 8u * 80u * 25u);
    EXPECT_TRUE(std::all_of(shot.cells.begin(), shot.cells.end(),
                            [](Cell cell) { return cell == 0x0720; }));
    for (int page = 0; page < 8; ++page) {
        EXPECT_EQ(display.cursor_col(page), 0);
        EXPECT_EQ(display.cursor_row(page), 0);
    }
}

TEST_F(SimulatedDisplayTest, CursorShapeIsSetAndReportedWithTheCursor) {
    // A start line after the end line is kept as given, neither swapped nor refused.
    int10_set_cursor_type(15, 14);
    EXPECT_EQ(display.cursor_start(), 15);
    EXPECT_EQ(display.cursor_end(), 14);
    // The low byte of each argument counts: 0x0100 gives start 0 and 0x020B gives end 11.
    int10_set_cursor_type(0x0100, 0x020B);
    EXPECT_EQ(display.cursor_start(), 0);
    EXPECT_EQ(display.cursor_end(), 11);

    // The registers are filled by hand because int10_get_cursor_pos returns the position word,
    // while the shape comes back in CX with the start in the high byte and the end in the low one.
    VideoRegisters regs{INT10_GET_CURSOR_POS << 8, 0, 0, 0};
    display.service(regs);
    EXPECT_EQ(regs.cx, 0x000B);
}

// A row has one span, so separate changes are joined into the smallest range covering both.
// Columns 4-6 and then column 10 of row 2 give 4 to 10, although columns 7-9 were not written.
TEST_F(SimulatedDisplayTest, DamageMarksTheChangedSpanOfEachRow) {
    // Marks made before this point are dropped, so the spans below come from this test's own
    // calls.
    display.clear_damage(0);
    display.clear_damage(1);
    for (const SimulatedDisplay::DirtySpan &span : display.damage(0)) {
        EXPECT_TRUE(span.empty());
    }

    int10_set_cursor_pos(4, 2, 0);
    int10_write_cell(0x0741, 0, 3);
    int10_set_cursor_pos(10, 2, 0);
    int10_write_char(0x0742, 0, 1);
    int10_set_cursor_pos(22, 7, 0);
    // Two of the nine cells fit in row 7, at columns 22 and 23; the other seven take columns 0-6
    // of row 8.
    int10_write_cell(0x0743, 0, 9);
    // Column 30 is past the 24 columns but still counts as a cell offset: 8 * 24 + 30 = 222 = 9 *
    // 24 + 6. The three cells are therefore columns 6-8 of row 9.
    int10_set_cursor_pos(30, 8, 0);
    int10_write_cell(0x0744, 0, 3);
    const ScrollRect rect{3, 9, 6, 10};
    // The scroll marks its rectangle, columns 3-6 of rows 9 and 10. In row 9 that joins the
    // earlier 6-8 to make 3-8.
    int10_scroll_up(&rect, 1, 0x07);

    const auto damage = display.damage(0);
    // There is one span for every row, touched or not, and the loop below indexes by row, so the
    // size is asserted first.
    ASSERT_EQ(damage.size(), static_cast<size_t>(kRows));
    for (int row = 0; row < kRows; ++row) {
        SCOPED_TRACE(row);
        const SimulatedDisplay::DirtySpan &span = damage[static_cast<size_t>(row)];
        switch (row) {
        case 2:
            EXPECT_EQ(span.first, 4);
            EXPECT_EQ(span.last, 10);
            break;
        case 7: // a count of 9 from column 22 goes on into row 8
            EXPECT_EQ(span.first, 22);
            EXPECT_EQ(span.last, 23);
            break;
        case 8:
            EXPECT_EQ(span.first, 0);
            EXPECT_EQ(span.last, 6);
            break;
        case 9: // column 30 of row 8 is column 6 of row 9; the scroll
            EXPECT_EQ(span.first, 3);
            EXPECT_EQ(span.last, 8);
            break;
        case 10:
            EXPECT_EQ(span.first, 3);
            EXPECT_EQ(span.last, 6);
            break;
        default:
            EXPECT_TRUE(span.empty());
        }
    }
    // Damage is kept by page, so work on page 0 leaves page 1 without marks.
    for (const SimulatedDisplay::DirtySpan &span : display.damage(1)) {
        EXPECT_TRUE(span.empty());
    }

    // Clearing empties every span of the page, so the next marks start from nothing.
    display.clear_damage(0);
    for (const SimulatedDisplay::DirtySpan &span : display.damage(0)) {
        EXPECT_TRUE(span.empty());
    }
}

// The inner block ends the display's life while it is still the provider. Its destructor has to
// withdraw it, or the next call would reach a dead object.
TEST(SimulatedDisplayInstall, DestroyedWhileInstalledGivesTheDefaultBack) {
    {
        SimulatedDisplay display;
        display.install();
        int10_set_cursor_pos(3, 4, 2);
        EXPECT_EQ(display.cursor_col(2), 3);
    }
    int10_set_cursor_pos(6, 5, 2);
    // The call after the block arrives at the shared default display.
    EXPECT_EQ(default_simulated_display().cursor_col(2), 6);
    EXPECT_EQ(default_simulated_display().cursor_row(2), 5);
    // The default display outlives this test, so its cursor goes back home for the tests that
    // follow.
    int10_set_cursor_pos(0, 0, 2);
}

// A display's destructor may withdraw only itself. kept took over before replaced was destroyed,
// so the calls after the block must still reach kept.
TEST(SimulatedDisplayInstall, DestroyedAfterAnotherWasInstalledLeavesThatOne) {
    SimulatedDisplay kept;
    {
        SimulatedDisplay replaced;
        replaced.install();
        kept.install();
    }
    int10_set_cursor_pos(7, 1, 0);
    EXPECT_EQ(kept.cursor_col(0), 7);
    // kept is still installed and is about to go out of scope, so the provider is reset explicitly
    // first.
    int10_set_provider(nullptr, nullptr);
}

} // namespace

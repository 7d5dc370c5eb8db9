// Teletype output (0x0E) on a small page: characters in the attribute
// already on the screen, CR, LF, BS and BEL, the wrap at every row end, the
// scroll below the last row, the cursor off the grid moving on as on a PC,
// the page in BH.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>

#include "display_fixture.h"
#include <textwin/int10.h>
#include <textwin/simulated_display.h>

using namespace textwin;

namespace {

// The grid is 32 cells, and a cursor at (col, row) stands for cell row * 8 + col of its page, even
// where that lies past the grid. The positions in the cases below can be worked out from that.
constexpr int kColumns = 8;
constexpr int kRows = 4;

// Row r holds the letter 'A' + r; cell (c, r) the attribute 0x10 * (r + 1)
// + c, so the pictures show where rows went and which attribute a blank
// row took.
void fill_rows(SimulatedDisplay &display, int page) {
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            // The attribute goes in the high byte and the character in the low one: cell (3, 1)
            // gets 0x10 * 2 + 3 = 0x23 and 'B', so 0x2342. No two cells of the page share an
            // attribute, which lets a dump tell exactly which cell a blank row copied.
            display.set_cell(page, col, row,
                             static_cast<Cell>((0x10 * (row + 1) + col) << 8 | ('A' + row)));
        }
    }
}

// Makes one teletype call per character, each going on from where the last left the cursor. The
// default colour 0x0F is none of the attributes fill_rows writes, so storing it in a cell would
// show in the attribute dumps. The cast keeps bytes from 0x80 up from turning negative where char
// is signed.
void type(const std::string &text, int16_t page = 0, int16_t colour = 0x0F) {
    for (char ch : text) {
        int10_teletype(static_cast<uint8_t>(ch), page, colour);
    }
}

// Gives each test a display that receives its int10 calls, with page 0 filled; the other pages are
// left as constructed. Tests that install a display of their own divert the calls to it, and must
// then read that one instead of the member.
class TeletypeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        display.install();
        fill_rows(display, 0);
    }
    // Runs before the display member is destroyed, so that no later int10 call is sent to an
    // object that is gone.
    void TearDown() override { int10_set_provider(nullptr, nullptr); }

    std::string chars(int page = 0) const {
        return dump_chars(display, page, 0, 0, kColumns, kRows);
    }
    std::string attrs(int page = 0) const {
        return dump_attrs(display, page, 0, 0, kColumns, kRows);
    }
    std::pair<int, int> cursor(int page = 0) const {
        return {display.cursor_col(page), display.cursor_row(page)};
    }

    SimulatedDisplay display{3, kColumns, kRows};
};

const char *const kRowsBefore = "AAAAAAAA\n"
                                "BBBBBBBB\n"
                                "CCCCCCCC\n"
                                "DDDDDDDD\n";
// Two hex digits for each cell, where the character picture has one letter. A result equal to both
// strings means that nothing on page 0's grid changed.
const char *const kAttrsBefore = "1011121314151617\n"
                                 "2021222324252627\n"
                                 "3031323334353637\n"
                                 "4041424344454647\n";

struct TeletypeCase {
    const char *what;
    // Where the cursor is put before the text is typed.
    int16_t col, row;
    const char *text;
    const char *chars;
    const char *attrs;
    // Column first, then row, in the order int10_set_cursor_pos takes them.
    std::pair<int, int> cursor;
    long bells;
};

TEST_F(TeletypeTest, WritesAtTheCursorAndMovesItOnAsATerminalWould) {
    // The two scrolls take their blank from different cells. A character written at (7, 3) wraps
    // first, so the new row gets the attribute at column 0, 0x40; a line feed at (5, 3) keeps its
    // column and takes 0x45. With "xyz" from (6, 3), y fills the corner and scrolls, then z lands
    // at (0, 3) on the blank row and keeps its 0x40.
    static const TeletypeCase cases[] = {
        {"characters take the attribute in their cells",
         2,
         1,
         "xy",
         "AAAAAAAA\n"
         "BBxyBBBB\n"
         "CCCCCCCC\n"
         "DDDDDDDD\n",
         kAttrsBefore,
         {4, 1},
         0},
        {"the end of a row wraps to column 0 of the next",
         6,
         1,
         "xyz",
         "AAAAAAAA\n"
         "BBBBBBxy\n"
         "zCCCCCCC\n"
         "DDDDDDDD\n",
         kAttrsBefore,
         {1, 2},
         0},
        {"the last column wraps with nothing after it",
         7,
         0,
         "x",
         "AAAAAAAx\n"
         "BBBBBBBB\n"
         "CCCCCCCC\n"
         "DDDDDDDD\n",
         kAttrsBefore,
         {0, 1},
         0},
        {"the bottom-right corner scrolls the page up, blank in the attribute at column 0",
         7,
         3,
         "x",
         "BBBBBBBB\n"
         "CCCCCCCC\n"
         "DDDDDDDx\n"
         "        \n",
         "2021222324252627\n"
         "3031323334353637\n"
         "4041424344454647\n"
         "4040404040404040\n",
         {0, 3},
         0},
        {"text goes on on the new last row",
         6,
         3,
         "xyz",
         "BBBBBBBB\n"
         "CCCCCCCC\n"
         "DDDDDDxy\n"
         "z       \n",
         "2021222324252627\n"
         "3031323334353637\n"
         "4041424344454647\n"
         "4040404040404040\n",
         {1, 3},
         0},
        {"CR goes to column 0 and writes nothing",
         5,
         2,
         "\r",
         kRowsBefore,
         kAttrsBefore,
         {0, 2},
         0},
        {"LF goes down a row in the same column", 5, 1, "\n", kRowsBefore, kAttrsBefore, {5, 2}, 0},
        {"LF on the last row scrolls, blank in the attribute under the cursor",
         5,
         3,
         "\n",
         "BBBBBBBB\n"
         "CCCCCCCC\n"
         "DDDDDDDD\n"
         "        \n",
         "2021222324252627\n"
         "3031323334353637\n"
         "4041424344454647\n"
         "4545454545454545\n",
         {5, 3},
         0},
        {"CR LF on the last row",
         5,
         3,
         "\r\n",
         "BBBBBBBB\n"
         "CCCCCCCC\n"
         "DDDDDDDD\n"
         "        \n",
         "2021222324252627\n"
         "3031323334353637\n"
         "4041424344454647\n"
         "4040404040404040\n",
         {0, 3},
         0},
        {"BS goes a column left and erases nothing",
         3,
         2,
         "\b",
         kRowsBefore,
         kAttrsBefore,
         {2, 2},
         0},
        {"BS at column 0 stays on its row", 0, 2, "\b\b", kRowsBefore, kAttrsBefore, {0, 2}, 0},
        {"BEL rings and neither writes nor moves",
         3,
         2,
         "\a\a",
         kRowsBefore,
         kAttrsBefore,
         {3, 2},
         2},
        {"TAB, ESC and DEL are glyphs",
         0,
         0,
         "\t\x1b\x7f",
         "???AAAAA\n"
         "BBBBBBBB\n"
         "CCCCCCCC\n"
         "DDDDDDDD\n",
         kAttrsBefore,
         {3, 0},
         0},
    };
    for (const TeletypeCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs an unscrolled page and a bell count of zero, so it gets its own display
        // instead of the fixture's.
        SimulatedDisplay fresh(3, kColumns, kRows);
        fresh.install();
        fill_rows(fresh, 0);
        int10_set_cursor_pos(c.col, c.row, 0);
        type(c.text);
        EXPECT_EQ(dump_chars(fresh, 0, 0, 0, kColumns, kRows), c.chars);
        EXPECT_EQ(dump_attrs(fresh, 0, 0, 0, kColumns, kRows), c.attrs);
        EXPECT_EQ(std::make_pair(fresh.cursor_col(0), fresh.cursor_row(0)), c.cursor);
        EXPECT_EQ(fresh.bells(), c.bells);
    }
}

// Off the grid the cursor moves on as the BIOS moves it: a wrap only from
// exactly the last column, a scroll only from exactly the last row.
TEST_F(TeletypeTest, OffTheGridTheCursorMovesOnWithoutWrapOrScroll) {
    // Worked positions: (10, 1) is cell 8 + 10 = 18, which is column 2 of row 2. The line feed at
    // (10, 3) stands on cell 34, in the tail, whose attribute 0x07 fills the new row. Column and
    // row wrap as bytes, so 255 + 1 gives 0, without the row step or scroll that the grid's own
    // edges bring.
    static const TeletypeCase cases[] = {
        {"a cursor past the last column writes through memory and moves on",
         10,
         1,
         "x",
         "AAAAAAAA\n"
         "BBBBBBBB\n"
         "CCxCCCCC\n"
         "DDDDDDDD\n",
         kAttrsBefore,
         {11, 1},
         0},
        {"past the last column of the last row nothing wraps or scrolls",
         9,
         3,
         "xy",
         kRowsBefore,
         kAttrsBefore,
         {11, 3},
         0},
        {"a line feed below the last row moves on and nothing scrolls",
         3,
         6,
         "\n",
         kRowsBefore,
         kAttrsBefore,
         {3, 7},
         0},
        {"the last column of a row below the grid wraps to the next row",
         7,
         6,
         "x",
         kRowsBefore,
         kAttrsBefore,
         {0, 7},
         0},
        {"a line feed on the last row scrolls from a column past the last",
         10,
         3,
         "\n",
         "BBBBBBBB\n"
         "CCCCCCCC\n"
         "DDDDDDDD\n"
         "        \n",
         "2021222324252627\n"
         "3031323334353637\n"
         "4041424344454647\n"
         "0707070707070707\n",
         {10, 3},
         0},
        {"CR and BS act off the grid as on it",
         10,
         6,
         "\b\b\r\b",
         kRowsBefore,
         kAttrsBefore,
         {0, 6},
         0},
        {"column 255 moves on to column 0 of its row",
         255,
         1,
         "x",
         kRowsBefore,
         kAttrsBefore,
         {0, 1},
         0},
        {"a line feed on row 255 moves on to row 0",
         2,
         255,
         "\n",
         kRowsBefore,
         kAttrsBefore,
         {2, 0},
         0},
    };
    for (const TeletypeCase &c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedDisplay fresh(3, kColumns, kRows);
        fresh.install();
        fill_rows(fresh, 0);
        int10_set_cursor_pos(c.col, c.row, 0);
        type(c.text);
        // The dumps cover page 0's grid alone, so a write that lands in the tail or on another
        // page counts as no change here. The tests that follow look up where such writes go.
        EXPECT_EQ(dump_chars(fresh, 0, 0, 0, kColumns, kRows), c.chars);
        EXPECT_EQ(dump_attrs(fresh, 0, 0, 0, kColumns, kRows), c.attrs);
        EXPECT_EQ(std::make_pair(fresh.cursor_col(0), fresh.cursor_row(0)), c.cursor);
        EXPECT_EQ(fresh.bells(), c.bells);
    }
}

TEST_F(TeletypeTest, ACursorBelowTheGridWritesIntoTheTail) {
    // Row 6 of an 8 x 4 page is cell 51 of memory, in the page's tail of
    // 96 cells.
    ASSERT_EQ(display.page_cells(), 128);
    int10_set_cursor_pos(3, 6, 0);
    type("x");
    // 6 * 8 + 3 = 51. The 'x' (0x78) takes the 0x07 already in the tail, just as it would take the
    // attribute of a cell on the grid.
    EXPECT_EQ(display.memory()[51], 0x0778);
    EXPECT_EQ(chars(), kRowsBefore);
    EXPECT_EQ(cursor(), std::make_pair(4, 6));
}

TEST_F(TeletypeTest, OffTheGridEachCharacterLandsAtItsLinearAddress) {
    // An 8 x 4 page is 128 cells: 32 on the grid, a tail of 96.
    static const struct {
        const char *what;
        int16_t col, row;
        size_t at;
    } kCases[] = {
        {"a row below the grid, in the tail", 3, 6, 51},
        {"past the last column of the last row, in the tail", 9, 3, 33},
        {"the last column of a row below the grid", 7, 6, 55},
        {"column 255 of row 1, on page 2's grid", 255, 1, 263},
    };
    // The indexes in the table hold for this page size only, so the test stops here if it differs.
    ASSERT_EQ(display.page_cells(), 128);
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        int10_set_cursor_pos(c.col, c.row, 0);
        // The cases share one display, which works because their addresses differ and each sets
        // the cursor anew.
        type("x");
        EXPECT_EQ(display.memory()[c.at], 0x0778);
    }
    EXPECT_EQ(chars(), kRowsBefore);
    // 8 + 255 = 263 is 2 * 128 + 7, so the last case shows up on page 2 at column 7 of row 0.
    EXPECT_EQ(display.cell(2, 7, 0), 0x0778);
}

// Each page has its own cursor. Typing starts from page 1's cursor at (1, 1), and page 0's, set to
// (5, 0), must stay there.
TEST_F(TeletypeTest, WritesOnTheShownPageWhateverPageBhNames) {
    fill_rows(display, 1);
    int10_set_cursor_pos(5, 0, 0);
    int10_set_cursor_pos(1, 1, 1);
    int10_select_page(1);
    // Puts x and y at columns 1 and 2, then the line feed goes from (3, 1) to (3, 2). Page 0 is
    // named but hidden.
    type("xy\n", 0);
    // Naming page 7 must not restart the text elsewhere: z follows at (3, 2) and leaves the cursor
    // at (4, 2).
    type("z", 7);
    EXPECT_EQ(chars(1), "AAAAAAAA\n"
                        "BxyBBBBB\n"
                        "CCCzCCCC\n"
                        "DDDDDDDD\n");
    EXPECT_EQ(cursor(1), std::make_pair(4, 2));
    EXPECT_EQ(chars(0), kRowsBefore);
    EXPECT_EQ(cursor(0), std::make_pair(5, 0));
}

// With one row, row 0 is also the last, so a wrap or a line feed there scrolls at once and leaves
// the row blank.
TEST_F(TeletypeTest, AOneRowPageScrollsItsOnlyRow) {
    SimulatedDisplay line(3, kColumns, 1);
    line.install();
    // The h fills column 7 and scrolls the first eight letters away; i and j then go to columns 0
    // and 1, leaving the cursor at column 2.
    type("abcdefghij");
    EXPECT_EQ(dump_chars(line, 0, 0, 0, kColumns, 1), "ij      \n");
    type("\n");
    EXPECT_EQ(dump_chars(line, 0, 0, 0, kColumns, 1), "        \n");
    EXPECT_EQ(line.cursor_col(0), 2);
    EXPECT_EQ(line.cursor_row(0), 0);
}

TEST_F(TeletypeTest, MarksTheDamageOfItsWritesAndScrolls) {
    // Starts the record over, so that what the set-up did to the page cannot count as damage of
    // the character.
    display.clear_damage(0);
    int10_set_cursor_pos(2, 1, 0);
    type("x");
    auto damage = display.damage(0);
    // Both ends of a span are inclusive: one cell at column 2 gives first and last 2.
    EXPECT_EQ(damage[1].first, 2);
    EXPECT_EQ(damage[1].last, 2);
    EXPECT_TRUE(damage[0].empty());
    EXPECT_TRUE(damage[2].empty());

    display.clear_damage(0);
    int10_set_cursor_pos(0, 3, 0);
    type("\n");
    // A scroll moves every row of the page, so each span must run the full width, not just that of
    // the new blank row.
    for (const SimulatedDisplay::DirtySpan &span : display.damage(0)) {
        EXPECT_EQ(span.first, 0);
        EXPECT_EQ(span.last, kColumns - 1);
    }
}

} // namespace

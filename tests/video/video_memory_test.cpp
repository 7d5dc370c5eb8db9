// Video memory as the PC lays it out: one linear store of pages with their
// tails, which write counts past the row end and positions off the grid
// reach, which damage follows onto the grids, and which a mode set with
// bit 7 keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <textwin/int10.h>
#include <textwin/simulated_display.h>

using namespace textwin;

namespace {

// An 'X' in attribute 0x1E. It differs from the blank 0x0720 in both bytes, so counting it tells
// how many cells a write reached.
constexpr Cell kX = 0x1E58;

// Looks at the character byte alone and drops the attribute; tests that care about attributes
// compare cells.
char glyph(Cell cell) {
    const int ch = cell & 0xFF;
    return ch == 0x20 ? '.' : ch > 0x20 && ch < 0x7F ? static_cast<char>(ch) : '?';
}

// Cells as runs of equal characters, "70. 10X": '.' a space, '?' any code
// outside printable ASCII.
std::string runs(std::span<const Cell> cells) {
    std::string out;
    // i jumps to the end of each run. The inner loop starts by comparing cell i with itself, so
    // end moves on by at least one and the outer loop cannot stall.
    for (size_t i = 0; i < cells.size();) {
        size_t end = i;
        while (end < cells.size() && glyph(cells[end]) == glyph(cells[i])) {
            ++end;
        }
        // A blank goes between runs but not before the first. An empty span gives an empty string.
        out += out.empty() ? "" : " ";
        out += std::to_string(end - i) + glyph(cells[i]);
        i = end;
    }
    return out;
}

// The end of page in memory, one line each: its last row, its tail and the
// row that follows (the next page's row 0, or what lies behind the last
// page; no line where memory ends).
std::string page_end(const SimulatedDisplay &display, int page) {
    const auto memory = display.memory();
    const size_t columns = static_cast<size_t>(display.columns());
    const size_t grid = columns * static_cast<size_t>(display.rows());
    // With 80 x 25, page 3 starts at cell 3 * 2048 = 6144; its grid takes 2000 cells and the tail
    // the remaining 48.
    const size_t start = static_cast<size_t>(page * display.page_cells());
    const size_t next = start + static_cast<size_t>(display.page_cells());
    std::string out = "last row: " + runs(display.row_cells(page, display.rows() - 1)) + "\n";
    out += "tail: " + runs(memory.subspan(start + grid, next - start - grid)) + "\n";
    // Page 7 of 80 x 25 ends at 16384, the size of memory, and gets no third line. In 40 x 25 it
    // ends at 8192, and memory goes on behind it.
    if (next < memory.size()) {
        out += "next row: " + runs(memory.subspan(next, std::min(columns, memory.size() - next))) +
               "\n";
    }
    return out;
}

// Searches all of memory, tails included, and matches character and attribute together.
size_t count_of(const SimulatedDisplay &display, Cell cell) {
    return static_cast<size_t>(std::count(display.memory().begin(), display.memory().end(), cell));
}

// Each test begins with a new display installed to take the int10 calls.
class VideoMemoryTest : public ::testing::Test {
  protected:
    void SetUp() override { display.install(); }
    void TearDown() override { int10_set_provider(nullptr, nullptr); }

    SimulatedDisplay display; // mode 3, 80 x 25
};

struct LayoutCase {
    const char *what;
    int mode, columns, rows;
    // In cells of two bytes, so half the byte figures in the descriptions.
    int page_cells;
    size_t memory_cells;
};

// A plain TEST, as every case constructs its own display and writes to it directly, with no int10
// call.
TEST(VideoMemoryLayout, PagesAreTheGridRoundedUpToA256ByteWholeIn32KOrMore) {
    // For example 24 x 12 is 288 cells or 576 bytes, rounded up to 3 * 256 = 768 bytes, 384 cells.
    // Eight such pages are 3072 cells, below the 32 KB minimum of 16384 cells. With 80 x 50 the
    // eight pages need 8 * 4096 = 32768 cells, so memory grows.
    static const LayoutCase cases[] = {
        {"80 x 25: 4096 bytes, a tail of 48 cells", 3, 80, 25, 2048, 16384},
        {"40 x 25: 2048 bytes, a tail of 24 cells", 1, 40, 25, 1024, 16384},
        {"80 x 50: 8000 bytes make 8192", 3, 80, 50, 4096, 32768},
        {"24 x 12: 576 bytes make 768", 3, 24, 12, 384, 16384},
        {"1 x 1: 256 bytes", 7, 1, 1, 128, 16384},
        {"256 x 256: no tail, 8 pages of 128 KB", 3, 256, 256, 65536, 8 * 65536},
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedDisplay display(c.mode, c.columns, c.rows);
        EXPECT_EQ(display.page_cells(), c.page_cells);
        EXPECT_EQ(display.memory().size(), c.memory_cells);
        // Page 1 begins one page size into memory, page 7 seven.
        display.set_cell(1, 0, 0, 0x1E31);
        display.set_cell(7, 0, 0, 0x1E37);
        EXPECT_EQ(display.memory()[static_cast<size_t>(c.page_cells)], 0x1E31);
        EXPECT_EQ(display.memory()[static_cast<size_t>(7 * c.page_cells)], 0x1E37);
    }
}

struct LongWriteCase {
    const char *what;
    // The count is signed here but taken as unsigned: -1 stands for 0xffff, 65535 cells.
    int16_t page, col, row, count;
    int picture_page;     // whose end the picture shows
    const char *page_end; // afterwards
    size_t written;       // cells of memory written in all
};

TEST_F(VideoMemoryTest, WriteCountsRunOnThroughTailsAndPagesToTheEndOfMemory) {
    // Two traces: on page 7, (70, 24) is cell 7 * 2048 + 1990 = 16326, so of 100 cells only 58 fit
    // before 16384. On page 4, (40, 25) is cell 2040 of the page, which leaves 8 cells of tail and
    // puts the other 42 on page 5.
    static const LongWriteCase cases[] = {
        {"the last row into the tail", 0, 70, 24, 20, 0,
         "last row: 70. 10X\n"
         "tail: 10X 38.\n"
         "next row: 80.\n",
         20},
        {"through the tail into the next page", 0, 70, 24, 70, 0,
         "last row: 70. 10X\n"
         "tail: 48X\n"
         "next row: 12X 68.\n",
         70},
        {"2000 from (0, 0) fill the grid and no more", 0, 0, 0, 2000, 0,
         "last row: 80X\n"
         "tail: 48.\n"
         "next row: 80.\n",
         2000},
        {"2048 from (0, 0) are the page and its tail", 2, 0, 0, 2048, 2,
         "last row: 80X\n"
         "tail: 48X\n"
         "next row: 80.\n",
         2048},
        {"the last page's end is the end of memory", 7, 70, 24, 100, 7,
         "last row: 70. 10X\n"
         "tail: 48X\n",
         58},
        {"count 0xffff from page 0 fills all of memory and stops", 0, 0, 0, -1, 7,
         "last row: 80X\n"
         "tail: 48X\n",
         16384},
        {"count 0xffff from page 3 fills the memory from there", 3, 0, 0, -1, 2,
         "last row: 80.\n"
         "tail: 48.\n"
         "next row: 80X\n",
         16384 - 3 * 2048},
        {"from a cursor in the tail", 4, 40, 25, 50, 4,
         "last row: 80.\n"
         "tail: 40. 8X\n"
         "next row: 42X 38.\n",
         50},
        {"count 0 writes nothing", 5, 70, 24, 0, 5,
         "last row: 80.\n"
         "tail: 48.\n"
         "next row: 80.\n",
         0},
    };
    for (const LongWriteCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears memory, so that count_of finds only the cells of the case at hand.
        int10_set_mode(3);
        int10_set_cursor_pos(c.col, c.row, c.page);
        int10_write_cell(kX, c.page, c.count);
        EXPECT_EQ(page_end(display, c.picture_page), c.page_end);
        EXPECT_EQ(count_of(display, kX), c.written);
        // Writing cells leaves the cursor where it was, however far the count runs.
        EXPECT_EQ(display.cursor_col(c.page), c.col);
        EXPECT_EQ(display.cursor_row(c.page), c.row);
    }
}

TEST_F(VideoMemoryTest, WriteCharWithALongCountKeepsEveryAttribute) {
    // The cursor is still at (0, 0) after construction, so the count covers memory from its first
    // cell.
    int10_write_cell(0x2F41, 0, -1); // every cell of memory 'A' in 0x2f
    int10_set_cursor_pos(70, 24, 0);
    // The high byte 0x07 must be ignored: the 70 cells get the 'X' and keep 0x2F. They split into
    // 10 on the last row, 48 in the tail and 12 on page 1.
    int10_write_char(0x0758, 0, 70);
    EXPECT_EQ(page_end(display, 0), "last row: 70A 10X\n"
                                    "tail: 48X\n"
                                    "next row: 12X 68A\n");
    EXPECT_TRUE(std::all_of(display.memory().begin(), display.memory().end(),
                            [](Cell cell) { return cell >> 8 == 0x2F; }));
}

// Pages of 40 x 25 take 1024 cells, so eight of them fill half of the 16384.
TEST_F(VideoMemoryTest, FortyColumnModesHaveMemoryBehindTheLastPage) {
    int10_set_mode(1);
    int10_set_cursor_pos(30, 24, 7);
    // From cell 990 of page 7, 10 cells finish the row and 24 the tail. The other 66 go behind the
    // last page; the picture shows the first 40 of them.
    int10_write_cell(kX, 7, 100);
    EXPECT_EQ(page_end(display, 7), "last row: 30. 10X\n"
                                    "tail: 24X\n"
                                    "next row: 40X\n");
    EXPECT_EQ(count_of(display, kX), 100u);
    // Memory behind the pages ends at 32 KB.
    int10_set_cursor_pos(0, 0, 0);
    int10_write_cell(kX, 0, -1);
    EXPECT_EQ(count_of(display, kX), 16384u);
}

// Where a cell of memory lies: on a page's grid, in a page's tail, or
// nowhere (past the end of memory).
struct Place {
    enum Kind { kGrid, kTail, kNowhere } kind;
    int page, col, row; // row unused for the tail, col the index in it
};

struct OffGridCase {
    const char *what;
    int16_t page, col, row;
    Place place;
};

TEST_F(VideoMemoryTest, PositionsOffTheGridAddressTheSameLinearMemory) {
    // The address is page * 2048 + row * 80 + col. Column 255 of row 10 is 1055 = 13 * 80 + 15;
    // row 26, column 10 of page 6 is 2090, which is 42 cells into page 7; (63, 204) is 16383, the
    // last cell. The -1 in the last case is column and row 255.
    static const OffGridCase cases[] = {
        {"column 85 of row 0 is column 5 of row 1", 0, 85, 0, {Place::kGrid, 0, 5, 1}},
        {"column 255 of row 10 is column 15 of row 13", 2, 255, 10, {Place::kGrid, 2, 15, 13}},
        {"row 25 is the tail", 0, 0, 25, {Place::kTail, 0, 0, 0}},
        {"column 47 of row 25 is the tail's last cell", 3, 47, 25, {Place::kTail, 3, 47, 0}},
        {"column 48 of row 25 is the next page's first cell", 0, 48, 25, {Place::kGrid, 1, 0, 0}},
        {"row 26 of page 6 is in row 0 of page 7", 6, 10, 26, {Place::kGrid, 7, 42, 0}},
        {"page 0 (63, 204) is the last cell of memory", 0, 63, 204, {Place::kTail, 7, 47, 0}},
        {"page 0 (64, 204) lies past the end", 0, 64, 204, {Place::kNowhere, 0, 0, 0}},
        {"page 7 (255, 255) lies past the end", 7, -1, -1, {Place::kNowhere, 0, 0, 0}},
    };
    for (const OffGridCase &c : cases) {
        SCOPED_TRACE(c.what);
        int10_set_mode(3);
        // A mode set marks pages as damaged, so this has to follow it for the checks below to see
        // the writes alone.
        for (int page = 0; page < SimulatedDisplay::kPages; ++page) {
            display.clear_damage(page);
        }
        int10_set_cursor_pos(c.col, c.row, c.page);
        int10_write_cell(kX, c.page, 1);
        // Reading past the end of memory gives a blank, 0x0720, and a write there is dropped.
        EXPECT_EQ(int10_read_cell(c.page), c.place.kind == Place::kNowhere ? 0x0720 : kX);
        EXPECT_EQ(count_of(display, kX), c.place.kind == Place::kNowhere ? 0u : 1u);
        // write_char reaches the same cell and keeps its attribute.
        int10_write_char(0x0759, c.page, 1);
        constexpr Cell kY = 0x1E59;
        EXPECT_EQ(int10_read_cell(c.page), c.place.kind == Place::kNowhere ? 0x0720 : kY);
        switch (c.place.kind) {
        case Place::kGrid: {
            EXPECT_EQ(display.cell(c.place.page, c.place.col, c.place.row), kY);
            // The damage belongs to the page and row where the cell lies, not to the cursor's.
            // Both writes hit one cell, so the span is one column wide.
            const auto span = display.damage(c.place.page)[static_cast<size_t>(c.place.row)];
            EXPECT_EQ(span.first, c.place.col);
            EXPECT_EQ(span.last, c.place.col);
            // And a read there sees what the grid holds.
            display.set_cell(c.place.page, c.place.col, c.place.row, 0x4F41);
            EXPECT_EQ(int10_read_cell(c.page), 0x4F41);
            break;
        }
        case Place::kTail:
            // 2000 is the size of the grid, so the tail's index counts from there.
            EXPECT_EQ(
                display.memory()[static_cast<size_t>(c.place.page * 2048 + 2000 + c.place.col)],
                kY);
            break;
        case Place::kNowhere:
            break;
        }
        // The tail and what lies past the end are on no grid, so a write there must not mark any
        // row of any page.
        if (c.place.kind != Place::kGrid) {
            for (int page = 0; page < SimulatedDisplay::kPages; ++page) {
                for (const SimulatedDisplay::DirtySpan &span : display.damage(page)) {
                    EXPECT_TRUE(span.empty()) << "page " << page;
                }
            }
        }
    }
}

struct DamageSpan {
    int page, row, first, last;
};

TEST_F(VideoMemoryTest, DamageFollowsALongCountOntoEveryGridItReaches) {
    // This first round puts X's at the places the second will write, and its damage is thrown
    // away. The second round writes other characters over them, so each cell it reaches changes.
    int10_set_cursor_pos(70, 24, 0);
    int10_write_cell(kX, 0, 70); // row 24, the tail, page 1 row 0
    int10_set_cursor_pos(0, 25, 2);
    int10_write_cell(kX, 2, 48); // page 2's tail alone
    int10_set_cursor_pos(20, 23, 7);
    int10_write_cell(kX, 7, 500); // page 7's last two rows, the tail, the end
    for (int page = 0; page < SimulatedDisplay::kPages; ++page) {
        display.clear_damage(page);
    }
    int10_set_cursor_pos(70, 24, 0);
    // Covers columns 70 to 79 of row 24, then 48 cells of tail, then columns 0 to 11 of page 1's
    // row 0.
    int10_write_cell(0x0741, 0, 70);
    int10_set_cursor_pos(0, 25, 2);
    // Stays within page 2's tail, so page 2 has no entry among the expected spans.
    int10_write_char(0x0742, 2, 48);
    int10_set_cursor_pos(20, 23, 7);
    // 60 cells finish row 23 and 80 fill row 24; the tail takes 48 and the rest of the 500 falls
    // past the end of memory.
    int10_write_cell(0x0743, 7, 500);

    static const DamageSpan expected[] = {
        {0, 24, 70, 79}, {1, 0, 0, 11}, {7, 23, 20, 79}, {7, 24, 0, 79}};
    // Checks all 25 rows of each page, so damage in a place that is not listed fails as much as
    // missing damage does.
    for (int page = 0; page < SimulatedDisplay::kPages; ++page) {
        for (int row = 0; row < 25; ++row) {
            SCOPED_TRACE(testing::Message() << "page " << page << " row " << row);
            const SimulatedDisplay::DirtySpan span = display.damage(page)[static_cast<size_t>(row)];
            const auto it =
                std::find_if(std::begin(expected), std::end(expected),
                             [&](const DamageSpan &d) { return d.page == page && d.row == row; });
            if (it == std::end(expected)) {
                EXPECT_TRUE(span.empty());
            } else {
                EXPECT_EQ(span.first, it->first);
                EXPECT_EQ(span.last, it->last);
            }
        }
    }
}

struct KeepCase {
    const char *what;
    int16_t al;
    // Bit 7 stays set in the reported mode.
    int mode; // as get mode reports it
    int columns;
    int cursor_start, cursor_end;
};

TEST_F(VideoMemoryTest, SetModeWithBitSevenKeepsMemoryAndResetsTheRest) {
    static const KeepCase cases[] = {
        {"0x83: mode 3", 0x83, 0x83, 80, 6, 7},
        {"0x81: mode 1", 0x81, 0x81, 40, 6, 7},
        {"0x87: mode 7", 0x87, 0x87, 80, 11, 12},
        {"0x86: graphics mode 6", 0x86, 0x86, 80, 6, 7},
    };
    for (const KeepCase &c : cases) {
        SCOPED_TRACE(c.what);
        int10_set_mode(3);
        for (int16_t page = 0; page < SimulatedDisplay::kPages; ++page) {
            int10_set_cursor_pos(0, 0, page);
            // Fills each page and its tail with the page's own digit, '0' to '7', so that moved or
            // swapped pages would not compare equal. The cursor must be at (0, 0) for the 2048
            // cells to match the page.
            int10_write_cell(static_cast<Cell>(0x1E30 + page), page, 2048);
            // A place other than (0, 0), different on each page, so that the reset to 0 can be
            // seen. The active page and cursor shape are set apart from their defaults below for
            // the same reason.
            int10_set_cursor_pos(static_cast<int16_t>(page + 3), 9, page);
            display.clear_damage(page);
        }
        int10_select_page(5);
        int10_set_cursor_type(15, 14);
        // A copy, because memory() gives a view of the live cells and would follow the change it
        // is to be compared with.
        const std::vector<Cell> before(display.memory().begin(), display.memory().end());

        int10_set_mode(c.al);
        EXPECT_EQ(display.mode(), c.mode);
        // The mode comes back as a signed byte, so 0x83 reads as -125; the cast brings the
        // expected value to the same form.
        EXPECT_EQ(int10_get_mode(), static_cast<int8_t>(c.al));
        EXPECT_EQ(display.columns(), c.columns);
        EXPECT_EQ(display.rows(), 25);
        // With both ends given, std::equal also fails if the size of memory changed.
        EXPECT_TRUE(std::equal(before.begin(), before.end(), display.memory().begin(),
                               display.memory().end()));
        EXPECT_EQ(display.active_page(), 0);
        EXPECT_EQ(display.cursor_start(), c.cursor_start);
        EXPECT_EQ(display.cursor_end(), c.cursor_end);
        for (int16_t page = 0; page < SimulatedDisplay::kPages; ++page) {
            EXPECT_EQ(int10_get_cursor_pos(page), 0) << "page " << page;
            // A front end must draw every page again.
            for (const SimulatedDisplay::DirtySpan &span : display.damage(page)) {
                EXPECT_EQ(span.first, 0);
                // The new width counts: after 0x81 the spans end at column 39, though the memory
                // was written in 80 columns.
                EXPECT_EQ(span.last, c.columns - 1);
            }
        }
    }
}

TEST_F(VideoMemoryTest, KeptMemoryIsReadInTheNewModesLayout) {
    int10_set_cursor_pos(38, 0, 0);
    // In 40 columns the same four cells, 38 to 41 of memory, end row 0 and begin row 1.
    int10_write_cell(0x1E41, 0, 4); // columns 38 to 41 of row 0 in 80 columns
    int10_set_mode(0x81);
    EXPECT_EQ(display.cell(0, 38, 0), 0x1E41);
    EXPECT_EQ(display.cell(0, 39, 0), 0x1E41);
    EXPECT_EQ(display.cell(0, 0, 1), 0x1E41); // in 40 columns the next row
    EXPECT_EQ(display.cell(0, 1, 1), 0x1E41);
    EXPECT_EQ(display.cell(0, 2, 1), 0x0720);

    int10_set_mode(3); // without bit 7 the mode set clears
    EXPECT_EQ(int10_get_mode(), 3);
    // The clear reaches all of memory, including the tails.
    EXPECT_EQ(count_of(display, 0x0720), 16384u);
}

TEST_F(VideoMemoryTest, SetModeOfAnUnknownModeWithOrWithoutBitSevenChangesNothing) {
    // Without bit 7, 0x88 is 0x08, 0x93 is 0x13 and 0xFF is 0x7F, none of which the display
    // accepts, so the bit does not let an unknown mode through.
    static const int16_t modes[] = {0x08, 0x88, 0x93, 0xFF, 0x7F};
    int10_set_cursor_pos(0, 0, 0);
    int10_write_cell(0x1E41, 0, -1);
    // The cursor, page and shape are moved off their defaults, so that even a partial mode set
    // would show.
    int10_set_cursor_pos(7, 3, 2);
    int10_select_page(2);
    int10_set_cursor_type(1, 2);
    const std::vector<Cell> before(display.memory().begin(), display.memory().end());
    // The state is not rebuilt between modes; each is checked against the one copy taken before
    // the loop.
    for (int16_t mode : modes) {
        SCOPED_TRACE(mode);
        int10_set_mode(mode);
        EXPECT_EQ(int10_get_mode(), 3);
        EXPECT_EQ(display.active_page(), 2);
        // The position is packed with the row in the high byte and the column in the low one: row
        // 3, column 7.
        EXPECT_EQ(int10_get_cursor_pos(2), 0x0307);
        EXPECT_EQ(display.cursor_start(), 1);
        EXPECT_EQ(display.cursor_end(), 2);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), display.memory().begin(),
                               display.memory().end()));
    }
}

} // namespace

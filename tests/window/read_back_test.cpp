// Reading text back from the screen: the maximum as an unsigned count, the
// right edge, an outside cursor, and where the hardware cursor ends.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "window_fixture.h"

using namespace textwin;

namespace {

using namespace std::literals;

// Row 1 shows a to h and row 2 i to p; the hardware cursor is parked at
// (20, 10), and screen column = 3 + col, screen row = 2 + row.
class ReadBackTest : public WindowTest {
  protected:
    // The test framework calls only this override, so the base setup has to be run by hand, and
    // first, because the rows are shown in the window it prepares. Rows 3 and 4 keep their '.',
    // which the last cell case of ReadCharGivesTheCharacterOrTheStatus relies on.
    void SetUp() override {
        WindowTest::SetUp();
        show_row(1, "abcdefgh");
        show_row(2, "ijklmnop");
    }
};

TEST_F(ReadBackTest, ReadTextCopiesToTheRightEdgeOrTheMaximum) {
    static const struct {
        const char *what;
        int16_t col, row;
        // 65535 would be -1 as a signed 16-bit number, so that case fails if the limit is compared
        // as signed. The count is the smaller of max and 8 - col + 1: from column 3 that is 6 with
        // max 100, and 2 with max 2.
        uint16_t max;
        int16_t count;
        // An outside cursor leaves the buffer untouched, without even a NUL, whereas a maximum of
        // 0 inside the window does store one.
        std::string_view buffer; // the whole 12-byte buffer afterwards
        // Ends on the last cell read, not after it: two characters from column 3 leave it on
        // column 4, screen column 7. When no cell is read it stays parked.
        std::pair<int, int> hardware;
    } cases[] = {
        {"to the right edge", 3, 2, 100, 6, "klmnop\0#####"sv, {11, 4}},
        {"cut short by the maximum", 3, 2, 2, 2, "kl\0#########"sv, {7, 4}},
        {"maximum 0 stores only the NUL", 3, 2, 0, 0, "\0###########"sv, {20, 10}},
        {"maximum 1", 1, 1, 1, 1, "a\0##########"sv, {4, 3}},
        {"maximum equal to the rest of the row", 1, 2, 8, 8, "ijklmnop\0###"sv, {11, 4}},
        {"maximum one below the rest of the row", 1, 2, 7, 7, "ijklmno\0####"sv, {10, 4}},
        {"maximum 65535 reads to the edge", 1, 2, 65535, 8, "ijklmnop\0###"sv, {11, 4}},
        {"last column", 8, 2, 100, 1, "p\0##########"sv, {11, 4}},
        {"one past the right edge", 9, 2, 100, 0, "############"sv, {20, 10}},
        {"row 0", 3, 0, 100, 0, "############"sv, {20, 10}},
        {"column 0", 0, 2, 100, 0, "############"sv, {20, 10}},
        {"below the last row", 1, 5, 100, 0, "############"sv, {20, 10}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        park_cursor();
        w->col = c.col;
        w->row = c.row;
        char buffer[12];
        std::fill(std::begin(buffer), std::end(buffer), '#');

        // A maximum of 100 still fits the 12 bytes, because the right edge limits the copy to 8
        // characters and a NUL.
        EXPECT_EQ(win_read_text(w, buffer, c.max), c.count);

        EXPECT_EQ(std::string_view(buffer, sizeof buffer), c.buffer);
        EXPECT_EQ(cursor(), c.hardware);
        EXPECT_EQ(window_cursor(), (std::pair<int, int>(c.col, c.row)));
    }
}

TEST_F(ReadBackTest, ReadTextCopiesCharactersOnlyNulCellsIncluded) {
    display.set_cell(0, kLeft + 4, kTop + 2, 0x1E00);
    display.set_cell(0, kLeft + 6, kTop + 2, 0xC3FF);
    display.set_cell(0, kLeft + 7, kTop + 2, 0x0080);
    w->col = 3;
    w->row = 2;
    char buffer[8] = {};

    EXPECT_EQ(win_read_text(w, buffer, 100), 6);

    // The count includes the NUL cell, so it exceeds the string's length.
    EXPECT_EQ(std::string_view(buffer, 7), "k\0m\xff\x80p\0"sv);
    EXPECT_EQ(std::strlen(buffer), 1u);
}

TEST_F(ReadBackTest, ReadTextReadsWhatTheScreenShowsNow) {
    // A second window's frame now covers columns 5 to 8 of row 2.
    Window *over = win_open(&kTestBorder, kLeft + 5, kTop + 2, 2, 1, 0x2F);
    ASSERT_NE(over, nullptr);
    w->col = 1;
    w->row = 2;
    char buffer[16] = {};

    // The second window is 2 by 1 inside, so its frame is 4 wide and its top edge, "+--*", hides m
    // to p.
    EXPECT_EQ(win_read_text(w, buffer, 100), 8);
    EXPECT_STREQ(buffer, "ijkl+--*");
    win_close(over);

    EXPECT_EQ(win_read_text(w, buffer, 100), 8);
    EXPECT_STREQ(buffer, "ijklmnop");
}

TEST_F(ReadBackTest, ReadCharGivesTheCharacterOrTheStatus) {
    display.set_cell(0, kLeft + 5, kTop + 1, 0xC3FF);
    display.set_cell(0, kLeft + 6, kTop + 1, 0x1E00);
    static const struct {
        const char *what;
        int16_t col, row;
        // A character is 0 to 255 and so never has the WS_OUT bit, 0x8000, which tells a status
        // apart even from NUL. Extending the sign of 0xFF would break this.
        uint16_t expected;
        std::pair<int, int> hardware;
    } cases[] = {
        {"inside", 3, 2, 0x6B, {6, 4}},
        {"0xFF is 255, not negative", 5, 1, 0x00FF, {8, 3}},
        {"NUL", 6, 1, 0x0000, {9, 3}},
        {"last cell", 8, 4, 0x2E, {11, 6}},
        {"column 0", 0, 2, 0xC000, {20, 10}},
        {"row 5", 3, 5, 0x8800, {20, 10}},
        {"column 9 on row 0", 9, 0, 0xB000, {20, 10}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        park_cursor();
        w->col = c.col;
        w->row = c.row;

        EXPECT_EQ(static_cast<uint16_t>(win_read_char(w)), c.expected);
        // Calling it a second time gives the same answer because reading doesn't advance the
        // window cursor.
        EXPECT_EQ(win_read_char(w) < 0, (c.expected & WS_OUT) != 0);

        EXPECT_EQ(cursor(), c.hardware);
        EXPECT_EQ(window_cursor(), (std::pair<int, int>(c.col, c.row)));
    }
}

} // namespace

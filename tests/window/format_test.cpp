// Formatted output: the zero rule of win_printf_at, control characters in
// the formatted text, and the shared buffer with its 511-character bound.
#include <cstring>
#include <string>

#include "window_fixture.h"

using namespace textwin;

namespace {

using FormatTest = WindowTest;

// Output outside the interior is clipped but still counted. A step of -3 from column 2 starts at
// -1, so a and b fall on columns -1 and 0, c and d show in columns 1 and 2, and the cursor ends on
// 3.
TEST_F(FormatTest, PrintfAtMovesByTheZeroRuleThenWrites) {
    // clang-format off
    static const struct {
        const char *what;
        int16_t from_col, from_row;
        int16_t col, row;
        const char *text;
        const char *interior;
        int16_t to_col, to_row;
        WinStatus status;
        // The hardware cursor in screen coordinates, 3 columns and 2 rows beyond the window
        // cursor: 5,2 is expected at 8,4.
        std::pair<int, int> hardware;
    } cases[] = {
        {"both non-zero are absolute", 6, 4, 3, 2, "xy",
         "........\n"
         "..xy....\n"
         "........\n"
         "........\n",
         5, 2, 0, {8, 4}},
        {"zero row moves right of the cursor", 2, 3, 3, 0, "xy",
         "........\n"
         "........\n"
         "....xy..\n"
         "........\n",
         7, 3, 0, {10, 5}},
        {"zero column moves down", 2, 1, 0, 2, "xy",
         "........\n"
         "........\n"
         ".xy.....\n"
         "........\n",
         4, 3, 0, {7, 5}},
        {"both zero write at the cursor", 4, 4, 0, 0, "xy",
         "........\n"
         "........\n"
         "........\n"
         "...xy...\n",
         6, 4, 0, {9, 6}},
        {"a move out to the left is clipped", 2, 2, -3, 0, "abcd",
         "........\n"
         "cd......\n"
         "........\n"
         "........\n",
         3, 2, 0, {6, 4}},
        {"clipped at the right edge", 1, 1, 7, 1, "abcd",
         "......ab\n"
         "........\n"
         "........\n"
         "........\n",
         11, 1, 0xA000, {14, 3}},
        {"empty result still moves the cursor", 1, 1, 4, 3, "",
         "........\n"
         "........\n"
         "........\n"
         "........\n",
         4, 3, 0, {7, 5}},
        {"both zero with an empty result only place the hardware cursor", 3, 2, 0, 0, "",
         "........\n"
         "........\n"
         "........\n"
         "........\n",
         3, 2, 0, {6, 4}},
        {"empty result outside still places the hardware cursor", 1, 1, 9, 1, "",
         "........\n"
         "........\n"
         "........\n"
         "........\n",
         9, 1, 0xA000, {12, 3}},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        prefill_interior();
        // Moves the hardware cursor away first, so that the rows with an empty result can tell a
        // placement from a cursor that was never touched.
        park_cursor();
        w->col = c.from_col;
        w->row = c.from_row;

        EXPECT_EQ(win_printf_at(c.col, c.row, w, "%s", c.text), c.status);

        EXPECT_EQ(interior_chars(), c.interior);
        EXPECT_EQ(window_cursor(), (std::pair<int, int>(c.to_col, c.to_row)));
        EXPECT_EQ(cursor(), c.hardware);
        // The buffer keeps the full text, including the characters that were clipped from the
        // window.
        EXPECT_STREQ(win_format_buffer, c.text);
    }
}

// LF keeps the column, so two of them from 2,1 lead to 2,3 and "Page 1" ends before column 8. CR
// goes to column 1 less hoffset: with an offset of 2 that is -1, left of the window, hence 0xC000.
TEST_F(FormatTest, FormattedTextGoesThroughControlInterpretation) {
    // clang-format off
    static const struct {
        const char *what;
        int16_t hoffset, from_col, from_row;
        // Each row needs its own format and argument types, so it brings the whole call as a
        // lambda without captures, which converts to this pointer.
        WinStatus (*print)(Window *);
        const char *interior;
        int16_t to_col, to_row;
        WinStatus status;
    } cases[] = {
        {"conversions", 0, 1, 1,
         [](Window *w) { return win_printf(w, "%d-%u-%c-%s", -5, 7u, 'z', "ok"); },
         "-5-7-z-o\n"
         "........\n"
         "........\n"
         "........\n",
         10, 1, 0xA000},
        {"CR and LF only move the cursor", 2, 5, 2,
         [](Window *w) { return win_printf(w, "\r\n"); },
         "........\n"
         "........\n"
         "........\n"
         "........\n",
         -1, 3, 0xC000},
        {"two LFs first, as in the page line", 0, 2, 1,
         [](Window *w) { return win_printf(w, "\n\nPage %u", 1u); },
         "........\n"
         "........\n"
         ".Page 1.\n"
         "........\n",
         8, 3, 0},
        {"TAB and DEL from conversions", 0, 1, 1,
         [](Window *w) { return win_printf(w, "ab%c%c", '\t', 0x7F); },
         "ab     .\n"
         "........\n"
         "........\n"
         "........\n",
         7, 1, 0},
        {"an embedded NUL ends the output", 0, 1, 1,
         [](Window *w) { return win_printf(w, "ab%ccd", 0); },
         "ab......\n"
         "........\n"
         "........\n"
         "........\n",
         3, 1, 0},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        prefill_interior();
        // Set for every row, because the offset of 2 in one row would otherwise carry over to the
        // rows after it.
        w->hoffset = c.hoffset;
        w->col = c.from_col;
        w->row = c.from_row;

        EXPECT_EQ(c.print(w), c.status);

        EXPECT_EQ(interior_chars(), c.interior);
        EXPECT_EQ(window_cursor(), (std::pair<int, int>(c.to_col, c.to_row)));
    }
}

TEST_F(FormatTest, EmbeddedNulStaysInTheBuffer) {
    win_printf(w, "ab%ccd", 0);
    // The length is given because a plain C string comparison would stop at the first NUL and miss
    // the c and d behind it.
    EXPECT_EQ(std::string(win_format_buffer, 6), std::string("ab\0cd\0", 6));
}

// Each "x\b" pair writes and steps back, so the character after them shows
// in column 1 however long the text is.
TEST_F(FormatTest, TextIsBoundedAt511Characters) {
    // 255 pairs make 510 characters, one short of the bound, so the tail decides each case: Z is
    // number 511 and still fits, Y is number 512 and is lost.
    std::string pairs;
    for (int i = 0; i < 255; ++i) {
        pairs += "x\b";
    }
    static const struct {
        const char *what;
        const char *tail;
        int repeat_w; // extra 'W's after the tail
        size_t stored;
        const char *row1;
        int16_t to_col;
    } cases[] = {
        {"510 characters", "", 0, 510, "x.......\n", 1},
        {"511 characters fit with the NUL", "Z", 0, 511, "Z.......\n", 2},
        {"512 characters lose the last one", "ZY", 0, 511, "Z.......\n", 2},
        {"far more than 511", "ZY", 2000, 511, "Z.......\n", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        prefill_interior();
        w->col = 1;
        w->row = 1;
        const std::string text = pairs + c.tail + std::string(c.repeat_w, 'W');

        // The status is 0 even for 511 characters, since each backspace brings the cursor back to
        // column 1 before it can leave the window of 8 columns.
        EXPECT_EQ(win_printf(w, "%s", text.c_str()), 0);

        EXPECT_EQ(std::strlen(win_format_buffer), c.stored);
        EXPECT_EQ(std::string(win_format_buffer), text.substr(0, c.stored));
        EXPECT_EQ(chars(kLeft + 1, kTop + 1, kWidth, 1), c.row1);
        EXPECT_EQ(window_cursor(), (std::pair<int, int>(c.to_col, 1)));
    }
}

// The field is padded on the left, so the 7 is character 700 and is cut off with everything after
// the first 511 spaces. The cursor still counts each space written, from column 1 to 512, without
// wrapping at the edge.
TEST_F(FormatTest, WideConversionIsCutAt511Characters) {
    EXPECT_EQ(win_printf(w, "%700d", 7), 0xA000);
    EXPECT_EQ(std::string(win_format_buffer), std::string(511, ' '));
    EXPECT_EQ(window_cursor(), std::make_pair(512, 1));
}

TEST_F(FormatTest, SecondCallOverwritesTheBufferWhicheverWindow) {
    // Stands to the right of the fixture's window without overlapping it, so the text of both can
    // be checked at the end.
    Window *other = win_open(&kTestBorder, 14, 1, 6, 2, 0x2F);
    ASSERT_NE(other, nullptr);

    win_printf(w, "%s", "first call");
    EXPECT_STREQ(win_format_buffer, "first call");
    win_printf_at(1, 2, other, "%d", 42);
    EXPECT_STREQ(win_format_buffer, "42");
    // An empty result must also replace the buffer. It writes nothing to the window, which keeps
    // the first eight characters of "first call".
    win_printf(w, "%s", "");
    EXPECT_STREQ(win_format_buffer, "");

    EXPECT_EQ(chars(15, 2, 6, 2), "      \n42    \n");
    EXPECT_EQ(chars(kLeft + 1, kTop + 1, kWidth, 1), "first ca\n");
    // This window belongs to the test and not to the fixture, so it is closed here.
    win_close(other);
}

// The buffer as a value of its own call: the text is formatted apart, so
// the value is read before the buffer changes, and the buffer ends with the
// new text.
TEST_F(FormatTest, FormattingBufferMayBeAValue) {
    static const struct {
        const char *what;
        // The buffer's content when the call under test starts. Formatting "ab%s" straight into
        // the buffer would overwrite the xyz before it was read, while the expected result is
        // abxyz.
        std::string before;
        void (*print)(Window *);
        std::string after;
    } cases[] = {
        {"after text", "xyz", [](Window *w) { win_printf(w, "ab%s", win_format_buffer); }, "abxyz"},
        {"twice", "xyz",
         [](Window *w) { win_printf(w, "%s.%s", win_format_buffer, win_format_buffer); },
         "xyz.xyz"},
        {"beside a conversion", "7",
         [](Window *w) { win_printf(w, "%s%d%s", win_format_buffer, -1, win_format_buffer); },
         "7-17"},
        {"an empty buffer", "", [](Window *w) { win_printf(w, "ab%s", win_format_buffer); }, "ab"},
        {"cut at 511 characters", std::string(300, 'q'),
         [](Window *w) { win_printf(w, "%s%s", win_format_buffer, win_format_buffer); },
         std::string(511, 'q')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Fills the buffer by way of win_printf itself. That also writes to the window and moves
        // the cursor, so the interior and the position are reset only after it.
        win_printf(w, "%s", c.before.c_str());
        prefill_interior();
        w->col = 1;
        w->row = 1;
        c.print(w);
        EXPECT_EQ(std::string(win_format_buffer), c.after);
        // Pads the text with the dots of the prefilled row and cuts it to the window's width:
        // "abxyz" becomes "abxyz...", and the 511 q's become eight.
        const std::string shown = (c.after + "........").substr(0, kWidth) + "\n";
        EXPECT_EQ(chars(kLeft + 1, kTop + 1, kWidth, 1), shown);
    }
}

} // namespace

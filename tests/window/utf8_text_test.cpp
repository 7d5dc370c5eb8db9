// UTF-8 text into and out of a window: the decoder on malformed input, the
// glyphs written, the round trip of every code page 437 glyph, the formatted
// form and its cut, and the read-back into buffers of every small size.
#include <cstring>
#include <string>
#include <vector>

#include "window_fixture.h"
#include <textwin/cp437.h>
#include <textwin/utf8.h>

using namespace textwin;

namespace {

// Each decoded character as "U+XXXX/length", an invalid one as "bad/length".
std::string decoded(const char *s) {
    // Builds the list by stepping c.length bytes at a time until the NUL. A piece cut short by
    // another character takes the bytes before that character, so E2 94 'a' gives "bad/2 U+0061/1
    // ". Each piece ends in a space, the last one too, which is why the expected strings do.
    std::string out;
    while (*s != '\0') {
        const auto c = decode_utf8(s);
        char piece[24];
        if (c.valid) {
            std::snprintf(piece, sizeof piece, "U+%04X/%d ", static_cast<unsigned>(c.ch), c.length);
        } else {
            std::snprintf(piece, sizeof piece, "bad/%d ", c.length);
        }
        out += piece;
        // Invalid pieces are stepped over by their length as well, so the decoder has to report at
        // least 1 for them or this loop would not end.
        s += c.length;
    }
    return out;
}

TEST(Utf8Decoder, TakesWellFormedSequencesAndMaximalSubpartsOfTheRest) {
    // A malformed run is split where its bytes stop being the start of some valid character. E2 94
    // could still have become one, so it is a single piece of 2; 80 cannot follow E0, so E0 80 80
    // falls apart into three pieces of 1.
    static const struct {
        const char *what;
        const char *input;
        const char *expected;
    } cases[] = {
        {"ASCII and controls", "a\r\x7f", "U+0061/1 U+000D/1 U+007F/1 "},
        {"two, three and four bytes", "\xC3\xA9\xE2\x94\x80\xF0\x9F\x98\x80",
         "U+00E9/2 U+2500/3 U+1F600/4 "},
        {"the ends of the ranges", "\xC2\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF",
         "U+0080/2 U+FFFF/3 U+10FFFF/4 "},
        {"lone continuation bytes", "\x80\xBF", "bad/1 bad/1 "},
        {"overlong two-byte leads", "\xC0\xAF\xC1\x80", "bad/1 bad/1 bad/1 bad/1 "},
        {"overlong three bytes", "\xE0\x80\x80", "bad/1 bad/1 bad/1 "},
        {"a surrogate", "\xED\xA0\x80", "bad/1 bad/1 bad/1 "},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "bad/1 bad/1 bad/1 bad/1 "},
        {"leads that never start a character", "\xF5\xFF", "bad/1 bad/1 "},
        {"cut off by the next character",
         "\xE2\x94"
         "a",
         "bad/2 U+0061/1 "},
        {"cut off by the end", "x\xF0\x9F\x98", "U+0078/1 bad/3 "},
        {"a two-byte lead at the end", "\xC3", "bad/1 "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decoded(c.input), c.expected);
    }
}

// The cut-off cases above end at the NUL: the decoder never reads past it,
// which AddressSanitizer watches on a string with nothing after its NUL.
TEST(Utf8Decoder, NeverReadsPastTheNul) {
    // n counts the NUL, so the vector's last byte is the NUL and a read beyond it leaves the
    // allocation. The whole tail is one invalid piece, hence the expected length n - 1: 3 for F0
    // 9F 98.
    for (const char *tail : {"\xC3", "\xE2\x94", "\xF0\x9F\x98"}) {
        const size_t n = std::strlen(tail) + 1;
        std::vector<char> exact(tail, tail + n);
        EXPECT_EQ(decode_utf8(exact.data()).length, static_cast<int>(n - 1));
    }
}

using Utf8TextTest = WindowTest;

TEST_F(Utf8TextTest, PutsWritesCodePage437GlyphsWithControlsAsWinPuts) {
    // clang-format off
    static const struct {
        const char *what;
        int16_t hoffset;
        const char *text;
        std::vector<int> row1; // codes of interior row 1
        // Window cursor expected afterwards. It goes on counting past the interior: ten characters
        // from column 1 end at 11 in a window 8 wide, and four LFs from row 1 end at row 5 of 4.
        int16_t to_col, to_row;
        WinStatus status;
    } cases[] = {
        {"accents and a character code page 437 lacks", 0, "caf\xC3\xA9 \xE2\x82\xAC" "5",
         {'c', 'a', 'f', 0x82, ' ', 0xFE, '5', '.'}, 8, 1, 0},
        {"box drawing", 0, "\xE2\x94\x8C\xE2\x94\x80\xE2\x95\x97",
         {0xDA, 0xC4, 0xBB, '.', '.', '.', '.', '.'}, 4, 1, 0},
        {"the PC's symbols are glyphs, not controls", 0,
         "\xE2\x98\xBA\xE2\x99\xAA\xE2\x8C\x82\xE2\x97\x98",
         {0x01, 0x0D, 0x7F, 0x08, '.', '.', '.', '.'}, 5, 1, 0},
        {"ASCII controls act as in win_puts", 2, "ab\tc\rdefghijk",
         {'f', 'g', 'h', 'i', 'j', 'k', ' ', 'c'}, 7, 1, 0},
        {"BEL and ESC show as glyphs", 0, "\x07\x1b", {0x07, 0x1B, '.', '.', '.', '.', '.', '.'},
         3, 1, 0},
        {"one replacement per malformed piece", 0, "a\xE2\x94" "b\x80\xED\xA0\x80",
         {'a', 0xFE, 'b', 0xFE, 0xFE, 0xFE, 0xFE, '.'}, 8, 1, 0},
        {"an emoji is one character", 0, "\xF0\x9F\x98\x80!",
         {0xFE, '!', '.', '.', '.', '.', '.', '.'}, 3, 1, 0},
        {"look-alikes take the PC's glyph", 0, "\xCE\xB2\xCE\xBC\xC2\xA0",
         {0xE1, 0xE6, 0xFF, '.', '.', '.', '.', '.'}, 4, 1, 0},
        {"clipped at the right edge", 0, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9\xC3\xA9\xC3\xA9", {0x82, 0x82, 0x82, 0x82, 0x82, 0x82, 0x82, 0x82}, 11, 1,
         0xA000},
        {"LF below the last row leaves nothing drawn", 0, "\n\n\n\n\xC3\xA9",
         {'.', '.', '.', '.', '.', '.', '.', '.'}, 2, 5, 0x8800},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one window, so the dots, the offset and the cursor are all set again; a
        // '.' left in row 1 means the text did not write that cell.
        prefill_interior();
        // With an offset of 2 the CR goes back to column -1, not 1: 'd' and 'e' fall left of the
        // interior, 'f' to 'k' fill columns 1 to 6, and the cursor ends at 7.
        w->hoffset = c.hoffset;
        w->col = 1;
        w->row = 1;

        EXPECT_EQ(win_puts_utf8(w, c.text), c.status);

        std::vector<int> row1;
        for (int col = 1; col <= kWidth; ++col) {
            // The mask drops the attribute byte, which
            // GlyphsTakeTheWindowAttributeAndTheCursorFollows checks.
            row1.push_back(interior_cell(col, 1) & 0xFF);
        }
        EXPECT_EQ(row1, c.row1);
        EXPECT_EQ(window_cursor(), (std::pair<int, int>(c.to_col, c.to_row)));
    }
}

TEST_F(Utf8TextTest, GlyphsTakeTheWindowAttributeAndTheCursorFollows) {
    w->col = 2;
    w->row = 3;
    win_puts_utf8(w, "\xE2\x94\x80\xC3\xA9");
    EXPECT_EQ(interior_cell(2, 3), 0x1EC4);
    EXPECT_EQ(interior_cell(3, 3), 0x1E82);
    // Five bytes but two glyphs, so the cursor moves from column 2 to 4; the hardware cursor is
    // that position offset by the frame's corner.
    EXPECT_EQ(cursor(), std::make_pair(kLeft + 4, kTop + 3));
}

TEST_F(Utf8TextTest, EmptyTextChangesNothing) {
    const DisplaySnapshot before = snapshot(display);
    EXPECT_EQ(win_puts_utf8(w, ""), 0);
    EXPECT_TRUE(snapshot(display) == before);
}

// Every glyph written as UTF-8 lands as its code and reads back as the same
// UTF-8; 0x00 and 0x20 both show as a space, which writes 0x20.
TEST_F(Utf8TextTest, EveryGlyphRoundTrips) {
    for (int code = 0x01; code <= 0xFF; ++code) {
        SCOPED_TRACE(code);
        const std::string glyph = cp437_to_utf8(static_cast<uint8_t>(code));
        w->col = 1;
        w->row = 1;
        win_puts_utf8(w, glyph.c_str());
        EXPECT_EQ(interior_cell(1, 1) & 0xFF, code);
        // Writing moved the window cursor on to column 2, and reading starts at the cursor, so the
        // column is set back. The row has not changed.
        w->col = 1;
        char back[8];
        // The buffer has room for this glyph and the NUL, yet the result is the length of the
        // whole rest of the row: the glyph plus seven prefilled dots of one byte each, so 10 for a
        // glyph of 3 bytes.
        EXPECT_EQ(win_read_text_utf8(w, back, 1 + glyph.size()), glyph.size() + 7);
        EXPECT_EQ(std::string(back), glyph);
    }
}

TEST_F(Utf8TextTest, PrintfFormatsThenWritesAsUtf8) {
    EXPECT_EQ(win_printf_utf8(w, "%s%d\xE2\x94\x82", "\xC3\xA9", 42), 0);
    EXPECT_EQ(interior_cell(1, 1) & 0xFF, 0x82);
    // The string counts from 0 and interior_cell from 1, so index 1 is column 2. The seven bytes
    // of text take four cells: e acute, '4', '2' and the line in column 4.
    EXPECT_EQ(interior_chars().substr(1, 2), "42");
    EXPECT_EQ(interior_cell(4, 1) & 0xFF, 0xB3);
    EXPECT_STREQ(win_format_buffer, "\xC3\xA9"
                                    "42\xE2\x94\x82");
}

// win_vprintf_utf8 takes a va_list, which needs a variadic caller to make it; the test of long
// text reaches the function through here.
WinStatus printf_through_va_list(Window *w, const char *format, ...) {
    va_list args;
    va_start(args, format);
    const WinStatus status = win_vprintf_utf8(w, format, args);
    va_end(args);
    return status;
}

// 510 bytes of ASCII and then a character of two, three or four bytes: the
// UTF-8 form keeps whole characters, the plain form cuts at 511 bytes.
TEST_F(Utf8TextTest, LongTextIsCutAfterTheLastWholeCharacter) {
    static const struct {
        const char *what;
        size_t ascii;
        const char *tail;
        size_t utf8_kept, plain_kept;
    } cases[] = {
        {"a two-byte character that does not fit", 510, "\xC3\xA9", 510, 511},
        {"a two-byte character that fits", 509, "\xC3\xA9", 511, 511},
        {"a three-byte character", 509, "\xE2\x94\x80", 509, 511},
        {"a four-byte character", 508, "\xF0\x9F\x98\x80", 508, 511},
        {"a four-byte one one byte short", 507, "\xF0\x9F\x98\x80", 511, 511},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The "zz" makes every text longer than 511 bytes. It also shows that the cut ends the
        // text: after 510 bytes and a dropped two-byte character one 'z' would still fit, but must
        // not appear.
        const std::string text = std::string(c.ascii, 'x') + c.tail + "zz";
        printf_through_va_list(w, "%s", text.c_str());
        EXPECT_EQ(std::string(win_format_buffer), text.substr(0, c.utf8_kept));
        // The same text through the plain form, which may split a character: 510 bytes and C3 make
        // its 511, while the UTF-8 form stops at 510.
        win_printf(w, "%s", text.c_str());
        EXPECT_EQ(std::string(win_format_buffer), text.substr(0, c.plain_kept));
    }
}

TEST_F(Utf8TextTest, PrintfTakesTheFormattingBufferAsAValue) {
    win_printf_utf8(w, "%s", "\xC3\xA9t\xC3\xA9");
    // The arguments point into the buffer that receives the result, so the old text has to survive
    // until both %s are expanded. Writing straight over it would spoil the values while they are
    // being read.
    win_printf_utf8(w, "\r\n%s-%s", win_format_buffer, win_format_buffer);
    EXPECT_STREQ(win_format_buffer, "\r\n\xC3\xA9t\xC3\xA9-\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(interior_cell(1, 2) & 0xFF, 0x82);
    EXPECT_EQ(interior_cell(4, 2) & 0xFF, '-');
    EXPECT_EQ(interior_cell(7, 2) & 0xFF, 0x82);
}

// Row 2 shows "a", e acute, a line, a smiley and four dots: 1 + 2 + 3 + 3
// + 4 bytes.
class ReadUtf8Test : public WindowTest {
  protected:
    // The base SetUp has to come first, since it opens the window and prefills the interior with
    // dots. The cells are set on the display directly, so these tests of reading do not rest on
    // the functions that write text.
    void SetUp() override {
        WindowTest::SetUp();
        const int codes[] = {'a', 0x82, 0xC4, 0x01, '.', '.', '.', '.'};
        for (int col = 1; col <= kWidth; ++col) {
            display.set_cell(0, kLeft + col, kTop + 2, static_cast<Cell>(0x1E00 | codes[col - 1]));
        }
    }
    static constexpr const char *kRow = "a\xC3\xA9\xE2\x94\x80\xE2\x98\xBA....";
};

TEST_F(ReadUtf8Test, BuffersOfEverySmallSizeGetWholeGlyphsAndANul) {
    const std::string row = kRow;
    // The longest prefix of whole glyphs that leaves room for the NUL.
    const size_t glyph_ends[] = {0, 1, 3, 6, 9, 10, 11, 12, 13};
    // The row is 13 bytes, so 14 is the first size that holds it with its NUL, and 15 has a byte
    // to spare.
    for (size_t size = 0; size <= row.size() + 2; ++size) {
        SCOPED_TRACE(size);
        size_t kept = 0;
        for (const size_t end : glyph_ends) {
            // Strictly less, to keep a byte for the NUL. Size 5 keeps 3 bytes, "a" and e acute:
            // the line would end at 6, so a byte stays unused rather than hold part of a glyph.
            if (end < size) {
                kept = end;
            }
        }
        // Exactly size bytes, so that a write past them is caught.
        std::vector<char> buffer(size, '#');
        w->col = 1;
        w->row = 2;
        // The result is the full 13 bytes whatever the size, so a caller can tell that the text
        // was cut. Size 0 passes a null pointer and still gets the length.
        EXPECT_EQ(win_read_text_utf8(w, size > 0 ? buffer.data() : nullptr, size), row.size());
        if (size > 0) {
            EXPECT_EQ(std::string(buffer.data()), row.substr(0, kept));
        }
        EXPECT_EQ(window_cursor(), std::make_pair(1, 2));
        // Reading leaves the window cursor alone but puts the hardware cursor on the last cell of
        // the row, even when the buffer was too small for it.
        EXPECT_EQ(cursor(), std::make_pair(kLeft + kWidth, kTop + 2));
    }
}

TEST_F(ReadUtf8Test, ReadsFromTheCursorAndNothingOutside) {
    static const struct {
        const char *what;
        int16_t col, row;
        const char *text;
        size_t result;
    } cases[] = {
        {"from column 3", 3, 2, "\xE2\x94\x80\xE2\x98\xBA....", 10},
        {"the last column", 8, 2, ".", 1},
        {"a prefilled row", 7, 1, "..", 2},
        {"right of the interior", 9, 2, "", 0},
        {"above it", 2, 0, "", 0},
        {"left of it", 0, 2, "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Parked again for each case, because a read inside the interior moves the hardware cursor
        // and the check below would otherwise see the previous case's position.
        park_cursor();
        w->col = c.col;
        w->row = c.row;
        char buffer[32];
        // Filled with '#' so that an empty result proves a NUL was stored: a read outside the
        // interior must still terminate the buffer.
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(win_read_text_utf8(w, buffer, sizeof buffer), c.result);
        EXPECT_STREQ(buffer, c.text);
        if (c.result == 0) {
            EXPECT_EQ(cursor(), kParked);
        }
    }
}

TEST_F(ReadUtf8Test, NulAndBlankCellsReadAsSpaces) {
    // Codes 00 and 20 both read as a plain space, but FF reads as the no-break space C2 A0, so it
    // stays distinct from them. The other five cells are prefilled dots.
    display.set_cell(0, kLeft + 1, kTop + 3, 0x1E00);
    display.set_cell(0, kLeft + 2, kTop + 3, 0x1E20);
    display.set_cell(0, kLeft + 3, kTop + 3, 0x1EFF);
    w->col = 1;
    w->row = 3;
    char buffer[32];
    win_read_text_utf8(w, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "  \xC2\xA0.....");
}

} // namespace

// Printed pages: glyphs as UTF-8 text, attributes as ANSI SGR sequences.
#include <textwin/page_dump.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include <textwin/simulated_display.h>

using namespace textwin;

namespace {

// Writes codes from (col, row) of page, all in attribute.
void put_codes(SimulatedDisplay &display, int page, int col, int row, uint8_t attribute,
               std::initializer_list<uint8_t> codes) {
    for (uint8_t code : codes) {
        // The shift is done in int, so no attribute bit is lost: 0x1F and 0xDA make the cell
        // 0x1FDA. The column only counts up, so the codes must fit on the row.
        display.set_cell(page, col++, row, static_cast<Cell>(attribute << 8 | code));
    }
}

// A 5 x 3 display whose page 1 holds a box around codes a terminal would
// take as controls or not print at all.
class PageDumpTest : public ::testing::Test {
  protected:
    // The arguments are the mode, the columns and the rows. Page 1 is filled and page 0 stays
    // blank, so a printer that ignored the page number would be noticed.
    PageDumpTest() : display(3, 5, 3) {
        put_codes(display, 1, 0, 0, 0x1F, {0xDA, 0xC4, 0xC4, 0xC4, 0xBF});
        put_codes(display, 1, 0, 1, 0x1F, {0xB3, 0x01, 0x00, 0x7F, 0xB3});
        put_codes(display, 1, 0, 2, 0x1F, {0xC0, 0xCD, 0xFF, 0x1B, 0xD9});
    }
    SimulatedDisplay display;
};

// Code 0x1B must print as an arrow, since the raw byte would start a terminal sequence. Code 0x00
// prints as a space and 0xFF as U+00A0.
TEST_F(PageDumpTest, TextShowsEveryCodeAsItsGlyph) {
    EXPECT_EQ(page_text(display, 1), "┌───┐\n"
                                     "│☺ ⌂│\n"
                                     "└═\u00A0←┘\n");
}

// Blank cells are printed in full, so an existing page gives three lines of five spaces. A page
// number out of range gives an empty string, not an empty line.
TEST_F(PageDumpTest, EachPageIsItsOwnAndOnlyPagesThatExistPrint) {
    static const struct {
        const char *what;
        int page;
        std::string expected;
    } cases[] = {
        {"a blank page keeps its trailing blanks", 0, "     \n     \n     \n"},
        {"the last page", SimulatedDisplay::kPages - 1, "     \n     \n     \n"},
        {"below the first page", -1, ""},
        {"past the last page", SimulatedDisplay::kPages, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(page_text(display, c.page), c.expected);
        // Only missing pages are compared as ANSI here, because an existing page would also carry
        // colour sequences.
        if (c.expected.empty()) {
            EXPECT_EQ(page_ansi(display, c.page), "");
        }
    }
}

// CGA counts blue as 1 and red as 4, ANSI the other way round, so the outer two bits swap. 0xCE
// splits into blink, background 4 and foreground 0xE: background 4 becomes 41, foreground 6
// becomes 3 and its intensity bit adds 90, giving 93;41;5. The leading 0 clears what was set
// before.
TEST(PageAnsiColors, AttributeBitsBecomeTheirSgrSequence) {
    static const struct {
        const char *what;
        uint8_t attribute;
        const char *expected;
    } cases[] = {
        {"grey on black", 0x07, "\x1b[0;37;40mX\x1b[0m\n"},
        {"black on black", 0x00, "\x1b[0;30;40mX\x1b[0m\n"},
        {"blue foreground: CGA bit 0 is ANSI blue", 0x01, "\x1b[0;34;40mX\x1b[0m\n"},
        {"green foreground", 0x02, "\x1b[0;32;40mX\x1b[0m\n"},
        {"red foreground: CGA bit 2 is ANSI red", 0x04, "\x1b[0;31;40mX\x1b[0m\n"},
        {"brown foreground", 0x06, "\x1b[0;33;40mX\x1b[0m\n"},
        {"intensity bit: dark grey", 0x08, "\x1b[0;90;40mX\x1b[0m\n"},
        {"bright white", 0x0F, "\x1b[0;97;40mX\x1b[0m\n"},
        {"bright cyan", 0x0B, "\x1b[0;96;40mX\x1b[0m\n"},
        {"blue background", 0x10, "\x1b[0;30;44mX\x1b[0m\n"},
        {"red background", 0x40, "\x1b[0;30;41mX\x1b[0m\n"},
        {"grey background", 0x70, "\x1b[0;30;47mX\x1b[0m\n"},
        {"bit 7 blinks, the background stays dark", 0x80, "\x1b[0;30;40;5mX\x1b[0m\n"},
        {"blinking yellow on red", 0xCE, "\x1b[0;93;41;5mX\x1b[0m\n"},
        {"blinking bright white on grey", 0xFF, "\x1b[0;97;47;5mX\x1b[0m\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A display of one cell makes the expected text just one sequence, one character and the
        // reset.
        SimulatedDisplay display(3, 1, 1);
        display.set_cell(0, 0, 0, static_cast<Cell>(c.attribute << 8 | 'X'));
        EXPECT_EQ(page_ansi(display, 0), c.expected);
    }
}

// The middle row needs four sequences: border, "hi", the blinking "!" and border again. "h" and
// "i" share one. Every row ends with a reset before its newline and sets its colour anew, even
// when the next row has the same attribute.
TEST_F(PageDumpTest, AnsiChangesColourOnlyWhereTheAttributeChanges) {
    put_codes(display, 1, 1, 1, 0x4E, {'h', 'i'});
    put_codes(display, 1, 3, 1, 0xCE, {'!'});
    EXPECT_EQ(page_ansi(display, 1), "\x1b[0;97;44m┌───┐\x1b[0m\n"
                                     "\x1b[0;97;44m│\x1b[0;93;41mhi\x1b[0;93;41;5m!"
                                     "\x1b[0;97;44m│\x1b[0m\n"
                                     "\x1b[0;97;44m└═\u00A0←┘\x1b[0m\n");
}

TEST(PageText, NoCodeReachesTheTextAsAControlByte) {
    SimulatedDisplay display(3, 16, 16);
    for (int code = 0; code < 256; ++code) {
        // The codes fill the grid row by row: 0x1B lands in column 11 of row 1.
        display.set_cell(0, code % 16, code / 16, static_cast<Cell>(0x0700 | code));
    }
    const std::string text = page_text(display, 0);
    int lines = 0;
    int glyphs_on_line = 0;
    // The bytes are taken as unsigned, since a signed byte from 0x80 up would be negative and
    // count as less than 0x20.
    for (unsigned char byte : text) {
        // Newlines are handled before the control check. One printed for code 0x0A would break the
        // count of 16 glyphs on its line.
        if (byte == '\n') {
            EXPECT_EQ(glyphs_on_line, 16) << "line " << lines;
            ++lines;
            glyphs_on_line = 0;
            continue;
        }
        EXPECT_FALSE(byte < 0x20 || byte == 0x7F) << "byte " << int{byte} << " on line " << lines;
        // Only the first byte of a character counts: the smiling face is E2 98 BA, whose last two
        // bytes have the form 10xxxxxx.
        if ((byte & 0xC0) != 0x80) { // not a UTF-8 continuation byte
            ++glyphs_on_line;
        }
    }
    EXPECT_EQ(lines, 16);
}

} // namespace

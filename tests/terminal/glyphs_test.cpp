#include "terminal/glyphs.h"

#include <gtest/gtest.h>

#include <string>

#include <textwin/cp437.h>

using namespace textwin;
using namespace textwin::detail;

namespace {

std::string bytes_of(const Glyph &glyph) {
    return std::string(glyph.bytes, glyph.length);
}

TEST(GlyphsTest, BoxDrawingHasItsLineDrawingLetter) {
    static const struct {
        const char *what;
        uint8_t code;
        char letter;
    } kCases[] = {
        {"vertical", 0xB3, 'x'},      {"double vertical", 0xBA, 'x'},
        {"horizontal", 0xC4, 'q'},    {"double horizontal", 0xCD, 'q'},
        {"top left", 0xDA, 'l'},      {"double top left", 0xC9, 'l'},
        {"top right", 0xBF, 'k'},     {"bottom left", 0xC0, 'm'},
        {"bottom right", 0xD9, 'j'},  {"cross", 0xC5, 'n'},
        {"left tee", 0xC3, 't'},      {"right tee", 0xB4, 'u'},
        {"bottom tee", 0xC1, 'v'},    {"top tee", 0xC2, 'w'},
        {"full block", 0xDB, '0'},    {"letter: plain", 'A', 0},
        {"accented letter", 0x82, 0}, {"blank", 0x00, 0},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(vt100_line_drawing_letter(c.code), c.letter);
    }
}

// A terminal with a line-drawing set that has a horizontal line and a
// corner but no full block.
TerminalCaps line_drawing_terminal() {
    TerminalCaps caps;
    caps.enter_acs = std::string(1, '\x0e');
    caps.exit_acs = std::string(1, '\x0f');
    caps.line_drawing['q'] = 'q';
    caps.line_drawing['l'] = 'l';
    return caps;
}

TEST(GlyphsTest, EachCodeAsTheTerminalCanShowIt) {
    const TerminalCaps with_set = line_drawing_terminal();
    const TerminalCaps without_set;
    static const struct {
        const char *what;
        bool line_drawing_terminal;
        bool utf8;
        uint8_t code;
        const char *bytes;
        bool line_drawing;
    } kCases[] = {
        {"UTF-8: box line", true, true, 0xC4, "\xe2\x94\x80", false},
        {"UTF-8: smiley", false, true, 0x01, "\xe2\x98\xba", false},
        {"UTF-8: letter", false, true, 'A', "A", false},
        {"the set's horizontal line", true, false, 0xC4, "q", true},
        {"the set's corner for a double one", true, false, 0xC9, "l", true},
        {"a letter the set lacks: the look-alike", true, false, 0xDB, "#", false},
        {"no set: the look-alike", false, false, 0xC4, "-", false},
        {"accented letter", true, false, 0x82, "e", false},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        const GlyphTable glyphs =
            glyph_table(c.line_drawing_terminal ? with_set : without_set, c.utf8);
        EXPECT_EQ(bytes_of(glyphs[c.code]), c.bytes);
        EXPECT_EQ(glyphs[c.code].line_drawing, c.line_drawing);
    }
    EXPECT_TRUE(uses_line_drawing(glyph_table(with_set, false)));
    EXPECT_FALSE(uses_line_drawing(glyph_table(with_set, true)));
    EXPECT_FALSE(uses_line_drawing(glyph_table(without_set, false)));
}

} // namespace

/*
 * Checks which bytes a terminal is sent for each character code of the PC set. A TerminalCaps,
 * built by hand or loaded by terminal name, goes into glyph_table together with a UTF-8 flag, and
 * the tests index the resulting table by code and compare the bytes, the length and the
 * line_drawing mark. The expected order of choice is UTF-8 first, then the terminal's own
 * line-drawing set, then an ASCII look-alike. The last two tests load real terminal descriptions,
 * and a failed load ends them.
 */
#include "terminal/glyphs.h"

#include <gtest/gtest.h>

#include <string>

#include <textwin/cp437.h>

using namespace textwin;
using namespace textwin::detail;

namespace {

// Takes exactly length bytes instead of reading up to a NUL, so a wrong length shows as a mismatch
// even when the leading bytes are right.
std::string bytes_of(const Glyph &glyph) {
    return std::string(glyph.bytes, glyph.length);
}

TEST(GlyphsTest, BoxDrawingHasItsLineDrawingLetter) {
    // Double lines share the letter of the single ones (0xB3 and 0xBA both give x), since the
    // VT100 set has no double lines. A letter of 0 means the code has no place in that set.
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
    // The index is the VT100 letter and the value is the byte to send for it. Here the two agree,
    // but they need not: ansi's table, tested below, sends 0xC4 for q.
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
        // Code 0xDB has the VT100 letter 0, but this terminal's table was given no byte for it, so
        // the row expects # with line_drawing false. Code 0xC9 finds the single corner through l.
        const GlyphTable glyphs =
            glyph_table(c.line_drawing_terminal ? with_set : without_set, c.utf8);
        EXPECT_EQ(bytes_of(glyphs[c.code]), c.bytes);
        EXPECT_EQ(glyphs[c.code].line_drawing, c.line_drawing);
    }
    // With UTF-8 on, box lines go out as characters of their own, so even a terminal that has a
    // set must report no use of it.
    EXPECT_TRUE(uses_line_drawing(glyph_table(with_set, false)));
    EXPECT_FALSE(uses_line_drawing(glyph_table(with_set, true)));
    EXPECT_FALSE(uses_line_drawing(glyph_table(without_set, false)));
}

// A description's line-drawing table may map letters to bytes the terminal
// takes as controls (ansi's: '-' to CAN, '}' to ST): sent, they would
// lose the glyph and shift the row.
TEST(GlyphsTest, NoGlyphOfAnyTerminalIsAControlByte) {
    static const char *const kTerms[] = {"ansi",         "pcansi", "cons25",       "vt52",
                                         "vt100",        "vt220",  "linux",        "xterm",
                                         "rxvt-unicode", "screen", "tmux-256color"};
    const auto is_control = [](unsigned char b) { return b < 0x20 || b == 0x7F; };
    // Sent to an 8-bit terminal, a byte such as 0x9B can act as a C1 control, although it is a
    // printable code in the PC set.
    const auto is_c1 = [](unsigned char b) { return b >= 0x80 && b < 0xA0; };
    for (const char *term : kTerms) {
        SCOPED_TRACE(term);
        TerminalCaps caps;
        ASSERT_TRUE(load_terminal_caps(term, -1, caps));
        for (const bool utf8 : {false, true}) {
            const GlyphTable glyphs = glyph_table(caps, utf8);
            for (int code = 0; code < 256; ++code) {
                const Glyph &glyph = glyphs[static_cast<size_t>(code)];
                const auto first = static_cast<unsigned char>(glyph.bytes[0]);
                ASSERT_GE(glyph.length, 1) << code;
                // In UTF-8, bytes 0x80-0x9F are continuation bytes; a C1
                // control would be U+0080-U+009F, lead byte 0xC2.
                const bool c1 =
                    utf8 ? first == 0xC2 && is_c1(static_cast<unsigned char>(glyph.bytes[1]))
                         : is_c1(first);
                // In UTF-8, C2 9B (U+009B) would fail here, while C2 A3, the pound sign, passes.
                EXPECT_FALSE(is_control(first) || c1)
                    << (utf8 ? "UTF-8" : "8-bit") << ", code " << code;
            }
        }
    }
}

TEST(GlyphsTest, AControlByteInTheLineDrawingTableGivesTheLookAlike) {
    TerminalCaps caps;
    ASSERT_TRUE(load_terminal_caps("ansi", -1, caps));
    // Guards the premise of the first row below: with a printable byte in this place, that row
    // would no longer exercise the rejection of controls.
    ASSERT_EQ(caps.line_drawing['-'], '\x18') << "ansi maps the up arrow to CAN";
    const GlyphTable glyphs = glyph_table(caps, false);
    static const struct {
        uint8_t code;
        const char *bytes;
        bool line_drawing;
    } kCases[] = {
        {0x18, "^", false},   // up arrow: '-', CAN in ansi's table
        {0x10, ">", false},   // right triangle: '+', DLE
        {0x9C, "L", false},   // pound sign: '}', C1 ST
        {0xC4, "\xc4", true}, // horizontal line: 'q', the PC's own glyph
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(bytes_of(glyphs[c.code]), c.bytes);
        EXPECT_EQ(glyphs[c.code].line_drawing, c.line_drawing);
        // Ties the literal in the row to cp437_ascii, so the fallback in the table and the
        // look-alike function cannot drift apart unnoticed.
        if (!c.line_drawing) {
            EXPECT_EQ(glyphs[c.code].bytes[0], cp437_ascii(c.code));
        }
    }
}

} // namespace

#include "glyphs.h"

#include <algorithm>
#include <string>
#include <utility>

#include <textwin/cp437.h>

namespace textwin::detail {

namespace {

// Codes with a VT100 line-drawing letter.
constexpr std::pair<uint8_t, char> kLineDrawing[] = {
    {0x04, '`'}, {0x07, '~'}, {0x10, '+'}, {0x11, ','}, {0x18, '-'}, {0x19, '.'}, {0x1A, '+'},
    {0x1B, ','}, {0x1E, '-'}, {0x1F, '.'}, {0x9C, '}'}, {0xB0, 'a'}, {0xB1, 'a'}, {0xB2, 'a'},
    {0xB3, 'x'}, {0xB4, 'u'}, {0xB5, 'u'}, {0xB6, 'u'}, {0xB7, 'k'}, {0xB8, 'k'}, {0xB9, 'u'},
    {0xBA, 'x'}, {0xBB, 'k'}, {0xBC, 'j'}, {0xBD, 'j'}, {0xBE, 'j'}, {0xBF, 'k'}, {0xC0, 'm'},
    {0xC1, 'v'}, {0xC2, 'w'}, {0xC3, 't'}, {0xC4, 'q'}, {0xC5, 'n'}, {0xC6, 't'}, {0xC7, 't'},
    {0xC8, 'm'}, {0xC9, 'l'}, {0xCA, 'v'}, {0xCB, 'w'}, {0xCC, 't'}, {0xCD, 'q'}, {0xCE, 'n'},
    {0xCF, 'v'}, {0xD0, 'v'}, {0xD1, 'w'}, {0xD2, 'w'}, {0xD3, 'm'}, {0xD4, 'm'}, {0xD5, 'l'},
    {0xD6, 'l'}, {0xD7, 'n'}, {0xD8, 'n'}, {0xD9, 'j'}, {0xDA, 'l'}, {0xDB, '0'}, {0xE3, '{'},
    {0xF1, 'g'}, {0xF2, 'z'}, {0xF3, 'y'}, {0xF8, 'f'}, {0xF9, '~'}, {0xFA, '~'}, {0xFE, '0'},
};

// A byte a terminal takes as a control (C0, DEL or, in an 8-bit character
// set, C1), not as a glyph: a description's line-drawing table may list
// such bytes (ansi's maps '-' to CAN, '}' to ST), and sending one would
// lose the glyph and shift the rest of the row.
bool is_control_byte(char byte) {
    const auto b = static_cast<unsigned char>(byte);
    return b < 0x20 || b == 0x7F || (b >= 0x80 && b < 0xA0);
}

} // namespace

char vt100_line_drawing_letter(uint8_t code) {
    char letter = 0;
    for (const auto &[drawn, vt100] : kLineDrawing) {
        if (drawn == code) {
            letter = vt100;
        }
    }
    return letter;
}

GlyphTable glyph_table(const TerminalCaps &caps, bool utf8) {
    GlyphTable glyphs{};
    const bool has_line_drawing = !caps.enter_acs.empty() && !caps.exit_acs.empty();
    for (int code = 0; code < 256; ++code) {
        Glyph &glyph = glyphs[static_cast<size_t>(code)];
        glyph = {};
        if (utf8) {
            const std::string text = cp437_to_utf8(static_cast<uint8_t>(code));
            glyph.length = static_cast<uint8_t>(std::min<size_t>(text.size(), 4));
            std::copy_n(text.begin(), glyph.length, glyph.bytes);
            continue;
        }
        const auto letter =
            static_cast<unsigned char>(vt100_line_drawing_letter(static_cast<uint8_t>(code)));
        const char drawn = letter != 0 && letter < 128 ? caps.line_drawing[letter] : 0;
        glyph.length = 1;
        glyph.line_drawing = has_line_drawing && drawn != 0 && !is_control_byte(drawn);
        glyph.bytes[0] = glyph.line_drawing ? drawn : cp437_ascii(static_cast<uint8_t>(code));
    }
    return glyphs;
}

bool uses_line_drawing(const GlyphTable &glyphs) {
    return std::any_of(glyphs.begin(), glyphs.end(),
                       [](const Glyph &glyph) { return glyph.line_drawing; });
}

} // namespace textwin::detail

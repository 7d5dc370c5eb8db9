// The glyph room: the bytes each of the 256 cell codes goes out as on one
// terminal. In a UTF-8 locale, the code's Unicode character; else the
// terminal's own line-drawing glyph where its description has one for the
// code's VT100 line-drawing letter (and that glyph is not a control byte),
// or the code's ASCII look-alike.
// Pure: a table made once per terminal, which the painter owns.
#ifndef TEXTWIN_TERMINAL_GLYPHS_H
#define TEXTWIN_TERMINAL_GLYPHS_H

#include <array>
#include <cstdint>

#include "terminfo.h"

namespace textwin::detail {

struct Glyph {
    char bytes[4];
    uint8_t length;
    bool line_drawing; // needs the alternate character set
};
using GlyphTable = std::array<Glyph, 256>;

// The VT100 line-drawing letter (the alternate character set, e.g. 'q' for
// a horizontal line) a terminal without Unicode draws code with; double
// lines become single ones. 0 where the code has none.
char vt100_line_drawing_letter(uint8_t code);

// Every code's glyph on the terminal caps describes, utf8 as the locale is.
GlyphTable glyph_table(const TerminalCaps &caps, bool utf8);

// Whether any glyph of the table needs the alternate character set.
bool uses_line_drawing(const GlyphTable &glyphs);

} // namespace textwin::detail

#endif

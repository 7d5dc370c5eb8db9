// The glyphs of the PC character set (code page 437): every cell code as a
// printable Unicode character, and its ASCII look-alike for a terminal
// without Unicode. Pure functions, no terminal needed.
#ifndef TEXTWIN_CP437_H
#define TEXTWIN_CP437_H

#include <cstdint>
#include <string>

#include <textwin/utf8.h> // utf8(), which this header used to declare

// The declarations below are the shared library's exports.
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

namespace textwin {

// The Unicode code point shown for a cell code. Every result is a printable
// character one column wide: 0x00 and 0x20 are a space, 0x01-0x1F the PC's
// symbols (☺ ... ▼), 0x7F ⌂, 0xFF a no-break space. No result is a C0 or C1
// control code point.
char32_t cp437_to_unicode(uint8_t code);

// The cell code for a typed Unicode character: ASCII 0x20-0x7E as itself,
// the characters of codes 0x80-0xFF (and common look-alikes such as Greek
// beta for 0xE1 and micro sign or Greek mu for 0xE6) as that code. -1 when
// the character set has no such character (the symbols of codes 0x01-0x1F and
// 0x7F are not taken from input, since those codes are control keys).
int unicode_to_cp437(char32_t ch);

// The cell code whose glyph shows ch in text: unicode_to_cp437, and besides
// it the PC's symbols of codes 0x01-0x1F and 0x7F (U+263A is 0x01, U+266A
// 0x0D, U+2302 0x7F), which text may name and which are then written as
// glyphs, never as controls. -1 when no code shows ch.
int unicode_to_cp437_glyph(char32_t ch);

// The code's printable ASCII look-alike (0x20-0x7E), for a terminal
// without Unicode: ASCII 0x20-0x7E as itself, '+' for a box corner, '-' and
// '|' for single lines, '=' for a double horizontal line, '#' for blocks.
char cp437_ascii(uint8_t code);

// The code's glyph as UTF-8 text.
std::string cp437_to_utf8(uint8_t code);

} // namespace textwin

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#endif

// Printed pictures of a display page, for tests and for programs that want
// to show a screen without a terminal: the characters as UTF-8 text, and the
// same text coloured by the attributes with ANSI escape sequences.
#ifndef TEXTWIN_PAGE_DUMP_H
#define TEXTWIN_PAGE_DUMP_H

#include <string>

#include <textwin/simulated_display.h>

// The declarations below are the shared library's exports.
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

namespace textwin {

// Every cell of page, one line per row ending in '\n', each cell's code as
// its code page 437 glyph in UTF-8 (cp437_to_utf8 of <textwin/cp437.h>):
// box drawing as box drawing, 0x01-0x1F and 0x7F as the PC's symbols, 0x00
// and 0x20 as a space, 0xFF as a no-break space. Attributes are left out
// and every row keeps all its columns, trailing blanks included. Pass
// display.active_page() for the page on show. A page outside
// 0 .. pages() - 1 gives an empty string.
std::string page_text(const SimulatedDisplay &display, int page);

// page_text with each cell drawn in its attribute by ANSI SGR sequences, for
// a terminal or `less -R`, the attribute decoded by <textwin/attributes.h>:
// foreground bits 0-3 as one of the 16 colours (30-37, bright 90-97),
// background bits 4-6 as 40-47, bit 7 as blink (5). The colours are put in
// the ANSI order by tw_ansi_colour, so CGA 1 (blue) is ANSI 34 and CGA 6
// (brown) is ANSI 33. A row starts with the sequence of its first cell, a
// new sequence comes only where the attribute changes, and each row ends in
// "\x1b[0m" before its '\n', so no colour reaches the next line. Each
// sequence starts from the defaults: "\x1b[0;FG;BG[;5]m".
std::string page_ansi(const SimulatedDisplay &display, int page);

} // namespace textwin

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#endif

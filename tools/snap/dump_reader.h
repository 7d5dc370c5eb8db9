// A page dump read back into cells: the text of page_text() or page_ansi()
// (<textwin/page_dump.h>) as the codes and attributes it was printed from.
#ifndef TEXTWIN_TOOLS_SNAP_DUMP_READER_H
#define TEXTWIN_TOOLS_SNAP_DUMP_READER_H

#include <string>
#include <vector>

#include <textwin/simulated_display.h>

struct PageCells {
    int columns = 0;
    int rows = 0;
    std::vector<Cell> cells; // row by row
};

// Each line of dump is a row and each UTF-8 character a cell: its code the
// one whose glyph the character is (a space is 0x20, a no-break space
// 0xFF), its attribute the last SGR sequence of page_ansi's form before it
// on that row (0x07 before any, as in page_text). Rows shorter than the
// longest are filled with 0x0720. False, with error set, for a character
// that is no glyph of code page 437, an escape sequence of another form, or
// a grid of more than 256 columns or rows.
bool read_page_dump(const std::string &dump, PageCells &page, std::string &error);

#endif

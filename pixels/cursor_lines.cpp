#include <textwin/pixels.h>

#include <algorithm>

namespace textwin {

// The video BIOS's cursor emulation: a program written for the 8-line cell
// of a CGA (or the 14 lines of a monochrome display) asks for an underline,
// a block or a half block; the VGA draws the same kind of cursor in a taller
// cell. A cell of 8 lines or fewer takes the shape as it is, cut at the
// cell's last line.
CursorLines vga_cursor_lines(int start, int end, int cell_lines) {
    const int last = std::max(cell_lines, 1) - 1;
    if (start >= 0x20 || start > end) {
        return {};
    }
    if (cell_lines <= 8) {
        if (start > last) {
            return {};
        }
        return {true, start, std::min(end, last)};
    }
    if (end <= 3) {
        return {true, start, end};
    }
    if (start + 2 >= end) {
        return {true, start - end + last - 1, last - 1};
    }
    if (start <= 2) {
        return {true, start, last};
    }
    return {true, cell_lines / 2, last};
}

} // namespace textwin

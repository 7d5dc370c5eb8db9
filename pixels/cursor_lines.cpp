#include <textwin/pixels.h>

namespace textwin {

// The video BIOS's cursor emulation: a program written for the 8-line cell
// of a CGA (or the 14 lines of a monochrome display) asks for an underline,
// a block or a half block; the VGA draws the same kind of cursor in its
// 16-line cell.
CursorLines vga_cursor_lines(int start, int end) {
    constexpr int kLast = kCellPixelHeight - 1;
    if (start >= 0x20 || start > end) {
        return {};
    }
    if (end <= 3) {
        return {true, start, end};
    }
    if (start + 2 >= end) {
        return {true, start - end + kLast - 1, kLast - 1};
    }
    if (start <= 2) {
        return {true, start, kLast};
    }
    return {true, kCellPixelHeight / 2, kLast};
}

} // namespace textwin

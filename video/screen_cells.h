// The screen layer's cell accesses, inline for the window library's loops:
// the same two video service calls per cell as scr_put_cell, scr_put_cells
// and scr_get_cell, on scr_page, without a function call around them.
#ifndef TEXTWIN_VIDEO_SCREEN_CELLS_H
#define TEXTWIN_VIDEO_SCREEN_CELLS_H

#include <textwin/screen.h>

#include "int10_call.h"

namespace textwin::detail {

[[gnu::always_inline]] inline void screen_put_cells(int16_t col, int16_t row, int16_t count,
                                                    Cell cell) {
    set_cursor_pos(col, row, scr_page);
    write_cell(cell, scr_page, count);
}

[[gnu::always_inline]] inline void screen_put_cell(int16_t col, int16_t row, Cell cell) {
    screen_put_cells(col, row, 1, cell);
}

[[gnu::always_inline]] inline Cell screen_get_cell(int16_t col, int16_t row) {
    set_cursor_pos(col, row, scr_page);
    return read_cell(scr_page);
}

} // namespace textwin::detail

#endif

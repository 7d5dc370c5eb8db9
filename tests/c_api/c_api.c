/* A C11 translation unit using the public headers. */
#include "c_api.h"

#include "video/int10.h"
#include "video/screen.h"
#include "window/window.h"

Cell c_api_write_and_read(int16_t col, int16_t row, Cell cell) {
    scr_put_cell(col, row, cell);
    return scr_get_cell(col, row);
}

uint16_t c_api_cursor_after_put(int16_t col, int16_t row) {
    scr_put_cells(col, row, 3, 0x1E41);
    return int10_get_cursor_pos(scr_page);
}

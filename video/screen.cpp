#include <textwin/screen.h>

#include "screen_cells.h"
#include <textwin/video_modes.h>

extern "C" {

int16_t scr_page = 0;

void scr_put_cell(int16_t col, int16_t row, Cell cell) {
    textwin::detail::screen_put_cell(col, row, cell);
}

void scr_put_cells(int16_t col, int16_t row, int16_t count, Cell cell) {
    textwin::detail::screen_put_cells(col, row, count, cell);
}

Cell scr_get_cell(int16_t col, int16_t row) {
    return textwin::detail::screen_get_cell(col, row);
}

Cell scr_swap_cell(int16_t col, int16_t row, Cell cell) {
    const Cell replaced = textwin::detail::screen_get_cell(col, row);
    // The read leaves the cursor on the cell the write replaces.
    textwin::detail::write_cell(cell, scr_page, 1);
    return replaced;
}

// A display reached inline takes a row a run of memory at a time, ending as
// the cell accesses would leave it; any other provider sees each access.
void scr_put_row(int16_t col, int16_t row, const Cell *cells, size_t count) {
    if (textwin::SimulatedDisplay *display = textwin::detail::inline_display()) {
        display->write_cells(scr_page, col, row, cells, count);
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        textwin::detail::screen_put_cell(static_cast<int16_t>(col + i), row, cells[i]);
    }
}

void scr_get_row(int16_t col, int16_t row, Cell *cells, size_t count) {
    if (textwin::SimulatedDisplay *display = textwin::detail::inline_display()) {
        display->read_cells(scr_page, col, row, cells, count);
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        cells[i] = textwin::detail::screen_get_cell(static_cast<int16_t>(col + i), row);
    }
}

void scr_move_cursor(int16_t col, int16_t row) {
    if (col != 0 && row != 0) {
        int10_set_cursor_pos(col, row, scr_page);
        return;
    }
    if (col == 0 && row == 0) {
        int10_set_cursor_pos(0, 0, scr_page);
        return;
    }
    // One coordinate is zero: it stays 0 and the other moves relatively.
    const uint16_t cursor = int10_get_cursor_pos(scr_page);
    const int16_t current_col = static_cast<int16_t>(cursor & 0xFF);
    const int16_t current_row = static_cast<int16_t>(cursor >> 8);
    if (col == 0) {
        int10_set_cursor_pos(0, static_cast<int16_t>(current_row + row), scr_page);
    } else {
        int10_set_cursor_pos(static_cast<int16_t>(current_col + col), 0, scr_page);
    }
}

uint16_t scr_get_cursor(void) {
    return int10_get_cursor_pos(scr_page);
}

int16_t scr_get_page(void) {
    return scr_page;
}

// The highest page the mode shows, -1 for modes without pages.
static int highest_page(int16_t mode) {
    const textwin::VideoMode *video_mode = textwin::video_mode(mode);
    return video_mode != nullptr ? video_mode->highest_page : -1;
}

int16_t scr_select_page(int16_t page) {
    const int16_t p = static_cast<int16_t>(page & 0xFF);
    if (p > highest_page(int10_get_mode())) {
        return -1;
    }
    int10_select_page(p);
    scr_page = p;
    return p;
}

} // extern "C"

/* A C11 translation unit using the public headers. */
#include "c_api.h"

#include <textwin/attributes.h>
#include <textwin/int10.h>
#include <textwin/screen.h>
#include <textwin/window.h>

Cell c_api_write_and_read(int16_t col, int16_t row, Cell cell) {
    scr_put_cell(col, row, cell);
    return scr_get_cell(col, row);
}

uint16_t c_api_cursor_after_put(int16_t col, int16_t row) {
    /* Three cells of 0x1E41: code 0x41 ('A') in the low byte, attribute 0x1E in the high byte. The
       cursor is read back afterwards to show where this write left it. */
    scr_put_cells(col, row, 3, 0x1E41);
    return int10_get_cursor_pos(scr_page);
}

Window *c_api_open_window(int16_t left, int16_t top, int16_t width, int16_t height) {
    /* Static, so the address given to win_open stays valid after this function returns. The cells
       are '+', '|' and '-' in attribute 0x1F. */
    static const BorderSet border = {
        .top_left = 0x1F2B,
        .top_right = 0x1F2B,
        .bottom_left = 0x1F2B,
        .bottom_right = 0x1F2B,
        .vertical = 0x1F7C,
        .horizontal = 0x1F2D,
    };
    return win_open(&border, left, top, width, height, 0x4E);
}

WinStatus c_api_puts(Window *w, const char *text) {
    return win_puts(w, text);
}

void c_api_close_window(Window *w) {
    win_close(w);
}

WinStatus c_api_puts_utf8(Window *w, const char *text) {
    return win_puts_utf8(w, text);
}

WinStatus c_api_printf_utf8(Window *w, const char *name, int number) {
    /* The escapes are the three UTF-8 bytes of U+2502, a vertical line, so the text does not
       depend on the source file's encoding. */
    return win_printf_utf8(w, "%s \xE2\x94\x82 %d", name, number);
}

size_t c_api_read_text_utf8(Window *w, char *buffer, size_t size) {
    return win_read_text_utf8(w, buffer, size);
}

int16_t c_api_move(Window *w, int16_t left, int16_t top) {
    return win_move(w, left, top);
}

int16_t c_api_stack_calls(Window *w) {
    /* Each call's result in four bits, so the C++ side sees all of them. */
    const int16_t results[] = {win_raise(w), win_lower(w), win_hide(w), win_show(w)};
    int16_t packed = 0;
    for (size_t i = 0; i < sizeof results / sizeof results[0]; ++i) {
        /* The first result ends up in the highest digit: 1, 0, 1, 1 pack to 0x1011. The mask keeps
           a negative result within its own digit, -1 becoming 0xF, instead of disturbing those
           before it. */
        packed = (int16_t)(packed * 16 + (results[i] & 0xF));
    }
    return packed;
}

Window *c_api_window_at(int16_t col, int16_t row) {
    return win_window_at(col, row);
}

void c_api_set_stacking(int on) {
    win_set_stacking(on);
}

size_t c_api_page_text(int16_t columns, int16_t rows, char *buffer, size_t size) {
    return scr_page_text_utf8(columns, rows, buffer, size);
}

BorderSet c_api_double_border(void) {
    return tw_double_border(tw_attr(TW_YELLOW, TW_BLUE));
}

long c_api_max_frame_cells(void) {
    /* Turns the macro into a call, so the C++ side can get the value as C evaluates it. */
    return WIN_MAX_FRAME_CELLS;
}

/* Functions of the C translation unit, callable from the C++ test. */
#ifndef TEXTWIN_TESTS_C_API_H
#define TEXTWIN_TESTS_C_API_H

#include <stddef.h>
#include <stdint.h>

#include <textwin/window.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The definition spells the cell type Cell; the two declarations agree only while Cell is
   uint16_t. */
uint16_t c_api_write_and_read(int16_t col, int16_t row, uint16_t cell);
uint16_t c_api_cursor_after_put(int16_t col, int16_t row);
/* The window returned is closed with c_api_close_window. */
Window *c_api_open_window(int16_t left, int16_t top, int16_t width, int16_t height);
WinStatus c_api_puts(Window *w, const char *text);
void c_api_close_window(Window *w);
WinStatus c_api_puts_utf8(Window *w, const char *text);
WinStatus c_api_printf_utf8(Window *w, const char *name, int number);
size_t c_api_read_text_utf8(Window *w, char *buffer, size_t size);
int16_t c_api_move(Window *w, int16_t left, int16_t top);
/* Four hexadecimal digits, from the highest: the results of raise, lower, hide and show. */
int16_t c_api_stack_calls(Window *w);
Window *c_api_window_at(int16_t col, int16_t row);
void c_api_set_stacking(int on);
size_t c_api_page_text(int16_t columns, int16_t rows, char *buffer, size_t size);
/* The struct crosses by value, so C and C++ must agree on its layout. */
BorderSet c_api_double_border(void);
long c_api_max_frame_cells(void);

#ifdef __cplusplus
}
#endif

#endif

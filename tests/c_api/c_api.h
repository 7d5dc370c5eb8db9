/* Functions of the C translation unit, callable from the C++ test. */
#ifndef TEXTWIN_TESTS_C_API_H
#define TEXTWIN_TESTS_C_API_H

#include <stdint.h>

#include <textwin/window.h>

#ifdef __cplusplus
extern "C" {
#endif

uint16_t c_api_write_and_read(int16_t col, int16_t row, uint16_t cell);
uint16_t c_api_cursor_after_put(int16_t col, int16_t row);
Window *c_api_open_window(int16_t left, int16_t top, int16_t width, int16_t height);
WinStatus c_api_puts(Window *w, const char *text);
void c_api_close_window(Window *w);

#ifdef __cplusplus
}
#endif

#endif

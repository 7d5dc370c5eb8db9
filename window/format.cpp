// Formatted output into a window through one shared buffer.
#include <cstdio>

#include <textwin/window.h>

extern "C" {

char win_format_buffer[512];

WinStatus win_vprintf(Window *w, const char *format, va_list args) {
    // Bounded: text beyond 511 characters is cut off rather than written
    // past the buffer.
    if (std::vsnprintf(win_format_buffer, sizeof win_format_buffer, format, args) < 0) {
        win_format_buffer[0] = '\0';
    }
    return win_puts(w, win_format_buffer);
}

WinStatus win_printf(Window *w, const char *format, ...) {
    va_list args;
    va_start(args, format);
    const WinStatus status = win_vprintf(w, format, args);
    va_end(args);
    return status;
}

WinStatus win_printf_at(int16_t col, int16_t row, Window *w, const char *format, ...) {
    win_goto(w, col, row);
    va_list args;
    va_start(args, format);
    const WinStatus status = win_vprintf(w, format, args);
    va_end(args);
    return status;
}

} // extern "C"

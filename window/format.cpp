// Formatted output into a window through one shared buffer.
#include "format_buffer.h"

#include <cstdio>
#include <cstring>

#include <textwin/utf8.h>
#include <textwin/window.h>

namespace textwin::detail {

void format_into_buffer(const char *format, va_list args, Cut cut) {
    char text[sizeof win_format_buffer];
    const int wanted = std::vsnprintf(text, sizeof text, format, args);
    size_t length = 0;
    if (wanted > 0) {
        length = static_cast<size_t>(wanted) < sizeof text ? static_cast<size_t>(wanted)
                                                           : sizeof text - 1;
        if (cut == Cut::at_character && static_cast<size_t>(wanted) > length) {
            length = utf8_whole_length(text, length);
        }
    }
    text[length] = '\0';
    // The whole formatted text, NULs from %c included.
    std::memcpy(win_format_buffer, text, length + 1);
}

} // namespace textwin::detail

using textwin::detail::Cut;
using textwin::detail::format_into_buffer;

extern "C" {

char win_format_buffer[512];

WinStatus win_vprintf(Window *w, const char *format, va_list args) {
    // Without a window or a format the buffer keeps its text.
    if (w == nullptr || format == nullptr) {
        return WS_OUT;
    }
    // Bounded: text beyond 511 characters is cut off rather than written
    // past the buffer.
    format_into_buffer(format, args, Cut::at_byte);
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
    // Without a format the cursor does not move either.
    if (w == nullptr || format == nullptr) {
        return WS_OUT;
    }
    win_goto(w, col, row);
    va_list args;
    va_start(args, format);
    const WinStatus status = win_vprintf(w, format, args);
    va_end(args);
    return status;
}

} // extern "C"

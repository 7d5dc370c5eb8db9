// Formatted output into a window through one shared buffer.
#include "window/format_buffer.h"

#include <cstdio>
#include <cstring>

#include <textwin/window.h>

namespace textwin::detail {

namespace {

bool is_continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The length of text without a UTF-8 sequence that the cut left unfinished.
size_t without_broken_tail(const char *text, size_t length) {
    size_t start = length;
    while (start > 0 && length - start < 4 && is_continuation(text[start - 1])) {
        --start;
    }
    if (start == 0) {
        return length;
    }
    const auto lead = static_cast<unsigned char>(text[start - 1]);
    const size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    const size_t present = length - start + 1;
    return lead >= 0xC0 && present < needed ? start - 1 : length;
}

} // namespace

void format_into_buffer(const char *format, va_list args, Cut cut) {
    char text[sizeof win_format_buffer];
    const int wanted = std::vsnprintf(text, sizeof text, format, args);
    size_t length = 0;
    if (wanted > 0) {
        length = static_cast<size_t>(wanted) < sizeof text ? static_cast<size_t>(wanted)
                                                           : sizeof text - 1;
        if (cut == Cut::at_character && static_cast<size_t>(wanted) > length) {
            length = without_broken_tail(text, length);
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
    win_goto(w, col, row);
    va_list args;
    va_start(args, format);
    const WinStatus status = win_vprintf(w, format, args);
    va_end(args);
    return status;
}

} // extern "C"

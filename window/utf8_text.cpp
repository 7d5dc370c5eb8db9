// Unicode text written into a window as code page 437 glyphs, and read back
// from it as UTF-8.
#include <algorithm>
#include <cstring>
#include <string>

#include "format_buffer.h"
#include "window_cells.h"
#include <textwin/cp437.h>
#include <textwin/utf8.h>
#include <textwin/window.h>

using textwin::decode_utf8;
using textwin::detail::Cut;
using textwin::detail::format_into_buffer;

extern "C" {

WinStatus win_puts_utf8(Window *w, const char *s) {
    if (w == nullptr || s == nullptr) {
        return WS_OUT;
    }
    while (*s != '\0') {
        const auto c = decode_utf8(s);
        s += c.length;
        if (c.valid && c.ch < 0x80) {
            win_putc(w, static_cast<int16_t>(c.ch)); // controls as win_puts takes them
            continue;
        }
        const int code = c.valid ? textwin::unicode_to_cp437_glyph(c.ch) : -1;
        win_put_glyph(w, static_cast<int16_t>(code >= 0 ? code : WIN_REPLACEMENT_GLYPH));
        // The hardware cursor follows each character, as win_putc leaves it.
        win_goto(w, 0, 0);
    }
    return win_status(w);
}

WinStatus win_vprintf_utf8(Window *w, const char *format, va_list args) {
    if (w == nullptr || format == nullptr) {
        return WS_OUT;
    }
    format_into_buffer(format, args, Cut::at_character);
    return win_puts_utf8(w, win_format_buffer);
}

WinStatus win_printf_utf8(Window *w, const char *format, ...) {
    va_list args;
    va_start(args, format);
    const WinStatus status = win_vprintf_utf8(w, format, args);
    va_end(args);
    return status;
}

size_t win_read_text_utf8(Window *w, char *buffer, size_t size) {
    std::string text;
    if (w != nullptr && win_status(w) == 0) {
        const int16_t y = static_cast<int16_t>(w->top + w->row);
        for (int x = w->left + w->col; x <= w->left + w->width; ++x) {
            text += textwin::cp437_to_utf8(
                textwin::detail::window_get(w, static_cast<int16_t>(x), y) & 0xFF);
        }
    }
    if (buffer != nullptr && size > 0) {
        // The whole glyphs that fit before the NUL.
        const size_t kept =
            textwin::utf8_whole_length(text.data(), std::min(text.size(), size - 1));
        std::memcpy(buffer, text.data(), kept);
        buffer[kept] = '\0';
    }
    return text.size();
}

} // extern "C"

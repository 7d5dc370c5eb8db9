// Character and string output at the window cursor, clipped at the
// interior: never wrapped, never scrolled.
#include "cells.h"
#include "status.h"
#include "window_cells.h"
#include <textwin/control_codes.h>
#include <textwin/window.h>

using textwin::detail::window_cell;

namespace {

// The bodies of win_put_glyph and win_putc, which the strings' loops call
// directly: an exported function may be interposed, so the compiler would
// not inline it into them.
WinStatus put_glyph(Window *w, int16_t ch) {
    const WinStatus status = textwin::detail::window_status(w);
    if (status != 0) {
        ++w->col;
        return status;
    }
    const int16_t col = w->col++;
    textwin::detail::window_put(w, static_cast<int16_t>(w->left + col),
                                static_cast<int16_t>(w->top + w->row), window_cell(w, ch));
    return 0;
}

WinStatus put_char(Window *w, int16_t ch) {
    switch (ch & 0xFF) {
    case TW_FF:
        win_clear(w);
        break;
    case TW_TAB:
        // Tab stops are the window columns that are multiples of 8.
        do {
            put_glyph(w, ' ');
        } while ((w->col & 7) != 0);
        break;
    case TW_DEL:
        if (w->col < 1) {
            ++w->col;
            return win_status(w);
        }
        put_char(w, TW_BS);
        put_glyph(w, ' ');
        put_char(w, TW_BS);
        break;
    case TW_BS:
        --w->col;
        break;
    case TW_LF:
        ++w->row;
        break;
    case TW_CR:
        w->col = static_cast<int16_t>(1 - w->hoffset);
        break;
    default:
        put_glyph(w, ch);
        break;
    }
    return textwin::detail::window_follow_cursor(w);
}

} // namespace

extern "C" {

WinStatus win_put_glyph(Window *w, int16_t ch) {
    if (w == nullptr) {
        return WS_OUT;
    }
    return put_glyph(w, ch);
}

WinStatus win_putc(Window *w, int16_t ch) {
    if (w == nullptr) {
        return WS_OUT;
    }
    return put_char(w, ch);
}

WinStatus win_puts(Window *w, const char *s) {
    if (w == nullptr || s == nullptr) {
        return WS_OUT;
    }
    for (; *s != '\0'; ++s) {
        put_char(w, static_cast<unsigned char>(*s));
    }
    return win_status(w);
}

WinStatus win_put_text(Window *w, const char *s) {
    if (w == nullptr || s == nullptr) {
        return WS_OUT;
    }
    for (; *s != '\0'; ++s) {
        put_glyph(w, static_cast<unsigned char>(*s));
    }
    return textwin::detail::window_follow_cursor(w);
}

} // extern "C"

// Character and string output at the window cursor, clipped at the
// interior: never wrapped, never scrolled.
#include <cstring>

#include "cell_runs.h"
#include "cells.h"
#include "status.h"
#include "window_cells.h"
#include <textwin/control_codes.h>
#include <textwin/window.h>

using textwin::detail::CellRuns;
using textwin::detail::window_cell;

namespace {

// Output that reaches the video services as it comes: each cell written,
// and the hardware cursor placed after each character. The functions below
// take it or CellRuns as Out.
struct EachCall {
    static void put(const Window *w, int16_t x, int16_t y, Cell cell) {
        textwin::detail::window_put(w, x, y, cell);
    }
    static void flush() {}
    static WinStatus follow(const Window *w) { return textwin::detail::window_follow_cursor(w); }
};

// The bodies of win_put_glyph and win_putc, which the strings' loops call
// directly: an exported function may be interposed, so the compiler would
// not inline it into them.
template <typename Out>
WinStatus put_glyph(Window *w, int16_t ch, Out &out) {
    const WinStatus status = textwin::detail::window_status(w);
    if (status != 0) {
        ++w->col;
        return status;
    }
    const int16_t col = w->col++;
    out.put(w, static_cast<int16_t>(w->left + col), static_cast<int16_t>(w->top + w->row),
            window_cell(w, ch));
    return 0;
}

template <typename Out>
WinStatus put_char(Window *w, int16_t ch, Out &out) {
    switch (ch & 0xFF) {
    case TW_FF:
        out.flush(); // the clear comes after the cells before it
        win_clear(w);
        break;
    case TW_TAB:
        // Tab stops are the window columns that are multiples of 8.
        do {
            put_glyph(w, ' ', out);
        } while ((w->col & 7) != 0);
        break;
    case TW_DEL:
        if (w->col < 1) {
            ++w->col;
            return win_status(w);
        }
        put_char(w, TW_BS, out);
        put_glyph(w, ' ', out);
        put_char(w, TW_BS, out);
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
        put_glyph(w, ch, out);
        break;
    }
    return out.follow(w);
}

// Whether win_putc writes c as a glyph: not one of the control codes it
// acts on.
bool plain(unsigned char c) {
    constexpr unsigned kControls =
        1u << TW_BS | 1u << TW_TAB | 1u << TW_LF | 1u << TW_FF | 1u << TW_CR;
    return c < 32 ? (kControls >> c & 1u) == 0 : c != TW_DEL;
}

// The n characters of s as glyphs, as win_put_glyph each would write them,
// into out: those that fall inside the interior at once, the rest dropped,
// the cursor advanced over them all.
void put_glyphs(Window *w, const unsigned char *s, size_t n, CellRuns &out) {
    if (w->col + static_cast<long>(n) > INT16_MAX) {
        // The column would wrap in 16 bits on the way: one by one.
        for (size_t i = 0; i < n; ++i) {
            put_glyph(w, s[i], out);
        }
        return;
    }
    const int count = static_cast<int>(n);
    if (w->row >= 1 && w->row <= w->height) {
        const int first = w->col > 1 ? w->col : 1;
        const int last = w->col + count - 1 < w->width ? w->col + count - 1 : w->width;
        if (first <= last) {
            out.put_text(w, static_cast<int16_t>(w->left + first),
                         static_cast<int16_t>(w->top + w->row), s + (first - w->col),
                         static_cast<size_t>(last - first + 1));
        }
    }
    w->col = static_cast<int16_t>(w->col + count);
}

WinStatus puts_in_runs(Window *w, const unsigned char *s) {
    CellRuns out;
    while (*s != '\0') {
        // A stretch of plain characters at once, as win_putc each.
        const unsigned char *end = s;
        while (*end != '\0' && plain(*end)) {
            ++end;
        }
        if (end != s) {
            put_glyphs(w, s, static_cast<size_t>(end - s), out);
            out.follow(w);
            s = end;
        } else {
            put_char(w, *s++, out);
        }
    }
    out.finish(w);
    return win_status(w);
}

} // namespace

extern "C" {

WinStatus win_put_glyph(Window *w, int16_t ch) {
    if (w == nullptr) {
        return WS_OUT;
    }
    EachCall out;
    return put_glyph(w, ch, out);
}

WinStatus win_putc(Window *w, int16_t ch) {
    if (w == nullptr) {
        return WS_OUT;
    }
    EachCall out;
    return put_char(w, ch, out);
}

WinStatus win_puts(Window *w, const char *s) {
    if (w == nullptr || s == nullptr) {
        return WS_OUT;
    }
    if (textwin::detail::window_cells_in_runs()) {
        return puts_in_runs(w, reinterpret_cast<const unsigned char *>(s));
    }
    EachCall out;
    for (; *s != '\0'; ++s) {
        put_char(w, static_cast<unsigned char>(*s), out);
    }
    return win_status(w);
}

WinStatus win_put_text(Window *w, const char *s) {
    if (w == nullptr || s == nullptr) {
        return WS_OUT;
    }
    if (textwin::detail::window_cells_in_runs()) {
        CellRuns out;
        put_glyphs(w, reinterpret_cast<const unsigned char *>(s), std::strlen(s), out);
        out.flush();
        return textwin::detail::window_follow_cursor(w);
    }
    EachCall out;
    for (; *s != '\0'; ++s) {
        put_glyph(w, static_cast<unsigned char>(*s), out);
    }
    return textwin::detail::window_follow_cursor(w);
}

} // extern "C"

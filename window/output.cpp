// Character and string output at the window cursor, clipped at the
// interior: never wrapped, never scrolled.
#include "cells.h"
#include "status.h"
#include "window_cells.h"
#include <textwin/control_codes.h>
#include <textwin/window.h>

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

// Output of a string where no provider sees the calls one by one
// (window_cells_in_runs): the cells gathered into runs along a row, each
// written at once, and the hardware cursor placed once at the end where the
// last character would have left it.
class CellRuns {
  public:
    void put(const Window *, int16_t x, int16_t y, Cell cell) {
        if (count_ == kRun || y != y_ || x != static_cast<int16_t>(x_ + count_)) {
            flush();
            x_ = x;
            y_ = y;
        }
        cells_[count_++] = cell;
    }
    void flush() {
        if (count_ > 0) {
            scr_put_row(x_, y_, cells_, count_);
            count_ = 0;
        }
    }
    WinStatus follow(const Window *w) {
        cursor_x_ = static_cast<int16_t>(w->left + w->col);
        cursor_y_ = static_cast<int16_t>(w->top + w->row);
        followed_ = true;
        return textwin::detail::window_status(w);
    }
    // Writes what is gathered and places the cursor, if a character did.
    void finish(const Window *w) {
        flush();
        if (followed_) {
            textwin::detail::window_place_cursor(w, cursor_x_, cursor_y_);
        }
    }

  private:
    static constexpr size_t kRun = 128;
    Cell cells_[kRun];
    size_t count_ = 0;
    int16_t x_ = 0, y_ = 0;
    int16_t cursor_x_ = 0, cursor_y_ = 0;
    bool followed_ = false;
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
        CellRuns out;
        for (; *s != '\0'; ++s) {
            put_char(w, static_cast<unsigned char>(*s), out);
        }
        out.finish(w);
        return win_status(w);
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
        for (; *s != '\0'; ++s) {
            put_glyph(w, static_cast<unsigned char>(*s), out);
        }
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

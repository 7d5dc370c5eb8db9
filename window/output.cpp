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
    // The characters text[0 .. n) as cells from (x, y) rightwards.
    void put_text(const Window *w, int16_t x, int16_t y, const unsigned char *text, size_t n) {
        while (n > 0) {
            if (count_ == kRun || y != y_ || x != static_cast<int16_t>(x_ + count_)) {
                flush();
                x_ = x;
                y_ = y;
            }
            const size_t take = n < kRun - count_ ? n : kRun - count_;
            for (size_t i = 0; i < take; ++i) {
                cells_[count_ + i] = window_cell(w, text[i]);
            }
            count_ += take;
            text += take;
            n -= take;
            x = static_cast<int16_t>(x + take);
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

// Whether win_putc writes c as a glyph, the control codes it acts on aside.
bool plain(unsigned char c) {
    constexpr unsigned kControls =
        1u << TW_BS | 1u << TW_TAB | 1u << TW_LF | 1u << TW_FF | 1u << TW_CR;
    return c < 32 ? (kControls >> c & 1u) == 0 : c != TW_DEL;
}

// Writes the stretch of plain characters at the start of s, as win_putc
// each would, into out; returns where the stretch ends. The characters
// that fall inside the interior are written at once, the rest dropped, and
// the cursor advances over them all.
const unsigned char *put_plain(Window *w, const unsigned char *s, CellRuns &out) {
    const unsigned char *end = s;
    while (*end != '\0' && plain(*end)) {
        ++end;
    }
    const int n = static_cast<int>(end - s);
    if (n == 0) {
        return end;
    }
    if (w->col + n > INT16_MAX) {
        // The column would wrap in 16 bits on the way: one by one.
        for (; s != end; ++s) {
            put_char(w, *s, out);
        }
        return end;
    }
    if (w->row >= 1 && w->row <= w->height) {
        const int first = w->col > 1 ? w->col : 1;
        const int last = w->col + n - 1 < w->width ? w->col + n - 1 : w->width;
        if (first <= last) {
            out.put_text(w, static_cast<int16_t>(w->left + first),
                         static_cast<int16_t>(w->top + w->row), s + (first - w->col),
                         static_cast<size_t>(last - first + 1));
        }
    }
    w->col = static_cast<int16_t>(w->col + n);
    out.follow(w);
    return end;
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
        const auto *text = reinterpret_cast<const unsigned char *>(s);
        while (*(text = put_plain(w, text, out)) != '\0') {
            put_char(w, *text++, out);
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

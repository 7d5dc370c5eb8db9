// Character insert and delete within a line. The line exists only on the
// display page, so every shift reads its cells back from the screen and
// carries them whole, each with its own attribute.
#include "cells.h"
#include "window_cells.h"
#include <textwin/control_codes.h>
#include <textwin/window.h>

using textwin::detail::window_blank;
using textwin::detail::window_cell;
using textwin::detail::window_get;
using textwin::detail::window_put;
using textwin::detail::window_swap;

namespace {

// Deletes the character left of the cursor (c, r); in column 1 of a lower
// row, the one under it, leaving the cursor at column 0.
WinStatus insert_backspace(Window *w, int16_t c, int16_t r, int16_t x, int16_t y) {
    if (c == 1 && r == 1) {
        w->col = 0;
        return win_goto(w, 0, 0);
    }
    const Cell under = window_get(w, x, y);
    win_putc(w, TW_BS);
    win_put_glyph(w, static_cast<int16_t>(under)); // back to column c
    win_delete_char(w);
    return win_goto(w, -1, 0);
}

// Inserts blanks up to the next multiple of 8; the cursor stays in front of
// them. Past the right edge the inserts only advance the cursor, so the
// loop ends.
WinStatus insert_tab(Window *w, int16_t c, int16_t r) {
    do {
        win_insert_char(w, ' ');
    } while ((w->col & 7) != 0);
    return win_goto(w, c, r);
}

// Splits the line at the cursor: the text from the cursor on moves to a new
// line below, in the columns it had.
WinStatus insert_line_feed(Window *w, int16_t c, int16_t r, int16_t x, int16_t y) {
    if (w->row == w->height) {
        win_scroll_up(w);
        // The line being split moved up with the rest; a single row was
        // blanked in place.
        if (w->height > 1) {
            --y;
        }
    } else {
        ++w->row;
        ++r;
        win_insert_line(w);
    }
    // Counted in int: a 16-bit column never exceeds a width of 32767.
    for (int left_to_move = w->width - w->col + 1; left_to_move > 0; --left_to_move) {
        const Cell moved = window_get(w, x, y);
        win_put_glyph(w, static_cast<int16_t>(moved));
        window_put(w, x, y, static_cast<Cell>((moved & 0xFF00) | 0x20));
        ++x;
    }
    return win_goto(w, c, r);
}

// Pushes the line right from the cursor; the last column's cell is lost.
WinStatus insert_plain(Window *w, int16_t ch, int16_t c, int16_t r, int16_t y) {
    Cell carried = window_cell(w, ch);
    // Screen columns in int, so that a right edge at 32767 still ends the
    // loop.
    const int right = w->left + w->width;
    if (w->col == w->width) {
        window_put(w, static_cast<int16_t>(right), y, carried);
    } else {
        for (int x = w->left + w->col; x <= right; ++x) {
            carried = window_swap(w, static_cast<int16_t>(x), y, carried);
        }
    }
    return win_goto(w, static_cast<int16_t>(c + 1), r);
}

} // namespace

extern "C" {

WinStatus win_delete_char(Window *w) {
    if (w == nullptr) {
        return WS_OUT;
    }
    const WinStatus status = win_status(w);
    if (status != 0) {
        --w->col;
        return status;
    }
    const int16_t y = static_cast<int16_t>(w->top + w->row);
    // In int, so that a right edge past 32767 does not end the loop early.
    const int right = w->left + w->width;
    for (int x = w->left + w->col; x < right; ++x) {
        window_put(w, static_cast<int16_t>(x), y, window_get(w, static_cast<int16_t>(x + 1), y));
    }
    window_put(w, static_cast<int16_t>(right), y, window_blank(w));
    return win_goto(w, 0, 0);
}

WinStatus win_insert_char(Window *w, int16_t ch) {
    if (w == nullptr) {
        return WS_OUT;
    }
    const WinStatus status = win_status(w);
    if (status != 0) {
        ++w->col;
        return status;
    }
    const int16_t c = w->col;
    const int16_t r = w->row;
    const int16_t x = static_cast<int16_t>(w->left + c);
    const int16_t y = static_cast<int16_t>(w->top + r);
    switch (ch & 0xFF) {
    case TW_BS:
        return insert_backspace(w, c, r, x, y);
    case TW_TAB:
        return insert_tab(w, c, r);
    case TW_LF:
        return insert_line_feed(w, c, r, x, y);
    case TW_CR:
        return win_putc(w, TW_CR);
    default:
        return insert_plain(w, ch, c, r, y);
    }
}

} // extern "C"

// Line editing in the interior: insert, delete and erase, straight on the
// display page through the scroll services.
#include "cells.h"
#include "window_cells.h"
#include <textwin/window.h>

using textwin::detail::window_blank;

namespace {

// Moves the rows from the cursor row to the bottom one line up or down; on
// the last row, where there is nothing to move, blanks it instead.
WinStatus shift_rows(Window *w, bool up) {
    if (w == nullptr) {
        return WS_OUT;
    }
    const WinStatus status = win_status(w);
    if (status != 0) {
        return status;
    }
    if (w->row == w->height) {
        // Leaves the hardware cursor on window column 1 of the row.
        textwin::detail::window_fill(w, static_cast<int16_t>(w->left + 1),
                                     static_cast<int16_t>(w->top + w->row), w->width,
                                     window_blank(w));
    } else {
        const ScrollRect rows = {
            static_cast<int16_t>(w->left + 1),
            static_cast<int16_t>(w->top + w->row),
            static_cast<int16_t>(w->left + w->width),
            static_cast<int16_t>(w->top + w->height),
        };
        textwin::detail::window_scroll(w, &rows, 1, w->attr, up);
    }
    return 0;
}

} // namespace

extern "C" {

WinStatus win_insert_line(Window *w) {
    return shift_rows(w, false);
}

WinStatus win_delete_line(Window *w) {
    return shift_rows(w, true);
}

void win_scroll_up(Window *w) {
    if (w == nullptr) {
        return;
    }
    const int16_t row = w->row;
    w->row = 1;
    win_delete_line(w);
    w->row = row;
}

WinStatus win_erase_eol(Window *w) {
    if (w == nullptr) {
        return WS_OUT;
    }
    const WinStatus status = win_status(w);
    if (status != 0) {
        return status;
    }
    const int16_t x = static_cast<int16_t>(w->left + w->col);
    const int16_t y = static_cast<int16_t>(w->top + w->row);
    textwin::detail::window_fill(w, x, y, static_cast<int16_t>(w->width - w->col + 1),
                                 window_blank(w));
    textwin::detail::window_place_cursor(w, x, y);
    return 0;
}

} // extern "C"

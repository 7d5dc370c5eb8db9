// The window cursor: its status, its moves and its packed form.
#include "window_cells.h"
#include <textwin/window.h>

extern "C" {

WinStatus win_status(const Window *w) {
    if (w == nullptr) {
        return WS_OUT;
    }
    return textwin::detail::window_status(w);
}

WinStatus win_goto(Window *w, int16_t col, int16_t row) {
    if (w == nullptr) {
        return WS_OUT;
    }
    if (col != 0 && row != 0) {
        w->col = col;
        w->row = row;
    } else if (row != 0) {
        w->row = static_cast<int16_t>(w->row + row);
    } else if (col != 0) {
        w->col = static_cast<int16_t>(w->col + col);
    }
    // The hardware cursor follows the window cursor also outside the
    // interior: onto the frame, or beyond it.
    return textwin::detail::window_follow_cursor(w);
}

uint16_t win_cursor_word(const Window *w) {
    if (w == nullptr) {
        return 0;
    }
    return static_cast<uint16_t>(static_cast<uint16_t>(w->row) << 8 |
                                 static_cast<uint16_t>(w->col));
}

} // extern "C"

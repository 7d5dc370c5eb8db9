// Reading text back from the cells a window shows.
#include "window_cells.h"
#include <textwin/window.h>

using textwin::detail::window_get;

extern "C" {

int16_t win_read_text(Window *w, char *buffer, uint16_t max) {
    if (w == nullptr || buffer == nullptr || win_status(w) != 0) {
        return 0;
    }
    const int16_t y = static_cast<int16_t>(w->top + w->row);
    // Columns in int: an end past 32767 must not wrap below the start.
    const int end = w->left + w->width + 1;
    int x = w->left + w->col;
    int16_t count = 0;
    // The maximum is counted down and only tested for 0, so it acts as an
    // unsigned count.
    while (max-- != 0 && x < end) {
        buffer[count++] = static_cast<char>(window_get(w, static_cast<int16_t>(x++), y) & 0xFF);
    }
    buffer[count] = '\0';
    return count;
}

int16_t win_read_char(Window *w) {
    if (w == nullptr) {
        return static_cast<int16_t>(WS_OUT);
    }
    const WinStatus status = win_status(w);
    if (status != 0) {
        return static_cast<int16_t>(status);
    }
    return static_cast<int16_t>(window_get(w, static_cast<int16_t>(w->left + w->col),
                                           static_cast<int16_t>(w->top + w->row)) &
                                0xFF);
}

} // extern "C"

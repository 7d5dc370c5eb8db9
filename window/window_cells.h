// The one path by which the window operations reach a window's cells and
// place the hardware cursor. An unstacked window's cells are the page's at
// those positions; a stacked window's cells live on the page where it shows
// and in the right save-under where it does not, so output, edits and
// read-back of a covered or hidden window act on its own contents.
#ifndef TEXTWIN_WINDOW_WINDOW_CELLS_H
#define TEXTWIN_WINDOW_WINDOW_CELLS_H

#include "stacking.h"
#include "status.h"
#include <textwin/window.h>

namespace textwin::detail {

// The stacked paths of the calls below.
Cell stacked_get(const Window *w, int16_t x, int16_t y);
void stacked_put(const Window *w, int16_t x, int16_t y, Cell cell);
Cell stacked_swap(const Window *w, int16_t x, int16_t y, Cell cell);
void stacked_place_cursor(const Window *w, int16_t x, int16_t y);

// Whether every window's cells are the page's and the page is a simulated
// display the video services reach inline: then no provider sees the calls
// one by one, and output may write a string's cells a run at a time and
// place the hardware cursor once, leaving the display as the calls one by
// one would.
bool window_cells_in_runs();

// The cell of w at screen position (x, y), within its frame rectangle.
inline Cell window_get(const Window *w, int16_t x, int16_t y) {
    return any_stacked() ? stacked_get(w, x, y) : scr_get_cell(x, y);
}

inline void window_put(const Window *w, int16_t x, int16_t y, Cell cell) {
    if (any_stacked()) {
        stacked_put(w, x, y, cell);
    } else {
        scr_put_cell(x, y, cell);
    }
}

// Writes cell there and returns the cell it replaced.
inline Cell window_swap(const Window *w, int16_t x, int16_t y, Cell cell) {
    return any_stacked() ? stacked_swap(w, x, y, cell) : scr_swap_cell(x, y, cell);
}
// count copies of cell from (x, y) rightwards within one row of w.
void window_fill(const Window *w, int16_t x, int16_t y, int16_t count, Cell cell);

// Places the hardware cursor on (x, y) for w: always for an unstacked
// window; for a stacked one only while it is shown and no window above it
// covers the position, on the window's page.
inline void window_place_cursor(const Window *w, int16_t x, int16_t y) {
    if (any_stacked()) {
        stacked_place_cursor(w, x, y);
    } else {
        int10_set_cursor_pos(x, y, scr_page);
    }
}

// Places the hardware cursor on the window cursor, as win_goto(w, 0, 0),
// and returns the status.
inline WinStatus window_follow_cursor(const Window *w) {
    window_place_cursor(w, static_cast<int16_t>(w->left + w->col),
                        static_cast<int16_t>(w->top + w->row));
    return window_status(w);
}

// Scrolls rect, a rectangle of w's interior, up or down by lines as the
// video services' scrolls do (0 lines, or as many as the rectangle has or
// more, blanks it), blanks in attr. An unstacked window's scroll is the
// service on the shown page; a stacked window's moves its own cells, on its
// page and in the save-unders.
void window_scroll(const Window *w, const ScrollRect *rect, int16_t lines, uint16_t attr, bool up);

} // namespace textwin::detail

#endif

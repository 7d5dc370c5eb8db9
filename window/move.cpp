// Moving the window opened last, with its frame and contents, keeping its
// save-under true at the new place.
#include "window/open_windows.h"
#include <textwin/window.h>

using textwin::detail::frame_columns;
using textwin::detail::frame_rows;

namespace {

// Calls visit(x, y, i) for each cell of the frame rectangle at (left, top),
// row by row, i counting from 0 in the order of the save buffer.
template <typename Visit>
void for_each_frame_cell(const Window *w, int left, int top, Visit visit) {
    int i = 0;
    for (int y = 0; y < frame_rows(w); ++y) {
        for (int x = 0; x < frame_columns(w); ++x, ++i) {
            visit(static_cast<int16_t>(left + x), static_cast<int16_t>(top + y), i);
        }
    }
}

} // namespace

extern "C" {

int16_t win_move(Window *w, int16_t left, int16_t top) {
    if (w == nullptr || w != textwin::detail::window_opened_last()) {
        return WIN_MOVE_NOT_LAST;
    }
    const size_t cells = static_cast<size_t>(frame_columns(w)) * frame_rows(w);
    auto *shown =
        static_cast<Cell *>(textwin::detail::allocate_zeroed(cells > 0 ? cells : 1, sizeof(Cell)));
    if (shown == nullptr) {
        return WIN_MOVE_NO_MEMORY;
    }
    // As a close here and an open there that draws what the window showed:
    // the window is on top, so putting its save-under back gives the screen
    // without it, and what that screen holds at the new place is the new
    // save-under.
    for_each_frame_cell(w, w->left, w->top,
                        [&](int16_t x, int16_t y, int i) { shown[i] = scr_get_cell(x, y); });
    for_each_frame_cell(w, w->left, w->top,
                        [&](int16_t x, int16_t y, int i) { scr_put_cell(x, y, w->save[i]); });
    w->left = left;
    w->top = top;
    for_each_frame_cell(w, left, top,
                        [&](int16_t x, int16_t y, int i) { w->save[i] = scr_get_cell(x, y); });
    for_each_frame_cell(w, left, top,
                        [&](int16_t x, int16_t y, int i) { scr_put_cell(x, y, shown[i]); });
    textwin::detail::release_block(shown);
    win_goto(w, 0, 0);
    return 0;
}

} // extern "C"

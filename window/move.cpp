// Moving the newest open window, with its frame and contents, keeping its
// save-under true at the new place.
#include "allocator.h"
#include "frame.h"
#include "opening_order.h"
#include "stacked.h"
#include <textwin/window.h>

using textwin::detail::frame_columns;
using textwin::detail::frame_rows;
using textwin::detail::read_frame_cells;
using textwin::detail::write_frame_cells;

extern "C" {

int16_t win_move(Window *w, int16_t left, int16_t top) {
    textwin::detail::Stacked s{};
    if (textwin::detail::find_stacked(w, s)) {
        textwin::detail::move_stacked(s, left, top);
        win_goto(w, 0, 0);
        return 0;
    }
    if (w == nullptr || w != textwin::detail::newest_open_window()) {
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
    read_frame_cells(w, w->left, w->top, shown);
    write_frame_cells(w, w->left, w->top, w->save);
    w->left = left;
    w->top = top;
    read_frame_cells(w, left, top, w->save);
    write_frame_cells(w, left, top, shown);
    textwin::detail::release_block(shown);
    win_goto(w, 0, 0);
    return 0;
}

} // extern "C"

// Opening a window over the screen with save-under, closing it with the
// restore, and clearing its interior.
#include "allocator.h"
#include "frame.h"
#include "open_windows.h"
#include "opening_order.h"
#include "stacked.h"
#include "window_cells.h"
#include <textwin/window.h>

using textwin::detail::allocate_zeroed;
using textwin::detail::frame_columns;
using textwin::detail::frame_rows;
using textwin::detail::release_block;

extern "C" {

Window *win_open(const BorderSet *border, int16_t left, int16_t top, int16_t width, int16_t height,
                 uint16_t attr) {
    // A frame of more cells than video memory can have is refused before
    // anything is asked of the allocator, as if memory were short.
    Window geometry{};
    geometry.width = width;
    geometry.height = height;
    const size_t cells = static_cast<size_t>(frame_columns(&geometry)) * frame_rows(&geometry);
    if (border == nullptr || cells > WIN_MAX_FRAME_CELLS || !textwin::detail::make_room_to_open()) {
        return nullptr;
    }
    auto *w = static_cast<Window *>(allocate_zeroed(1, sizeof(Window)));
    if (w == nullptr) {
        return nullptr;
    }
    w->width = width;
    w->height = height;
    w->save = static_cast<Cell *>(allocate_zeroed(cells > 0 ? cells : 1, sizeof(Cell)));
    if (w->save == nullptr) {
        release_block(w);
        return nullptr;
    }
    w->hoffset = 0;
    w->left = left;
    w->top = top;
    w->col = 1;
    w->row = 1;
    w->attr = attr;

    const uint16_t cursor = int10_get_cursor_pos(scr_page);
    w->saved_col = cursor & 0xFF;
    w->saved_row = cursor >> 8;

    if (textwin::detail::stacking_enabled()) {
        if (!textwin::detail::open_stacked(w, border)) {
            release_block(w->save);
            release_block(w);
            return nullptr;
        }
    } else {
        textwin::detail::read_frame_cells(w, left, top, w->save);
        // A frame rectangle without cells saved nothing, so it draws
        // nothing that the close could not put back.
        if (frame_columns(w) > 0 && frame_rows(w) > 0) {
            textwin::detail::draw_frame(w, border);
        }
        win_clear(w);
    }
    textwin::detail::note_opened(w);
    return w;
}

void win_close(Window *w) {
    if (w == nullptr) {
        return;
    }
    textwin::detail::check_window_open(w);
    textwin::detail::Stacked s{};
    if (textwin::detail::find_stacked(w, s)) {
        textwin::detail::close_stacked(s);
        textwin::detail::note_closed(w);
        release_block(w->save);
        release_block(w);
        return;
    }
    textwin::detail::write_frame_cells(w, w->left, w->top, w->save);
    int10_set_cursor_pos(static_cast<int16_t>(w->saved_col), static_cast<int16_t>(w->saved_row),
                         scr_page);
    textwin::detail::note_closed(w);
    release_block(w->save);
    release_block(w);
}

void win_clear(Window *w) {
    if (w == nullptr) {
        return;
    }
    // An interior without cells has nothing to blank; an inverted
    // rectangle is not passed to the service.
    if (w->width < 1 || w->height < 1) {
        w->col = 1;
        w->row = 1;
        return;
    }
    const ScrollRect interior = {
        static_cast<int16_t>(w->left + 1),
        static_cast<int16_t>(w->top + 1),
        static_cast<int16_t>(w->left + w->width),
        static_cast<int16_t>(w->top + w->height),
    };
    textwin::detail::window_scroll(w, &interior, 0, w->attr, true);
    w->col = 1;
    w->row = 1;
}

} // extern "C"

// Opening a window over the screen with save-under, closing it with the
// restore, and clearing its interior.
#include <cstdlib>

#include "video/screen_cells.h"
#include "window/open_windows.h"
#include <textwin/window.h>

using textwin::detail::screen_get_cell;
using textwin::detail::screen_put_cell;
using textwin::detail::screen_put_cells;

namespace {

WinAllocFn allocate = std::calloc;
WinFreeFn release = std::free;

// The one window that may move: the library keeps no list of windows, only
// the one opened last, forgotten when it closes.
const Window *opened_last = nullptr;

void draw_frame(const Window *w, const BorderSet *border) {
    const int16_t right = static_cast<int16_t>(w->left + w->width + 1);
    const int16_t bottom = static_cast<int16_t>(w->top + w->height + 1);
    // A width below 0 would reach the service as a count near 65535.
    const bool edges = w->width > 0;
    screen_put_cell(w->left, w->top, border->top_left);
    if (edges) {
        screen_put_cells(static_cast<int16_t>(w->left + 1), w->top, w->width, border->horizontal);
    }
    screen_put_cell(right, w->top, border->top_right);
    // Rows counted in int: a bottom edge past 32767 wraps in 16 bits.
    for (int y = w->top + 1; y < w->top + w->height + 1; ++y) {
        screen_put_cell(w->left, static_cast<int16_t>(y), border->vertical);
        screen_put_cell(right, static_cast<int16_t>(y), border->vertical);
    }
    screen_put_cell(w->left, bottom, border->bottom_left);
    if (edges) {
        screen_put_cells(static_cast<int16_t>(w->left + 1), bottom, w->width, border->horizontal);
    }
    screen_put_cell(right, bottom, border->bottom_right);
}

} // namespace

namespace textwin::detail {

void *allocate_zeroed(size_t count, size_t size) {
    return allocate(count, size);
}

void release_block(void *block) {
    release(block);
}

const Window *window_opened_last() {
    return opened_last;
}

int frame_columns(const Window *w) {
    return w->width + 2 > 0 ? w->width + 2 : 0;
}

int frame_rows(const Window *w) {
    return w->height + 2 > 0 ? w->height + 2 : 0;
}

} // namespace textwin::detail

using textwin::detail::frame_columns;
using textwin::detail::frame_rows;

extern "C" {

void win_set_allocator(WinAllocFn alloc, WinFreeFn free_block) {
    allocate = alloc != nullptr ? alloc : std::calloc;
    release = free_block != nullptr ? free_block : std::free;
}

Window *win_open(const BorderSet *border, int16_t left, int16_t top, int16_t width, int16_t height,
                 uint16_t attr) {
    auto *w = static_cast<Window *>(allocate(1, sizeof(Window)));
    if (w == nullptr) {
        return nullptr;
    }
    w->width = width;
    w->height = height;
    const size_t cells = static_cast<size_t>(frame_columns(w)) * frame_rows(w);
    w->save = static_cast<Cell *>(allocate(cells > 0 ? cells : 1, sizeof(Cell)));
    if (w->save == nullptr) {
        release(w);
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

    Cell *saved = w->save;
    for (int y = 0; y < frame_rows(w); ++y) {
        for (int x = 0; x < frame_columns(w); ++x) {
            *saved++ =
                screen_get_cell(static_cast<int16_t>(left + x), static_cast<int16_t>(top + y));
        }
    }
    // A frame rectangle without cells saved nothing, so it draws nothing
    // that the close could not put back.
    if (frame_columns(w) > 0 && frame_rows(w) > 0) {
        draw_frame(w, border);
    }
    win_clear(w);
    opened_last = w;
    return w;
}

void win_close(Window *w) {
    const Cell *saved = w->save;
    for (int y = 0; y < frame_rows(w); ++y) {
        for (int x = 0; x < frame_columns(w); ++x) {
            screen_put_cell(static_cast<int16_t>(w->left + x), static_cast<int16_t>(w->top + y),
                            *saved++);
        }
    }
    int10_set_cursor_pos(static_cast<int16_t>(w->saved_col), static_cast<int16_t>(w->saved_row),
                         scr_page);
    if (w == opened_last) {
        opened_last = nullptr;
    }
    release(w->save);
    release(w);
}

void win_clear(Window *w) {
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
    int10_scroll_up(&interior, 0, w->attr);
    w->col = 1;
    w->row = 1;
}

} // extern "C"

// A window's cells: the page's for an unstacked window, the page's or a
// save-under's for a stacked one.
#include "window_cells.h"

#include "cells.h"
#include "stacking.h"
#include <textwin/simulated_display.h>

namespace textwin::detail {

bool window_cells_in_runs() {
    const VideoProvider provider = int10_get_provider(nullptr);
    return !any_stacked() && (provider == nullptr || provider == SimulatedDisplay::provide);
}

Cell stacked_get(const Window *w, int16_t x, int16_t y) {
    Stacked s{};
    if (!find_stacked(w, s)) {
        return scr_get_cell(x, y);
    }
    const Window *holder = cell_holder(s, x, y);
    if (holder != nullptr) {
        return save_slot(holder, x, y);
    }
    const PageScope page(s.stack->page);
    return scr_get_cell(x, y);
}

void stacked_put(const Window *w, int16_t x, int16_t y, Cell cell) {
    Stacked s{};
    if (!find_stacked(w, s)) {
        scr_put_cell(x, y, cell);
        return;
    }
    const Window *holder = cell_holder(s, x, y);
    if (holder != nullptr) {
        save_slot(holder, x, y) = cell;
        return;
    }
    const PageScope page(s.stack->page);
    scr_put_cell(x, y, cell);
}

Cell stacked_swap(const Window *w, int16_t x, int16_t y, Cell cell) {
    Stacked s{};
    if (!find_stacked(w, s)) {
        return scr_swap_cell(x, y, cell);
    }
    const Window *holder = cell_holder(s, x, y);
    if (holder != nullptr) {
        Cell &slot = save_slot(holder, x, y);
        const Cell replaced = slot;
        slot = cell;
        return replaced;
    }
    const PageScope page(s.stack->page);
    return scr_swap_cell(x, y, cell);
}

void window_fill(const Window *w, int16_t x, int16_t y, int16_t count, Cell cell) {
    Stacked s{};
    if (!find_stacked(w, s)) {
        scr_put_cells(x, y, count, cell);
        return;
    }
    for (int i = 0; i < count; ++i) {
        window_put(w, static_cast<int16_t>(x + i), y, cell);
    }
}

void stacked_place_cursor(const Window *w, int16_t x, int16_t y) {
    Stacked s{};
    if (!find_stacked(w, s)) {
        int10_set_cursor_pos(x, y, scr_page);
        return;
    }
    if (s.entry().hidden) {
        return;
    }
    if (on_screen(s.stack, x, y)) {
        const Window *owner = owner_at(s.stack, x, y);
        for (size_t i = s.index + 1; owner != nullptr && i < s.stack->count; ++i) {
            if (s.stack->entries[i].w == owner) {
                return; // a window above covers the position
            }
        }
    }
    int10_set_cursor_pos(x, y, s.stack->page);
}

void window_scroll(const Window *w, const ScrollRect *rect, int16_t lines, uint16_t attr, bool up) {
    Stacked s{};
    if (!find_stacked(w, s)) {
        (up ? int10_scroll_up : int10_scroll_down)(rect, lines, attr);
        return;
    }
    const int height = rect->bottom - rect->top + 1;
    const int shift = lines > 0 && lines < height ? lines : height;
    const Cell blank = tw_frame_cell(0x20, attr);
    for (int i = 0; i < height; ++i) {
        // Up: rows top .. bottom take the row shift below; down: from the
        // bottom, the row shift above.
        const int y = up ? rect->top + i : rect->bottom - i;
        const int from = up ? y + shift : y - shift;
        const bool inside = up ? from <= rect->bottom : from >= rect->top;
        for (int x = rect->left; x <= rect->right; ++x) {
            const Cell cell =
                inside ? window_get(w, static_cast<int16_t>(x), static_cast<int16_t>(from)) : blank;
            window_put(w, static_cast<int16_t>(x), static_cast<int16_t>(y), cell);
        }
    }
}

} // namespace textwin::detail

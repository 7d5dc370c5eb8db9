// A window's cells: the page's for an unstacked window, the page's or a
// save-under's for a stacked one.
#include "window_cells.h"

#include "cells.h"
#include "frame.h"
#include "stacking.h"
#include <textwin/simulated_display.h>

namespace textwin::detail {

bool window_cells_in_runs() {
    const VideoProvider provider = int10_get_provider(nullptr);
    return !any_stacked() && (provider == nullptr || provider == SimulatedDisplay::provide);
}

namespace {

// The position in a frame that a 16-bit screen position names. The
// callers add window positions to the frame's corner in 16 bits, which
// wraps past 32767, while a frame reaches up to 32768 cells past its corner:
// the offset from the corner, taken modulo 2^16, gives the position in int.
// A position outside the frame stays as it is.
int in_frame(int16_t at, int16_t corner, int extent) {
    const int offset = static_cast<uint16_t>(at - corner);
    return offset < extent ? corner + offset : at;
}

struct Position {
    int x;
    int y;
};

Position frame_position(const Window *w, int16_t x, int16_t y) {
    return {in_frame(x, w->left, frame_columns(w)), in_frame(y, w->top, frame_rows(w))};
}

// The cell of the stacked window at s at screen position p, and the cell
// written there, wherever it lives.
Cell get_at(const Stacked &s, Position p) {
    const Window *holder = cell_holder(s, p.x, p.y);
    if (holder != nullptr) {
        return save_slot(holder, p.x, p.y);
    }
    const PageScope page(s.stack->page);
    return scr_get_cell(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y));
}

Cell swap_at(const Stacked &s, Position p, Cell cell) {
    const Window *holder = cell_holder(s, p.x, p.y);
    if (holder != nullptr) {
        Cell &slot = save_slot(holder, p.x, p.y);
        const Cell replaced = slot;
        slot = cell;
        return replaced;
    }
    const PageScope page(s.stack->page);
    return scr_swap_cell(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y), cell);
}

void put_at(const Stacked &s, Position p, Cell cell) {
    const Window *holder = cell_holder(s, p.x, p.y);
    if (holder != nullptr) {
        save_slot(holder, p.x, p.y) = cell;
        return;
    }
    const PageScope page(s.stack->page);
    scr_put_cell(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y), cell);
}

} // namespace

Cell stacked_get(const Window *w, int16_t x, int16_t y) {
    Stacked s{};
    if (!find_stacked(w, s)) {
        return scr_get_cell(x, y);
    }
    return get_at(s, frame_position(w, x, y));
}

void stacked_put(const Window *w, int16_t x, int16_t y, Cell cell) {
    Stacked s{};
    if (!find_stacked(w, s)) {
        scr_put_cell(x, y, cell);
        return;
    }
    put_at(s, frame_position(w, x, y), cell);
}

Cell stacked_swap(const Window *w, int16_t x, int16_t y, Cell cell) {
    Stacked s{};
    if (!find_stacked(w, s)) {
        return scr_swap_cell(x, y, cell);
    }
    return swap_at(s, frame_position(w, x, y), cell);
}

void window_fill(const Window *w, int16_t x, int16_t y, int16_t count, Cell cell) {
    Stacked s{};
    if (!find_stacked(w, s)) {
        scr_put_cells(x, y, count, cell);
        return;
    }
    const Position from = frame_position(w, x, y);
    for (int i = 0; i < count; ++i) {
        put_at(s, {from.x + i, from.y}, cell);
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
    const Position p = frame_position(w, x, y);
    if (on_screen(s.stack, p.x, p.y)) {
        const Window *owner = owner_at(s.stack, p.x, p.y);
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
    const Position first = frame_position(w, rect->left, rect->top);
    const Position last = frame_position(w, rect->right, rect->bottom);
    const int height = last.y - first.y + 1;
    const int shift = lines > 0 && lines < height ? lines : height;
    const Cell blank = tw_frame_cell(0x20, attr);
    for (int i = 0; i < height; ++i) {
        // Up: rows top .. bottom take the row shift below; down: from the
        // bottom, the row shift above.
        const int y = up ? first.y + i : last.y - i;
        const int from = up ? y + shift : y - shift;
        const bool inside = up ? from <= last.y : from >= first.y;
        for (int x = first.x; x <= last.x; ++x) {
            put_at(s, {x, y}, inside ? get_at(s, {x, from}) : blank);
        }
    }
}

} // namespace textwin::detail

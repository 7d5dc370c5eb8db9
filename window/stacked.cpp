// A stacked window's life: opened on top of its page, moved at any depth,
// closed at any depth.
#include "stacked.h"

#include "cells.h"
#include "frame.h"

namespace textwin::detail {

namespace {

// What w's frame rectangle holds at (x, y) of it: the border, or a blank
// of the interior.
Cell opening_cell(const Window *w, const BorderSet *border, int x, int y) {
    const bool left = x == 0;
    const bool right = x == frame_columns(w) - 1;
    const bool edge_row = y == 0 || y == frame_rows(w) - 1;
    if (edge_row) {
        if (left) {
            return y == 0 ? border->top_left : border->bottom_left;
        }
        if (right) {
            return y == 0 ? border->top_right : border->bottom_right;
        }
        return border->horizontal;
    }
    return left || right ? border->vertical : window_blank(w);
}

bool on_top(const Stacked &s) {
    for (size_t i = s.index + 1; i < s.stack->count; ++i) {
        if (!s.stack->entries[i].hidden) {
            return false;
        }
    }
    return !s.entry().hidden;
}

} // namespace

bool open_stacked(Window *w, const BorderSet *border) {
    PageStack *stack = stack_for_open(scr_page);
    if (stack == nullptr) {
        return false;
    }
    // The window's own cells go into its save-under, as for a hidden
    // window, and showing it on top swaps them with the screen.
    Cell *cell = w->save;
    for (int y = 0; y < frame_rows(w); ++y) {
        for (int x = 0; x < frame_columns(w); ++x) {
            *cell++ = opening_cell(w, border, x, y);
        }
    }
    push_window(stack, w);
    const Stacked s{stack, stack->count - 1};
    s.entry().hidden = true;
    put_on(s);
    // As an unstacked open leaves it: on the frame's bottom-right corner.
    const int right = w->left + frame_columns(w) - 1;
    const int bottom = w->top + frame_rows(w) - 1;
    if (frame_columns(w) > 0 && frame_rows(w) > 0 && on_screen(stack, right, bottom)) {
        int10_set_cursor_pos(static_cast<int16_t>(right), static_cast<int16_t>(bottom),
                             stack->page);
    }
    return true;
}

void close_stacked(const Stacked &s) {
    const Window *w = s.entry().w;
    const bool top = on_top(s);
    if (!s.entry().hidden) {
        take_off(s);
    }
    const int16_t page = s.stack->page;
    const uint16_t first_cursor = s.stack->first_cursor;
    if (remove_entry(s.stack, s.index)) {
        // The last window of the page: the cursor as before the first.
        int10_set_cursor_pos(static_cast<int16_t>(first_cursor & 0xFF),
                             static_cast<int16_t>(first_cursor >> 8), page);
    } else if (top) {
        int10_set_cursor_pos(static_cast<int16_t>(w->saved_col), static_cast<int16_t>(w->saved_row),
                             page);
    }
}

void move_stacked(const Stacked &s, int16_t left, int16_t top) {
    const bool shown = !s.entry().hidden;
    if (shown) {
        take_off(s);
    }
    Window *w = s.entry().w;
    w->left = left;
    w->top = top;
    if (shown) {
        put_on(s);
    }
}

} // namespace textwin::detail

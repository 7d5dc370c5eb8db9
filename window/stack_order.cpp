// The order of stacked windows: raise, lower, hide, show, and the window
// under a screen position.
#include "stacking.h"

using textwin::detail::find_stacked;
using textwin::detail::Stacked;

namespace {

// Takes the window at s off the screen if it shows, gives it place to in
// the order, and shows it there if it showed, or when show says so.
void reorder(Stacked s, size_t to, bool show) {
    const bool shown = !s.entry().hidden;
    if (shown) {
        textwin::detail::take_off(s);
    }
    textwin::detail::move_entry(s.stack, s.index, to);
    s.index = to;
    if (shown || show) {
        textwin::detail::put_on(s);
    }
}

} // namespace

extern "C" {

int16_t win_raise(Window *w) {
    Stacked s{};
    if (!find_stacked(w, s)) {
        return WIN_NOT_STACKED;
    }
    reorder(s, s.stack->count - 1, false);
    return 0;
}

int16_t win_lower(Window *w) {
    Stacked s{};
    if (!find_stacked(w, s)) {
        return WIN_NOT_STACKED;
    }
    reorder(s, 0, false);
    return 0;
}

int16_t win_hide(Window *w) {
    Stacked s{};
    if (!find_stacked(w, s)) {
        return WIN_NOT_STACKED;
    }
    if (!s.entry().hidden) {
        textwin::detail::take_off(s);
    }
    return 0;
}

int16_t win_show(Window *w) {
    Stacked s{};
    if (!find_stacked(w, s)) {
        return WIN_NOT_STACKED;
    }
    if (s.entry().hidden) {
        reorder(s, s.stack->count - 1, true);
    }
    return 0;
}

Window *win_window_at(int16_t col, int16_t row) {
    const textwin::detail::PageStack *stack = textwin::detail::page_stack(scr_page);
    if (stack == nullptr || !textwin::detail::on_screen(stack, col, row)) {
        return nullptr;
    }
    return textwin::detail::owner_at(stack, col, row);
}

} // extern "C"

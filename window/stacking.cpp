// The page stacks of stacked windows: finding a window, the owner maps, and
// the swaps that take a window off the screen and put it back on at any
// depth.
#include "stacking.h"

#include <cstring>
#include <utility>

#include "allocator.h"
#include "frame.h"
#include <textwin/video_modes.h>

namespace textwin::detail {

namespace {

bool enabled = false;
// One stack per page, by the low byte of the page number, as the video
// services take it; the stacks there are, in no order, for the searches.
PageStack *stacks[256];
PageStack *live[256];
size_t live_count = 0;

bool covers(const Window *w, int x, int y) {
    return x >= w->left && x < w->left + frame_columns(w) && y >= w->top &&
           y < w->top + frame_rows(w);
}

bool overlap(const Window *a, const Window *b) {
    return a->left < b->left + frame_columns(b) && b->left < a->left + frame_columns(a) &&
           a->top < b->top + frame_rows(b) && b->top < a->top + frame_rows(a);
}

// The shown windows whose frames overlap that of the window at index, in
// the stack's order, found once for a swap: the new owner or holder of each
// of the window's cells is looked for among them alone, not among all the
// windows of the page. The first below of them lie below the window.
struct Nearby {
    const StackEntry *entries;
    size_t count;
    size_t below;
};

Nearby find_nearby(const PageStack *stack, size_t index) {
    const Window *w = stack->entries[index].w;
    Nearby found{stack->nearby, 0, 0};
    for (size_t i = 0; i < stack->count; ++i) {
        const StackEntry &e = stack->entries[i];
        if (i == index) {
            found.below = found.count;
        } else if (!e.hidden && overlap(e.w, w)) {
            stack->nearby[found.count++] = e;
        }
    }
    return found;
}

// The lowest window of nearby above that covers (x, y), or NULL.
Window *lowest_above(const Nearby &nearby, int x, int y) {
    for (size_t i = nearby.below; i < nearby.count; ++i) {
        if (covers(nearby.entries[i].w, x, y)) {
            return nearby.entries[i].w;
        }
    }
    return nullptr;
}

// The topmost window of nearby below that covers (x, y), or NULL.
Window *topmost_below(const Nearby &nearby, int x, int y) {
    for (size_t i = nearby.below; i-- > 0;) {
        if (covers(nearby.entries[i].w, x, y)) {
            return nearby.entries[i].w;
        }
    }
    return nullptr;
}

// The lowest shown window above index that covers (x, y), or NULL.
Window *lowest_shown_above(const PageStack *stack, size_t index, int x, int y) {
    for (size_t i = index + 1; i < stack->count; ++i) {
        const StackEntry &e = stack->entries[i];
        if (!e.hidden && covers(e.w, x, y)) {
            return e.w;
        }
    }
    return nullptr;
}

// Calls visit(x, y) for each cell of w's frame on the screen, row by row.
template <typename Visit>
void for_each_screen_cell(const PageStack *stack, const Window *w, Visit visit) {
    for (int y = w->top; y < w->top + frame_rows(w); ++y) {
        if (y < 0 || y >= stack->rows) {
            continue;
        }
        const int first = w->left > 0 ? w->left : 0;
        const int last = w->left + frame_columns(w) < stack->columns ? w->left + frame_columns(w)
                                                                     : stack->columns;
        for (int x = first; x < last; ++x) {
            visit(x, y);
        }
    }
}

// The hardware cursor of page, put back at the end of the scope: the swaps
// move it over every cell they touch.
class KeptCursor {
  public:
    explicit KeptCursor(int16_t page) : page_(page), cursor_(int10_get_cursor_pos(page)) {}
    ~KeptCursor() {
        int10_set_cursor_pos(static_cast<int16_t>(cursor_ & 0xFF),
                             static_cast<int16_t>(cursor_ >> 8), page_);
    }
    KeptCursor(const KeptCursor &) = delete;
    KeptCursor &operator=(const KeptCursor &) = delete;

  private:
    int16_t page_;
    uint16_t cursor_;
};

PageStack *new_stack(int16_t page) {
    const int mode = video_mode_number(int10_get_mode());
    const VideoMode *geometry = video_mode(mode);
    // The columns get mode reports: the display's own, which a program may
    // have fitted to its terminal.
    const int reported_columns = int10_get_columns();
    const int columns = reported_columns > 0  ? reported_columns
                        : geometry != nullptr ? geometry->columns
                                              : 80;
    // The rows the VGA reports when a font of its own gives the screen 28,
    // 43 or 50; never fewer than the mode's, for a display that does not
    // report them.
    FontInfo font{};
    int10_get_font_info(0, &font);
    const int mode_rows = geometry != nullptr ? geometry->rows : 25;
    const int rows = font.last_row + 1 > mode_rows ? font.last_row + 1 : mode_rows;
    auto *stack = static_cast<PageStack *>(allocate_zeroed(1, sizeof(PageStack)));
    if (stack == nullptr) {
        return nullptr;
    }
    stack->owner = static_cast<Window **>(allocate_zeroed(
        static_cast<size_t>(columns) * static_cast<size_t>(rows), sizeof(Window *)));
    if (stack->owner == nullptr) {
        release_block(stack);
        return nullptr;
    }
    stack->columns = columns;
    stack->rows = rows;
    stack->mode = static_cast<int16_t>(mode);
    stack->page = page;
    stack->first_cursor = int10_get_cursor_pos(page);
    return stack;
}

void forget_stack(PageStack *stack) {
    stacked_count -= stack->count;
    stacks[stack->page & 0xFF] = nullptr;
    for (size_t i = 0; i < live_count; ++i) {
        if (live[i] == stack) {
            live[i] = live[--live_count];
            break;
        }
    }
    release_block(stack->entries);
    release_block(stack->owner);
    release_block(stack);
}

// Ends stacking on a page whose mode has changed since its first window
// opened: its windows become unstacked ones. A shown window's save-under
// already holds what lay under it; a hidden one's takes what the page now
// shows at its frame, so that closing it changes nothing.
void end_stacking(PageStack *stack) {
    const PageScope page(stack->page);
    const KeptCursor cursor(stack->page);
    for (size_t i = 0; i < stack->count; ++i) {
        const StackEntry &e = stack->entries[i];
        if (e.hidden) {
            read_frame_cells(e.w, e.w->left, e.w->top, e.w->save);
        }
    }
    forget_stack(stack);
}

// Ends stacking on every page whose mode has changed.
void end_stale_stacks() {
    if (live_count == 0) {
        return;
    }
    const int mode = video_mode_number(int10_get_mode());
    for (size_t i = live_count; i-- > 0;) {
        if (live[i]->mode != mode) {
            end_stacking(live[i]);
        }
    }
}

} // namespace

size_t stacked_count = 0;

bool stacking_enabled() {
    return enabled;
}

bool find_stacked(const Window *w, Stacked &found) {
    if (stacked_count == 0 || w == nullptr) {
        return false;
    }
    end_stale_stacks();
    for (size_t k = 0; k < live_count; ++k) {
        PageStack *stack = live[k];
        for (size_t i = 0; i < stack->count; ++i) {
            if (stack->entries[i].w == w) {
                found = {stack, i};
                return true;
            }
        }
    }
    return false;
}

PageStack *page_stack(int16_t page) {
    end_stale_stacks();
    return stacks[page & 0xFF];
}

PageStack *stack_for_open(int16_t page) {
    end_stale_stacks();
    PageStack *&slot = stacks[page & 0xFF];
    PageStack *stack = slot;
    const bool created = stack == nullptr;
    if (created) {
        stack = new_stack(static_cast<int16_t>(page & 0xFF));
        if (stack == nullptr) {
            return nullptr;
        }
    }
    if (stack->count == stack->capacity) {
        const size_t capacity = stack->capacity == 0 ? 8 : stack->capacity * 2;
        // One block: the entries, then as many of room for the swaps.
        auto *entries =
            static_cast<StackEntry *>(allocate_zeroed(2 * capacity, sizeof(StackEntry)));
        if (entries == nullptr) {
            if (created) {
                release_block(stack->owner);
                release_block(stack);
            }
            return nullptr;
        }
        if (stack->count > 0) {
            std::memcpy(entries, stack->entries, stack->count * sizeof(StackEntry));
        }
        release_block(stack->entries);
        stack->entries = entries;
        stack->nearby = entries + capacity;
        stack->capacity = capacity;
    }
    if (created) {
        slot = stack;
        live[live_count++] = stack;
    }
    return stack;
}

void push_window(PageStack *stack, Window *w) {
    stack->entries[stack->count++] = {w, false};
    ++stacked_count;
}

bool remove_entry(PageStack *stack, size_t index) {
    std::memmove(stack->entries + index, stack->entries + index + 1,
                 (stack->count - index - 1) * sizeof(StackEntry));
    --stack->count;
    --stacked_count;
    if (stack->count > 0) {
        return false;
    }
    forget_stack(stack);
    return true;
}

void move_entry(PageStack *stack, size_t from, size_t to) {
    const StackEntry moved = stack->entries[from];
    if (from < to) {
        std::memmove(stack->entries + from, stack->entries + from + 1,
                     (to - from) * sizeof(StackEntry));
    } else if (to < from) {
        std::memmove(stack->entries + to + 1, stack->entries + to,
                     (from - to) * sizeof(StackEntry));
    }
    stack->entries[to] = moved;
}

bool on_screen(const PageStack *stack, int x, int y) {
    return x >= 0 && x < stack->columns && y >= 0 && y < stack->rows;
}

Window *&owner_at(const PageStack *stack, int x, int y) {
    return stack->owner[static_cast<size_t>(y) * static_cast<size_t>(stack->columns) +
                        static_cast<size_t>(x)];
}

Cell &save_slot(const Window *holder, int x, int y) {
    return holder
        ->save[static_cast<size_t>(y - holder->top) * static_cast<size_t>(frame_columns(holder)) +
               static_cast<size_t>(x - holder->left)];
}

Window *cell_holder(const Stacked &s, int x, int y) {
    const StackEntry &e = s.entry();
    if (!covers(e.w, x, y)) {
        return nullptr; // no cell of the window: the page's own
    }
    if (e.hidden || !on_screen(s.stack, x, y)) {
        return e.w;
    }
    if (owner_at(s.stack, x, y) == e.w) {
        return nullptr;
    }
    return lowest_shown_above(s.stack, s.index, x, y);
}

void take_off(const Stacked &s) {
    Window *w = s.entry().w;
    const PageScope page(s.stack->page);
    const KeptCursor cursor(s.stack->page);
    const Nearby nearby = find_nearby(s.stack, s.index);
    for_each_screen_cell(s.stack, w, [&](int x, int y) {
        Cell &mine = save_slot(w, x, y);
        Window *&owner = owner_at(s.stack, x, y);
        if (owner == w) {
            mine = scr_swap_cell(static_cast<int16_t>(x), static_cast<int16_t>(y), mine);
            owner = topmost_below(nearby, x, y);
        } else {
            std::swap(mine, save_slot(lowest_above(nearby, x, y), x, y));
        }
    });
    s.entry().hidden = true;
}

void put_on(const Stacked &s) {
    Window *w = s.entry().w;
    const PageScope page(s.stack->page);
    const KeptCursor cursor(s.stack->page);
    const Nearby nearby = find_nearby(s.stack, s.index);
    for_each_screen_cell(s.stack, w, [&](int x, int y) {
        Cell &mine = save_slot(w, x, y);
        Window *above = lowest_above(nearby, x, y);
        if (above == nullptr) {
            mine = scr_swap_cell(static_cast<int16_t>(x), static_cast<int16_t>(y), mine);
            owner_at(s.stack, x, y) = w;
        } else {
            std::swap(mine, save_slot(above, x, y));
        }
    });
    s.entry().hidden = false;
}

} // namespace textwin::detail

extern "C" {

void win_set_stacking(int on) {
    textwin::detail::enabled = on != 0;
}

} // extern "C"

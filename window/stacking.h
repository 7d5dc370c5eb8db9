// The stacks of windows opened while stacking is on: per page the windows in
// their order, bottom to top, each shown or hidden, and an owner map that
// names, for each cell of the page's screen, the topmost shown window whose
// frame covers it.
//
// Where a stacked window's cell lives: on the page when the window owns the
// cell; in its own save-under when it is hidden or the cell lies off the
// screen; otherwise in the save-under of the lowest shown window above it
// that covers the cell. A shown window's save-under holds, for each cell on
// the screen, what would show there without it.
#ifndef TEXTWIN_WINDOW_STACKING_H
#define TEXTWIN_WINDOW_STACKING_H

#include <cstddef>

#include <textwin/window.h>

namespace textwin::detail {

struct StackEntry {
    Window *w;
    bool hidden;
};

struct PageStack {
    StackEntry *entries; // bottom to top
    size_t count;
    size_t capacity;
    // Room for capacity entries more, in the same block as entries: the
    // shown windows that overlap the one a swap takes off or puts on.
    StackEntry *nearby;
    Window **owner; // columns x rows, row by row; NULL: the screen shows
    int columns;
    int rows;
    int16_t page;
    int16_t mode;          // the mode number at the first opening
    uint16_t first_cursor; // the page's cursor before its first window opened
};

// A stacked window found: its page's stack and its place in it.
struct Stacked {
    PageStack *stack;
    size_t index;

    StackEntry &entry() const { return stack->entries[index]; }
};

// Whether win_set_stacking has it on: the windows opened now are stacked.
bool stacking_enabled();

// The number of stacked windows open. While there are none, every window
// call takes the path of unstacked windows at once.
extern size_t stacked_count;

inline bool any_stacked() {
    return stacked_count != 0;
}

// Finds w in the stacks; false for a window that is not stacked (opened with
// stacking off, closed, or NULL). Like page_stack and stack_for_open, it
// first ends stacking on every page whose mode has changed since its first
// window opened: those windows act as unstacked ones from then on.
bool find_stacked(const Window *w, Stacked &found);

// The stack of page, NULL when no stacked window is open there.
PageStack *page_stack(int16_t page);

// The stack of page for a new window, created when the page has none; NULL
// when memory is short. Grows its entries so that one more fits.
PageStack *stack_for_open(int16_t page);

// Appends w on top of stack, shown; the room is there after stack_for_open.
void push_window(PageStack *stack, Window *w);

// Takes the entry at index out of the stack, which goes when it is empty.
// Returns true when the stack went.
bool remove_entry(PageStack *stack, size_t index);

// Moves the entry at from to to, the entries between shifting by one.
void move_entry(PageStack *stack, size_t from, size_t to);

// The window whose save-under holds w's cell (x, y) of its frame, or NULL
// when the page shows it. (x, y) lies in w's frame rectangle.
Window *cell_holder(const Stacked &s, int x, int y);

// The slot of save-under of holder for screen cell (x, y) of its frame.
Cell &save_slot(const Window *holder, int x, int y);

// Whether (x, y) is on the page's screen, where the owner map reaches.
bool on_screen(const PageStack *stack, int x, int y);

// The owner of an on-screen cell.
Window *&owner_at(const PageStack *stack, int x, int y);

// Takes the shown window at s off the screen, its cells into its
// save-under; shows it again at the place s names. Neither changes the
// order, and both leave the page's hardware cursor where it was.
void take_off(const Stacked &s);
void put_on(const Stacked &s);

// Selects the stack's page for the window layer's screen calls while in
// scope, and puts scr_page back after.
class PageScope {
  public:
    explicit PageScope(int16_t page) : kept_(scr_page) { scr_page = page; }
    ~PageScope() { scr_page = kept_; }
    PageScope(const PageScope &) = delete;
    PageScope &operator=(const PageScope &) = delete;

  private:
    int16_t kept_;
};

} // namespace textwin::detail

#endif

// What the window operations share besides the record: the allocator and
// the window opened last.
#ifndef TEXTWIN_WINDOW_OPEN_WINDOWS_H
#define TEXTWIN_WINDOW_OPEN_WINDOWS_H

#include <cstddef>

#include <textwin/window.h>

namespace textwin::detail {

// The allocator set by win_set_allocator (calloc and free by default).
void *allocate_zeroed(size_t count, size_t size);
void release_block(void *block);

// The window the latest successful win_open returned, while it is open;
// NULL once it has closed.
const Window *window_opened_last();

// The frame rectangle's size; a geometry below 1 x 1 gives no cells at all,
// so the save-under can never run past its buffer.
int frame_columns(const Window *w);
int frame_rows(const Window *w);

} // namespace textwin::detail

#endif

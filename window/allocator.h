// The allocator win_set_allocator sets, for every block the window layer
// holds.
#ifndef TEXTWIN_WINDOW_ALLOCATOR_H
#define TEXTWIN_WINDOW_ALLOCATOR_H

#include <cstddef>

namespace textwin::detail {

// Zero-filled as calloc; calloc and free until a program sets its own.
void *allocate_zeroed(size_t count, size_t size);
void release_block(void *block);

} // namespace textwin::detail

#endif

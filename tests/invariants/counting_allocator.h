// The allocator the random sessions install: it counts the blocks held and
// fails the allocation that fail_countdown reaches, so that a session can
// open short of memory and check that every block the library took comes
// back.
#ifndef TEXTWIN_TESTS_COUNTING_ALLOCATOR_H
#define TEXTWIN_TESTS_COUNTING_ALLOCATOR_H

#include <cstddef>
#include <cstdlib>

namespace counting_allocator {

inline int live_blocks = 0;
// Counts down with each allocation; the one that brings it to 0 fails. 0:
// none fails.
inline int fail_countdown = 0;

inline void *allocate(size_t count, size_t size) {
    if (fail_countdown > 0 && --fail_countdown == 0) {
        return nullptr;
    }
    void *block = std::calloc(count, size);
    if (block != nullptr) {
        ++live_blocks;
    }
    return block;
}

inline void release(void *block) {
    if (block != nullptr) {
        --live_blocks;
    }
    std::free(block);
}

} // namespace counting_allocator

#endif

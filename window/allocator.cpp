// The allocator of the window records, their save-unders and working copies.
#include "allocator.h"

#include <cstdlib>

#include <textwin/window.h>

namespace {

WinAllocFn allocate = std::calloc;
WinFreeFn release = std::free;

} // namespace

namespace textwin::detail {

void *allocate_zeroed(size_t count, size_t size) {
    return allocate(count, size);
}

void release_block(void *block) {
    release(block);
}

} // namespace textwin::detail

extern "C" {

void win_set_allocator(WinAllocFn alloc, WinFreeFn free_block) {
    allocate = alloc != nullptr ? alloc : std::calloc;
    release = free_block != nullptr ? free_block : std::free;
}

} // extern "C"

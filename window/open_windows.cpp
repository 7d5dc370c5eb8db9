// The debug build's check of win_close, on the windows in the order of
// opening.
#include "open_windows.h"

#ifndef NDEBUG

#include <cstdio>
#include <cstdlib>

#include "opening_order.h"

namespace textwin::detail {

void check_window_open(const Window *w) {
    if (!is_open(w)) {
        std::fprintf(stderr,
                     "textwin: win_close(%p): not an open window (closed twice, or never "
                     "opened)\n",
                     static_cast<const void *>(w));
        std::abort();
    }
}

} // namespace textwin::detail

#endif

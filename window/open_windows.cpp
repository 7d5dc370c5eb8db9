// The open windows of a debug build, for the check of win_close.
#include "open_windows.h"

#ifndef NDEBUG

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Few windows are open at once: a search of a short list is enough.
std::vector<const Window *> &open_windows() {
    static std::vector<const Window *> windows;
    return windows;
}

} // namespace

namespace textwin::detail {

void note_window_open(const Window *w) {
    open_windows().push_back(w);
}

void note_window_closing(const Window *w) {
    auto &windows = open_windows();
    const auto found = std::find(windows.begin(), windows.end(), w);
    if (found == windows.end()) {
        std::fprintf(stderr,
                     "textwin: win_close(%p): not an open window (closed twice, or never "
                     "opened)\n",
                     static_cast<const void *>(w));
        std::abort();
    }
    windows.erase(found);
}

} // namespace textwin::detail

#endif

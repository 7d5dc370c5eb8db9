// The open windows in the order of opening, newest last. Windows mostly
// close newest first, so the search for a closing window starts there.
#include "opening_order.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

std::vector<const Window *> &opening_order() {
    static std::vector<const Window *> windows;
    return windows;
}

} // namespace

namespace textwin::detail {

bool make_room_to_open() {
    auto &windows = opening_order();
    if (windows.size() < windows.capacity()) {
        return true;
    }
    try {
        // Doubling, as push_back would grow it.
        windows.reserve(windows.capacity() > 0 ? 2 * windows.capacity() : 8);
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

void note_opened(const Window *w) {
    opening_order().push_back(w);
}

void note_closed(const Window *w) {
    auto &windows = opening_order();
    const auto found = std::find(windows.rbegin(), windows.rend(), w);
    if (found != windows.rend()) {
        windows.erase(std::next(found).base());
    }
}

bool is_open(const Window *w) {
    const auto &windows = opening_order();
    return std::find(windows.rbegin(), windows.rend(), w) != windows.rend();
}

const Window *newest_open_window() {
    const auto &windows = opening_order();
    return windows.empty() ? nullptr : windows.back();
}

} // namespace textwin::detail

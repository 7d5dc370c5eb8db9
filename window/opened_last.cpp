// The window opened last, the only one win_move takes in the order of
// opening.
#include "opened_last.h"

namespace {

const Window *opened_last = nullptr;

} // namespace

namespace textwin::detail {

const Window *window_opened_last() {
    return opened_last;
}

void note_opened(const Window *w) {
    opened_last = w;
}

void note_closed(const Window *w) {
    if (w == opened_last) {
        opened_last = nullptr;
    }
}

} // namespace textwin::detail

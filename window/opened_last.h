// The one window that may move in the order of opening: the library keeps no
// list of windows, only the one opened last, forgotten when it closes.
#ifndef TEXTWIN_WINDOW_OPENED_LAST_H
#define TEXTWIN_WINDOW_OPENED_LAST_H

#include <textwin/window.h>

namespace textwin::detail {

// The window the latest successful win_open returned, while it is open;
// NULL once it has closed.
const Window *window_opened_last();

void note_opened(const Window *w);

// Forgets w if it is the window opened last.
void note_closed(const Window *w);

} // namespace textwin::detail

#endif

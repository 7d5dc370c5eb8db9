// The debug build's list of open windows, by which win_close catches a
// window closed twice (or never opened) before it frees anything. A build
// with NDEBUG keeps no list and checks nothing.
#ifndef TEXTWIN_WINDOW_OPEN_WINDOWS_H
#define TEXTWIN_WINDOW_OPEN_WINDOWS_H

#include <textwin/window.h>

namespace textwin::detail {

#ifdef NDEBUG
inline void note_window_open(const Window *) {}
inline void note_window_closing(const Window *) {}
#else
void note_window_open(const Window *w);
// Forgets w; aborts with a message on standard error when w is not open.
void note_window_closing(const Window *w);
#endif

} // namespace textwin::detail

#endif

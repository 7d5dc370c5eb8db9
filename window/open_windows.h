// The debug build's check of win_close: a window closed twice (or never
// opened) is caught before anything is freed. A build with NDEBUG checks
// nothing.
#ifndef TEXTWIN_WINDOW_OPEN_WINDOWS_H
#define TEXTWIN_WINDOW_OPEN_WINDOWS_H

#include <textwin/window.h>

namespace textwin::detail {

#ifdef NDEBUG
inline void check_window_open(const Window *) {}
#else
// Aborts with a message on standard error when w is not open.
void check_window_open(const Window *w);
#endif

} // namespace textwin::detail

#endif

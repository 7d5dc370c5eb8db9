// Where the window cursor lies, the one test of inside and outside that
// win_status gives and everything that draws asks; inline for the output
// loops.
#ifndef TEXTWIN_WINDOW_STATUS_H
#define TEXTWIN_WINDOW_STATUS_H

#include <textwin/window.h>

namespace textwin::detail {

inline WinStatus window_status(const Window *w) {
    WinStatus status = 0;
    if (w->col < 1) {
        status = WS_OUT | WS_LEFT;
    } else if (w->col > w->width) {
        status = WS_OUT | WS_RIGHT;
    }
    if (w->row < 1) {
        status |= WS_OUT | WS_ABOVE;
    } else if (w->row > w->height) {
        status |= WS_OUT | WS_BELOW;
    }
    return status;
}

} // namespace textwin::detail

#endif

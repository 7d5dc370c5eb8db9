// Cells a window writes: a character in the window's attribute.
#ifndef TEXTWIN_WINDOW_CELLS_H
#define TEXTWIN_WINDOW_CELLS_H

#include <textwin/attributes.h>
#include <textwin/window.h>

namespace textwin::detail {

// The low byte of ch in the low byte of w->attr.
inline Cell window_cell(const Window *w, int ch) {
    return tw_frame_cell(static_cast<uint8_t>(ch), w->attr);
}

inline Cell window_blank(const Window *w) {
    return window_cell(w, 0x20);
}

} // namespace textwin::detail

#endif

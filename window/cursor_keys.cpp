// Cursor movement by keyboard scan code, with wrap-around at the edges.
#include <textwin/keys.h>
#include <textwin/window.h>

namespace {

// Each coordinate wraps on its own; a cursor that stood outside comes back
// inside on both.
void wrap(Window *w) {
    if (w->col < 1) {
        w->col = w->width;
    } else if (w->col > w->width) {
        w->col = 1;
    }
    if (w->row < 1) {
        w->row = w->height;
    } else if (w->row > w->height) {
        w->row = 1;
    }
}

} // namespace

extern "C" {

int16_t win_cursor_key(Window *w, uint16_t scan) {
    if (w == nullptr) {
        return -1;
    }
    switch (scan) {
    case TW_SCAN_HOME:
        return static_cast<int16_t>(win_goto(w, 1, 1));
    case TW_SCAN_END:
        return static_cast<int16_t>(win_goto(w, 1, w->height));
    case TW_SCAN_UP:
        --w->row;
        break;
    case TW_SCAN_DOWN:
        ++w->row;
        break;
    case TW_SCAN_LEFT:
        --w->col;
        break;
    case TW_SCAN_RIGHT:
        ++w->col;
        break;
    default: // PgUp, keypad minus, 5 and plus, and everything outside Home .. Down
        return -1;
    }
    wrap(w);
    return static_cast<int16_t>(win_goto(w, w->col, w->row));
}

} // extern "C"

// Cursor movement by keyboard scan code, with wrap-around at the edges.
#include <textwin/window.h>

namespace {

constexpr uint16_t kHome = 0x47;
constexpr uint16_t kUp = 0x48;
constexpr uint16_t kLeft = 0x4B;
constexpr uint16_t kRight = 0x4D;
constexpr uint16_t kEnd = 0x4F;
constexpr uint16_t kDown = 0x50;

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
    switch (scan) {
    case kHome:
        return static_cast<int16_t>(win_goto(w, 1, 1));
    case kEnd:
        return static_cast<int16_t>(win_goto(w, 1, w->height));
    case kUp:
        --w->row;
        break;
    case kDown:
        ++w->row;
        break;
    case kLeft:
        --w->col;
        break;
    case kRight:
        ++w->col;
        break;
    default: // PgUp, keypad minus, 5 and plus, and everything outside Home .. Down
        return -1;
    }
    wrap(w);
    return static_cast<int16_t>(win_goto(w, w->col, w->row));
}

} // extern "C"

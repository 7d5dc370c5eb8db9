// Character and string output at the window cursor, clipped at the
// interior: never wrapped, never scrolled.
#include "video/screen_cells.h"
#include "window/cells.h"
#include <textwin/window.h>

using textwin::detail::screen_put_cell;

using textwin::detail::window_cell;

namespace {

constexpr int kFormFeed = 0x0C;
constexpr int kTab = 0x09;
constexpr int kDelete = 0x7F;
constexpr int kBackspace = 0x08;
constexpr int kLineFeed = 0x0A;
constexpr int kCarriageReturn = 0x0D;

} // namespace

extern "C" {

WinStatus win_put_glyph(Window *w, int16_t ch) {
    const WinStatus status = win_status(w);
    if (status != 0) {
        ++w->col;
        return status;
    }
    const int16_t col = w->col++;
    screen_put_cell(static_cast<int16_t>(w->left + col), static_cast<int16_t>(w->top + w->row),
                    window_cell(w, ch));
    return 0;
}

WinStatus win_putc(Window *w, int16_t ch) {
    switch (ch & 0xFF) {
    case kFormFeed:
        win_clear(w);
        break;
    case kTab:
        // Tab stops are the window columns that are multiples of 8.
        do {
            win_put_glyph(w, ' ');
        } while ((w->col & 7) != 0);
        break;
    case kDelete:
        if (w->col < 1) {
            ++w->col;
            return win_status(w);
        }
        win_putc(w, kBackspace);
        win_put_glyph(w, ' ');
        win_putc(w, kBackspace);
        break;
    case kBackspace:
        --w->col;
        break;
    case kLineFeed:
        ++w->row;
        break;
    case kCarriageReturn:
        w->col = static_cast<int16_t>(1 - w->hoffset);
        break;
    default:
        win_put_glyph(w, ch);
        break;
    }
    return win_goto(w, 0, 0);
}

WinStatus win_puts(Window *w, const char *s) {
    for (; *s != '\0'; ++s) {
        win_putc(w, static_cast<unsigned char>(*s));
    }
    return win_status(w);
}

WinStatus win_put_text(Window *w, const char *s) {
    for (; *s != '\0'; ++s) {
        win_put_glyph(w, static_cast<unsigned char>(*s));
    }
    return win_goto(w, 0, 0);
}

} // extern "C"

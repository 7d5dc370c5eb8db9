#include "key_loop.h"

#include "common.h"
#include <textwin/control_codes.h>
#include <textwin/keys.h>
#include <textwin/screen.h>

using namespace textwin;

namespace {

// The key codes the loop acts on: the character codes of the keystrokes.
constexpr uint8_t kExtendedKey = 0x00;
constexpr uint8_t kCtrlT = TW_KEY_CTRL_T & 0xFF;
constexpr uint8_t kCtrlW = TW_KEY_CTRL_W & 0xFF;
constexpr uint8_t kCtrlY = TW_KEY_CTRL_Y & 0xFF;
constexpr uint8_t kEsc = TW_KEY_ESC & 0xFF;

void extended_key(Console &console, Window *w, uint8_t scan) {
    switch (scan) {
    case TW_SCAN_DEL:
        cursor_off();
        win_delete_char(w);
        cursor_show(w);
        break;
    case TW_SCAN_INS:
        insert_mode = static_cast<int16_t>(~insert_mode);
        cursor_show(w);
        break;
    default:
        if (win_cursor_key(w, scan) < 0) {
            console.put_char(TW_BEL);
        } else {
            cursor_show(w);
        }
        break;
    }
}

// Closes w, shows the other one of pages 0 and 1 where the mode allows it,
// and opens the listing there full-screen with the page number. Returns the
// new window, or null when it cannot be opened.
Window *switch_page(Window *w) {
    win_close(w);
    scr_select_page(scr_get_page() != 0 ? 0 : 1);

    Window *full = win_open(&demo_border, 0, 0, 78, 23, listing_attr());
    if (full == nullptr) {
        return nullptr;
    }
    show_mail(full);
    // Ten columns right and two rows down from where the listing ends.
    win_printf_at(10, 0, full, "\n\nPage %u", static_cast<unsigned>(scr_get_page()));
    win_cursor_key(full, TW_SCAN_HOME);
    cursor_show(full);
    return full;
}

void type_key(Window *w, uint8_t key) {
    cursor_off();
    if (insert_mode != 0) {
        win_insert_char(w, key);
    } else {
        win_putc(w, key);
    }
    cursor_show(w);
}

} // namespace

int demo_key_loop(Console &console, Window *w) {
    for (;;) {
        const uint8_t key = console.read_key();
        switch (key) {
        case kExtendedKey:
            extended_key(console, w, console.read_key());
            break;
        case kCtrlW:
            w = switch_page(w);
            if (w == nullptr) {
                console.print(kFirstWindowError);
                return 1;
            }
            break;
        case kEsc:
            win_close(w);
            return 0;
        case kCtrlT:
            cursor_off();
            win_erase_eol(w);
            cursor_show(w);
            break;
        case kCtrlY:
            cursor_off();
            win_delete_line(w);
            cursor_show(w);
            break;
        default:
            type_key(w, key);
            break;
        }
    }
}

// Start-up and the offset tour.
#include "demo.h"

#include "common.h"
#include "key_loop.h"
#include <textwin/keys.h>
#include <textwin/screen.h>

using namespace textwin;

namespace {

// Interior attribute of the message window for the current video mode.
uint16_t message_attr() {
    return colour_text_mode() ? 0x0E : 0x0A;
}

// Shows the reminder over the listing until a key, wipes it, and closes it
// at the next key. Returns false when its window cannot be opened.
bool show_reminder(Console &console) {
    Window *message = win_open(&demo_border, 15, 5, 30, 1, message_attr());
    if (message == nullptr) {
        return false;
    }
    win_put_text(message, " Read your mail more often!");
    console.read_key();
    win_cursor_key(message, TW_SCAN_HOME); // the cursor to (1, 1)
    // The cursor is on the only row, so the insert blanks it.
    win_insert_line(message);
    console.read_key();
    win_close(message);
    return true;
}

// Redraws the listing at each offset from -4 to 4, one key per step. The
// window keeps the last offset.
void offset_tour(Console &console, Window *listing) {
    for (int16_t offset = -4; offset <= 4; ++offset) {
        win_clear(listing);
        listing->hoffset = offset;
        show_mail(listing);
        console.read_key();
    }
}

} // namespace

int demo_run(Console &console) {
    insert_mode = 0;
    // Refused in the modes without pages; the demo then stays on the page shown.
    scr_select_page(0);

    Window *listing = win_open(&demo_border, 2, 2, 64, 18, listing_attr());
    if (listing == nullptr) {
        console.print(kFirstWindowError);
        return 1;
    }
    show_mail(listing);

    if (!show_reminder(console)) {
        // The listing stays on the screen: the program ends here.
        console.print("\n--- Error opening second window\n");
        return 1;
    }
    offset_tour(console, listing);
    return demo_key_loop(console, listing);
}

/*
 * Keeps the insert flag, frame and listing text the demo shares, and picks colours by video mode
 * and the cursor shape by window status and insert flag.
 */
#include "common.h"

#include <textwin/attributes.h>
#include <textwin/int10.h>

int16_t insert_mode = 0;

const BorderSet demo_border = tw_single_border(0x02);

const char *const mail_listing[12] = {
    "123456789-123456789-123456789-123456789-\r\n",
    "\nMail System\r\n",
    "-----------\r\n",
    "Messages Received:  3\r\n",
    "From          Date      Time\r\n",
    "----         ------     ----\r\n",
    "Tovo         1/24/83    0935\r\n",
    "Reb          1/23/83    1547\r\n",
    "Ulo          1/23/83    1117\r\n",
    "Enter characters and use the cursor keys.\r\n",
    "Also try ^T, ^Y and ^W.\r\n",
    "\r\n\n Have fun!\r\n",
};

bool colour_text_mode() {
    return int10_get_mode() < 4;
}

uint16_t listing_attr() {
    return colour_text_mode() ? 0x0E : 0x78;
}

void cursor_off() {
    int10_set_cursor_type(15, 14);
}

void cursor_show(Window *w) {
    if (win_status(w) != 0) {
        cursor_off();
    } else if (insert_mode != 0) {
        // Complementing 0 gives -1, so the flag is tested against 0, not for 1.
        int10_set_cursor_type(0, 11);
    } else {
        int10_set_cursor_type(10, 11);
    }
}

void show_mail(Window *w) {
    cursor_off();
    for (const char *line : mail_listing) {
        win_puts(w, line);
    }
    // Comes last because writing moves the window cursor, whose final place decides whether it is
    // shown.
    cursor_show(w);
}

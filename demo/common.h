// What the start-up and the key loop of the demo share: the frame of its
// windows, the insert mode, the cursor shapes and the mail listing.
#ifndef TEXTWIN_DEMO_COMMON_H
#define TEXTWIN_DEMO_COMMON_H

#include <cstdint>

#include <textwin/window.h>

// 0 for overwrite, any other value for insert; the Ins key complements it.
extern int16_t insert_mode;

// The frame of every window the demo opens: single lines in attribute 0x02.
extern const BorderSet demo_border;

// The mock mail listing, one string per win_puts call; the line ends are
// interpreted there.
extern const char *const mail_listing[12];

inline constexpr char kFirstWindowError[] = "\n--- Error opening first window\n";

// Whether the windows take their text-mode attributes: the mode
// int10_get_mode reports is below 4, the colour text modes 0 to 3, compared
// as the signed number it returns. So a mode byte with bit 7 set counts as
// one, and mode 7, a text mode (video_mode_is_text), does not.
bool colour_text_mode();

// Interior attribute of the listing window for the current video mode:
// 0x0E in a colour text mode, else 0x78.
uint16_t listing_attr();

// Hides the cursor (start line 15 below end line 14) while the demo draws.
void cursor_off();

// Hidden while the window cursor of w lies outside the interior, else the
// insert shape (lines 0-11) or the overwrite shape (lines 10-11) by
// insert_mode. Changes the shape only, never the position.
void cursor_show(Window *w);

// Writes the mail listing into w from its cursor on, with the cursor hidden
// meanwhile, then shows the cursor by cursor_show.
void show_mail(Window *w);

#endif

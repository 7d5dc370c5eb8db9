// The demo's editor on its listing window.
#ifndef TEXTWIN_DEMO_KEY_LOOP_H
#define TEXTWIN_DEMO_KEY_LOOP_H

#include <textwin/terminal.h>
#include <textwin/window.h>

// Reads keys from console and turns each into one operation on the listing
// window: typing (overwrite or insert), the cursor keys with the bell for
// any other extended key, Ins, Del, ^T, ^Y, ^W (the listing full-screen on
// the other display page) and Esc. Takes over listing and closes it on Esc.
// Returns the exit status: 0 after Esc, 1 after printing the error message
// when ^W cannot open the new window.
int demo_key_loop(textwin::Console &console, Window *listing);

#endif

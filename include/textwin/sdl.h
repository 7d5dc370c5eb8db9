// The window front end: a SimulatedDisplay shown in a window on SDL2, pixel
// for pixel as the VGA draws it (<textwin/pixels.h>), with the same Console
// as the terminal front end's.
#ifndef TEXTWIN_SDL_H
#define TEXTWIN_SDL_H

#include <functional>
#include <string>

#include <textwin/simulated_display.h>
#include <textwin/terminal.h>

// The declarations below are the shared library's exports.
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

namespace textwin {

struct SdlOptions {
    std::string title = "textwin";
    // The window's first size, in whole multiples of the picture (720 x 400
    // for 80 x 25).
    int scale = 1;
};

// Runs program with a Console on a window and returns its status.
//
// The window shows the shown page of display as the pixel renderer draws
// it, redrawn by difference whenever the program presents, reads, waits for
// or asks about a key; a resized window shows it scaled by the largest whole
// factor that fits, centred on black. Text with bit 7 blinks and the cursor
// blinks at the VGA's rates (70 frames a second: the cursor turns on or off
// every 8 frames, the text every 16), also while the program waits for a
// key.
//
// Keys are the PC's keystroke words (<textwin/keys.h>): the scan code of
// the key's position and the character the keyboard layout types, code
// page 437's characters only (others are dropped); Shift, Ctrl and Alt
// forms, F11 and F12, and the keypad with and without Num Lock as the PC's
// keyboard service gives them. Ctrl-C is the break key as at the terminal
// (Console::set_ctrl_c): it ends the process with status 130 inside that
// Console call, the window closed and the kept output written; closing the
// window does the same. put_char(7) makes no sound; other codes and print()
// are kept for standard output, written once the window is closed.
//
// The mouse and keyboard services (<textwin/int33.h>, <textwin/int16.h>)
// are the window's while program runs. The mouse, there from the program's
// first reset on (which says a mouse with 3 buttons is there), follows SDL's
// pointer at the cell under it in the picture, 8 virtual units a cell on
// the display's grid; the left, right and middle buttons are counted, every
// click the window gets (also the one that gives it the focus), and the
// wheel's notches are the driver's steps, up negative. The driver's
// software text pointer is drawn over the picture, as its masks make the
// cell under it, while its counter shows it (a hardware pointer as the
// default software one); video memory keeps the program's cells. The
// keyboard services read and store keystrokes in the Console's own queue,
// and their shift flags (02h, 12h) are SDL's modifier state: either Shift,
// Ctrl, Alt, Scroll, Num and Caps Lock, and for 12h which Ctrl and Alt keys
// are down (the keys held of the locks, SysReq and Insert are not known).
//
// Console::wait_input waits for a key, the mouse (after its reset) or a
// resized window; Console::terminal_size() is the whole cells of the
// picture's cell size the window holds at the scale it shows the picture
// at: 80 x 25 for a window of the picture's size, 83 x 28 for 80 x 25 in a
// window of 1500 x 900 (scale 2, cells of 18 x 32 pixels).
//
// Where SDL cannot open a window (no display): a one-line error on standard
// error and status 2, program not run.
int sdl_run(SimulatedDisplay &display, const std::function<int(Console &)> &program,
            const SdlOptions &options = {});

} // namespace textwin

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#endif

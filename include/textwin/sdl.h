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
// Where SDL cannot open a window (no display): a one-line error on standard
// error and status 2, program not run.
int sdl_run(SimulatedDisplay &display, const std::function<int(Console &)> &program,
            const SdlOptions &options = {});

} // namespace textwin

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#endif

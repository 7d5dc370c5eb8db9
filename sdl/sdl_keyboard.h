// The keyboard services during sdl_run, on the SdlConsole's own queue: a
// word read through either is gone from the other.
#ifndef TEXTWIN_SDL_SDL_KEYBOARD_H
#define TEXTWIN_SDL_SDL_KEYBOARD_H

#include <cstdint>

#include <textwin/int16.h>

namespace textwin::detail {

// The shift flags (12h's AX: 02h's in the low byte, the Ctrl and Alt keys
// held in the high byte) of SDL's modifier state.
uint16_t sdl_shift_flags(uint16_t mod);

// A KeyboardProvider whose context is the SdlConsole. 00h and 10h wait as
// the Console's keystroke reads do (drawing first); 01h and 11h look at
// what the window has sent; 02h and 12h give the shift keys held now;
// 05h stores into the queue, 15 words at most.
void provide_sdl_keyboard(KeyboardRegisters *regs, void *context);

} // namespace textwin::detail

#endif

// The shift keys as the keyboard services give them during sdl_run.
#ifndef TEXTWIN_SDL_SDL_SHIFT_FLAGS_H
#define TEXTWIN_SDL_SDL_SHIFT_FLAGS_H

#include <cstdint>

#include <textwin/int16.h>

namespace textwin::detail {

// The shift flags (12h's AX: 02h's in the low byte, the Ctrl and Alt keys
// held in the high byte) of SDL's modifier state.
uint16_t sdl_shift_flags(uint16_t mod);

} // namespace textwin::detail

#endif

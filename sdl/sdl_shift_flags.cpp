/*
 * Translates SDL's modifier bits into the keyboard services' flags by a table.
 */
#include "sdl_shift_flags.h"

#include <SDL.h>

#include <textwin/int16.h>

namespace textwin::detail {

uint16_t sdl_shift_flags(uint16_t mod) {
    struct Flag {
        uint16_t mod;
        uint16_t flags;
    };
    // The flags are combined with OR, so both Ctrl keys together set the common Ctrl flag and each
    // key's own held flag.
    static constexpr Flag kFlags[] = {
        {KMOD_RSHIFT, INT16_RIGHT_SHIFT},
        {KMOD_LSHIFT, INT16_LEFT_SHIFT},
        {KMOD_LCTRL, INT16_CTRL | INT16_LEFT_CTRL_HELD},
        {KMOD_RCTRL, INT16_CTRL | INT16_RIGHT_CTRL_HELD},
        {KMOD_LALT, INT16_ALT | INT16_LEFT_ALT_HELD},
        {KMOD_RALT, INT16_ALT | INT16_RIGHT_ALT_HELD},
        {KMOD_SCROLL, INT16_SCROLL_LOCK_ON},
        {KMOD_NUM, INT16_NUM_LOCK_ON},
        {KMOD_CAPS, INT16_CAPS_LOCK_ON},
    };
    uint16_t flags = 0;
    for (const Flag &flag : kFlags) {
        if ((mod & flag.mod) != 0) {
            flags |= flag.flags;
        }
    }
    return flags;
}

} // namespace textwin::detail

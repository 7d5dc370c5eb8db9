/*
 * Answers the BIOS keyboard services, INT 16h, from an SdlConsole's keystroke queue and SDL's
 * modifier state. A request arrives in registers with the service number in AH, and the reply goes
 * back in AX and, for the check services, the zero flag. The classic services pass each word
 * through classic_keystroke, which may reject it; rejected words are consumed, so even a look can
 * shorten the queue.
 */
#include "sdl_keyboard.h"

#include <optional>

#include <SDL.h>

#include "sdl_console.h"
#include <textwin/simulated_keyboard.h>

namespace textwin::detail {

namespace {

// 00h, 10h: the first keystroke the service hands over, waiting for it.
uint16_t read(SdlConsole &console, bool classic) {
    while (true) {
        const uint16_t word = console.read_keystroke();
        const std::optional<uint16_t> handed = classic ? classic_keystroke(word) : word;
        if (handed) {
            return *handed;
        }
    }
}

// 01h, 11h: the first keystroke the service hands over, left queued; a key
// the first keyboards lacked is dropped on the way, as the BIOS does.
std::optional<uint16_t> look(SdlConsole &console, bool classic) {
    uint16_t word = 0;
    // key_ready polls the window when nothing is queued, so the loop ends once no key is left to
    // look at.
    while (console.key_ready() && console.peek_keystroke(word)) {
        const std::optional<uint16_t> handed = classic ? classic_keystroke(word) : word;
        if (handed) {
            return handed;
        }
        // A key is known to wait here, so this removes the rejected word without blocking.
        console.read_keystroke();
    }
    return std::nullopt;
}

} // namespace

uint16_t sdl_shift_flags(uint16_t mod) {
    struct Flag {
        uint16_t mod;
        uint16_t flags;
    };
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
        // Either Ctrl key sets the common flag besides its own, so holding both gives INT16_CTRL
        // and both held flags; Alt works alike.
        if ((mod & flag.mod) != 0) {
            flags |= flag.flags;
        }
    }
    return flags;
}

void provide_sdl_keyboard(KeyboardRegisters *regs, void *context) {
    // The context must be the SdlConsole's own pointer; one to its KeystrokeQueue base would not
    // convert back correctly.
    auto &console = *static_cast<SdlConsole *>(context);
    const uint8_t service = static_cast<uint8_t>(regs->ax >> 8);
    switch (service) {
    case INT16_READ_KEY:
    case INT16_READ_EXTENDED_KEY:
        regs->ax = read(console, service == INT16_READ_KEY);
        return;
    case INT16_CHECK_KEY:
    case INT16_CHECK_EXTENDED_KEY:
        if (const std::optional<uint16_t> word = look(console, service == INT16_CHECK_KEY)) {
            regs->ax = *word;
            regs->flags &= static_cast<uint16_t>(~INT16_ZERO_FLAG);
        } else {
            regs->flags |= INT16_ZERO_FLAG;
        }
        return;
    case INT16_SHIFT_FLAGS:
        // Only AL is replaced; AH still holds the service number.
        regs->ax = static_cast<uint16_t>((regs->ax & 0xFF00) |
                                         (sdl_shift_flags(SDL_GetModState()) & 0xFF));
        return;
    case INT16_EXTENDED_SHIFT_FLAGS:
        regs->ax = sdl_shift_flags(SDL_GetModState());
        return;
    case INT16_STORE_KEY:
        regs->ax = static_cast<uint16_t>((regs->ax & 0xFF00) |
                                         (console.store_keystroke(regs->cx) ? 0 : 1));
        return;
    default:
        return;
    }
}

} // namespace textwin::detail

#include "console_keyboard.h"

#include <optional>

#include "terminal_console.h"
#include <textwin/simulated_keyboard.h>

namespace textwin::detail {

namespace {

// 00h, 10h: the first keystroke the service hands over, waiting for it.
uint16_t read(TerminalConsole &console, bool classic) {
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
std::optional<uint16_t> look(TerminalConsole &console, bool classic) {
    uint16_t word = 0;
    while (console.key_ready() && console.peek_keystroke(word)) {
        const std::optional<uint16_t> handed = classic ? classic_keystroke(word) : word;
        if (handed) {
            return handed;
        }
        console.read_keystroke();
    }
    return std::nullopt;
}

} // namespace

void provide_console_keyboard(KeyboardRegisters *regs, void *context) {
    auto &console = *static_cast<TerminalConsole *>(context);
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
        regs->ax = static_cast<uint16_t>((regs->ax & 0xFF00) | (console.shift_flags() & 0xFF));
        return;
    case INT16_EXTENDED_SHIFT_FLAGS:
        regs->ax = console.shift_flags();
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

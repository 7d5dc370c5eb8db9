/*
 * Plays the keyboard BIOS from a ring buffer in memory. Keystrokes enter through type(), called
 * directly or by the store service, and leave through first(), which serves both reading and
 * looking. install() registers the object's own address as context, so it must stay in place while
 * installed.
 */
#include <textwin/simulated_keyboard.h>

namespace textwin {

SimulatedKeyboard::~SimulatedKeyboard() {
    void *context = nullptr;
    // Every SimulatedKeyboard registers the same function, so the context must match as well;
    // otherwise destroying one keyboard would unhook another.
    if (int16_get_provider(&context) == provide && context == this) {
        int16_set_provider(nullptr, nullptr);
    }
}

void SimulatedKeyboard::install() {
    int16_set_provider(provide, this);
}

void SimulatedKeyboard::provide(KeyboardRegisters *regs, void *context) {
    static_cast<SimulatedKeyboard *>(context)->service(*regs);
}

bool SimulatedKeyboard::type(uint16_t keystroke) {
    if (count_ == kBufferWords) {
        return false;
    }
    // The slot behind the last queued word, wrapping to index 0 at the array's end. The test above
    // keeps it from overwriting the word at head_.
    buffer_[(head_ + count_) % kBufferWords] = keystroke;
    ++count_;
    return true;
}

// take removes the word that is returned. A word refused by classic_keystroke goes even when take
// is false, so a classic look can shorten the buffer.
std::optional<uint16_t> SimulatedKeyboard::first(bool classic, bool take) {
    while (count_ > 0) {
        const uint16_t word = buffer_[head_];
        const std::optional<uint16_t> handed = classic ? classic_keystroke(word) : word;
        // A key the first keyboards lacked is dropped by their services,
        // whether they read or only look.
        if (take || !handed) {
            head_ = (head_ + 1) % kBufferWords;
            --count_;
        }
        if (handed) {
            return handed;
        }
    }
    return std::nullopt;
}

void SimulatedKeyboard::service(KeyboardRegisters &regs) {
    const uint8_t service = static_cast<uint8_t>(regs.ax >> 8);
    switch (service) {
    case INT16_READ_KEY:
    case INT16_READ_EXTENDED_KEY:
        // An empty buffer reads as 0 instead of waiting.
        regs.ax = first(service == INT16_READ_KEY, true).value_or(0);
        return;
    case INT16_CHECK_KEY:
    case INT16_CHECK_EXTENDED_KEY: {
        const std::optional<uint16_t> word = first(service == INT16_CHECK_KEY, false);
        if (word) {
            regs.ax = *word;
            regs.flags &= static_cast<uint16_t>(~INT16_ZERO_FLAG);
        } else {
            regs.flags |= INT16_ZERO_FLAG;
        }
        return;
    }
    case INT16_SHIFT_FLAGS:
        regs.ax = static_cast<uint16_t>((regs.ax & 0xFF00) | (shift_flags_ & 0xFF));
        return;
    case INT16_EXTENDED_SHIFT_FLAGS:
        regs.ax = shift_flags_;
        return;
    case INT16_STORE_KEY:
        regs.ax = static_cast<uint16_t>((regs.ax & 0xFF00) | (type(regs.cx) ? 0 : 1));
        return;
    default:
        return;
    }
}

SimulatedKeyboard &default_simulated_keyboard() {
    // Built on the first call and shared by all callers.
    static SimulatedKeyboard keyboard;
    return keyboard;
}

} // namespace textwin

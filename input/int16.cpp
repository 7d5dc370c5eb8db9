/*
 * Turns plain function calls into register-style keyboard services. Each service function passes
 * its number to call(), which hands a register set to the installed provider, or to the default
 * simulated keyboard, and reads the answer from AX or the zero flag. Provider and context are
 * file-wide state, so a change takes effect from the next call.
 */
#include <textwin/int16.h>
#include <textwin/simulated_keyboard.h>

namespace {

KeyboardProvider installed_provider = nullptr;
void *installed_context = nullptr;

// Loads the service number into AH and has the provider perform it: the
// default simulated keyboard while none is installed.
KeyboardRegisters call(uint8_t service, KeyboardRegisters regs = {}) {
    // Only AL of the caller's AX survives: AX 0x1234 with service 0x01 becomes 0x0134.
    regs.ax = static_cast<uint16_t>((regs.ax & 0x00FF) | service << 8);
    if (installed_provider == nullptr) {
        textwin::default_simulated_keyboard().service(regs);
    } else {
        installed_provider(&regs, installed_context);
    }
    return regs;
}

int check(uint8_t service, uint16_t *keystroke) {
    const KeyboardRegisters regs = call(service);
    // A set zero flag means no keystroke to report, and *keystroke stays unwritten.
    if ((regs.flags & INT16_ZERO_FLAG) != 0) {
        return 0;
    }
    if (keystroke != nullptr) {
        *keystroke = regs.ax;
    }
    return 1;
}

} // namespace

extern "C" {

void int16_set_provider(KeyboardProvider provider, void *context) {
    installed_provider = provider;
    // Clearing the provider drops its context too, so int16_get_provider never reports a context
    // alone.
    installed_context = provider != nullptr ? context : nullptr;
}

KeyboardProvider int16_get_provider(void **context) {
    if (context != nullptr) {
        *context = installed_context;
    }
    return installed_provider;
}

uint16_t int16_read_key(void) {
    return call(INT16_READ_KEY).ax;
}

int int16_check_key(uint16_t *keystroke) {
    return check(INT16_CHECK_KEY, keystroke);
}

uint8_t int16_shift_flags(void) {
    return static_cast<uint8_t>(call(INT16_SHIFT_FLAGS).ax & 0xFF);
}

uint8_t int16_store_key(uint16_t keystroke) {
    KeyboardRegisters regs{};
    // The keystroke travels in CX because call() overwrites AH.
    regs.cx = keystroke;
    return static_cast<uint8_t>(call(INT16_STORE_KEY, regs).ax & 0xFF);
}

uint16_t int16_read_extended_key(void) {
    return call(INT16_READ_EXTENDED_KEY).ax;
}

int int16_check_extended_key(uint16_t *keystroke) {
    return check(INT16_CHECK_EXTENDED_KEY, keystroke);
}

uint16_t int16_extended_shift_flags(void) {
    return call(INT16_EXTENDED_SHIFT_FLAGS).ax;
}

} // extern "C"

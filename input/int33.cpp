/*
 * Offers the int 33h mouse functions as plain C calls. Each wrapper packs its arguments into a
 * MouseRegisters, sends it through call() to the one installed provider and unpacks what comes
 * back. Provider, context and pending_wheel are shared by all callers and have no lock. Wheel
 * steps reach int33_read_wheel by two paths: directly from its own 03h call, or through
 * pending_wheel when int33_get_position met them first.
 */
#include <textwin/int33.h>

namespace {

MouseProvider installed_provider = nullptr;
void *installed_context = nullptr;

// Wheel steps that a get-position call brought back in BH, for the next
// int33_read_wheel: the driver clears its count at every 03h.
int pending_wheel = 0;

// Loads the function number into AX and has the provider perform it. With
// no provider there is no mouse: every register reads 0.
MouseRegisters call(uint16_t function, MouseRegisters regs) {
    // Set before the provider test, but the test returns a fresh struct, so nothing of the request
    // leaks into the answer.
    regs.ax = function;
    if (installed_provider == nullptr) {
        return MouseRegisters{};
    }
    installed_provider(&regs, installed_context);
    return regs;
}

// The high byte of BX is signed: 0xFF00 gives -1, 0x0200 gives 2.
int wheel_steps(const MouseRegisters &regs) {
    return static_cast<int8_t>(regs.bx >> 8);
}

// Null outputs are skipped, so a caller may ask for one axis only. The casts restore the sign:
// 0xFFFF reads as -1.
void unpack_position(const MouseRegisters &regs, int16_t *x, int16_t *y) {
    if (x != nullptr) {
        *x = static_cast<int16_t>(regs.cx);
    }
    if (y != nullptr) {
        *y = static_cast<int16_t>(regs.dx);
    }
}

uint16_t button_info(uint16_t function, uint16_t button, uint16_t *count, int16_t *x, int16_t *y) {
    const MouseRegisters regs = call(function, {0, button, 0, 0});
    if (count != nullptr) {
        *count = regs.bx;
    }
    unpack_position(regs, x, y);
    return regs.ax;
}

uint16_t word(int16_t value) {
    return static_cast<uint16_t>(value);
}

} // namespace

extern "C" {

void int33_set_provider(MouseProvider provider, void *context) {
    installed_provider = provider;
    // Without a provider no context is kept, so int33_get_provider never reports a stale pointer.
    installed_context = provider != nullptr ? context : nullptr;
    pending_wheel = 0;
}

MouseProvider int33_get_provider(void **context) {
    if (context != nullptr) {
        *context = installed_context;
    }
    return installed_provider;
}

uint16_t int33_reset(uint16_t *buttons) {
    const MouseRegisters regs = call(INT33_RESET, {});
    // Steps turned before the reset must not show up in a later int33_read_wheel.
    pending_wheel = 0;
    if (buttons != nullptr) {
        *buttons = regs.bx;
    }
    return regs.ax;
}

void int33_show_pointer(void) {
    call(INT33_SHOW_POINTER, {});
}

void int33_hide_pointer(void) {
    call(INT33_HIDE_POINTER, {});
}

uint16_t int33_get_position(int16_t *x, int16_t *y) {
    const MouseRegisters regs = call(INT33_GET_POSITION, {});
    // Adds rather than assigns: two calls bringing 2 and -1 leave 1 to read.
    pending_wheel += wheel_steps(regs);
    unpack_position(regs, x, y);
    // Drops the wheel byte, leaving the button bits.
    return regs.bx & 0xFF;
}

void int33_set_position(int16_t x, int16_t y) {
    call(INT33_SET_POSITION, {0, 0, word(x), word(y)});
}

uint16_t int33_press_info(uint16_t button, uint16_t *count, int16_t *x, int16_t *y) {
    return button_info(INT33_PRESS_INFO, button, count, x, y);
}

uint16_t int33_release_info(uint16_t button, uint16_t *count, int16_t *x, int16_t *y) {
    return button_info(INT33_RELEASE_INFO, button, count, x, y);
}

void int33_set_x_range(int16_t min, int16_t max) {
    call(INT33_SET_X_RANGE, {0, 0, word(min), word(max)});
}

void int33_set_y_range(int16_t min, int16_t max) {
    call(INT33_SET_Y_RANGE, {0, 0, word(min), word(max)});
}

void int33_set_text_pointer(uint16_t type, uint16_t screen_mask_or_start,
                            uint16_t cursor_mask_or_end) {
    call(INT33_SET_TEXT_POINTER, {0, type, screen_mask_or_start, cursor_mask_or_end});
}

void int33_read_motion(int16_t *dx, int16_t *dy) {
    unpack_position(call(INT33_READ_MOTION, {}), dx, dy);
}

int16_t int33_read_wheel(void) {
    // Polls the driver itself, so no int33_get_position is needed first; the position and buttons
    // of this call are thrown away.
    const int steps = pending_wheel + wheel_steps(call(INT33_GET_POSITION, {}));
    pending_wheel = 0;
    return static_cast<int16_t>(steps);
}

} // extern "C"

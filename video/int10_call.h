// The path from a video service operation to its provider, shared by the
// operations and the screen layer: inline, so that a cell access of the
// screen layer (a cursor placement and a read or write) reaches the
// simulated display without a function call, while a provider of any other
// kind sees exactly the same calls as through the int10_ operations.
#ifndef TEXTWIN_VIDEO_INT10_CALL_H
#define TEXTWIN_VIDEO_INT10_CALL_H

#include <textwin/int10.h>
#include <textwin/simulated_display.h>

namespace textwin::detail {

// The provider int10_set_provider installed, and its context.
inline VideoProvider installed_provider = nullptr;
inline void *installed_context = nullptr;

inline uint16_t low_byte(int16_t value) {
    return static_cast<uint16_t>(value) & 0xFF;
}

inline uint16_t byte_pair(int16_t high, int16_t low) {
    return static_cast<uint16_t>(low_byte(high) << 8 | low_byte(low));
}

[[gnu::always_inline]] inline SimulatedDisplay &default_display() {
    static SimulatedDisplay display;
    return display;
}

// Loads the service number into AH over whatever the arguments put there,
// then has the provider perform the service. A simulated display, the
// default one or one installed with its own provider, performs it inline,
// where each operation's service number folds its dispatch away: the cell
// services come down to a few instructions. The display is found before the
// registers are loaded, so that no call comes between the two.
[[gnu::always_inline]] inline VideoRegisters call(uint8_t service, VideoRegisters arguments) {
    SimulatedDisplay *display = nullptr;
    if (installed_provider == nullptr) {
        display = &default_display();
    } else if (installed_provider == SimulatedDisplay::provide) {
        display = static_cast<SimulatedDisplay *>(installed_context);
    }
    VideoRegisters regs = arguments;
    regs.ax = static_cast<uint16_t>((regs.ax & 0x00FF) | service << 8);
    if (display != nullptr) {
        display->service(regs);
    } else {
        installed_provider(&regs, installed_context);
    }
    return regs;
}

inline VideoRegisters cell_registers(Cell cell, int16_t page, int16_t count) {
    VideoRegisters regs{};
    regs.ax = cell;
    regs.bx = byte_pair(page, static_cast<int16_t>(cell >> 8));
    regs.cx = static_cast<uint16_t>(count);
    return regs;
}

// The three services every cell access uses, as int10_set_cursor_pos,
// int10_read_cell and int10_write_cell.
[[gnu::always_inline]] inline void set_cursor_pos(int16_t col, int16_t row, int16_t page) {
    call(INT10_SET_CURSOR_POS, {0, byte_pair(page, 0), 0, byte_pair(row, col)});
}
[[gnu::always_inline]] inline Cell read_cell(int16_t page) {
    return call(INT10_READ_CELL, {0, byte_pair(page, 0), 0, 0}).ax;
}
[[gnu::always_inline]] inline void write_cell(Cell cell, int16_t page, int16_t count) {
    call(INT10_WRITE_CELL, cell_registers(cell, page, count));
}

} // namespace textwin::detail

#endif

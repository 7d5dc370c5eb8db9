// The register packing the video service operations and the screen layer
// share, and the three services of every cell access, inline on the way to
// the provider (video/provider_binding.h).
#ifndef TEXTWIN_VIDEO_INT10_CALL_H
#define TEXTWIN_VIDEO_INT10_CALL_H

#include <textwin/int10.h>

#include "provider_binding.h"

namespace textwin::detail {

// value as a byte register takes it.
inline uint16_t low_byte(int16_t value) {
    return static_cast<uint16_t>(value) & 0xFF;
}

// A word register of two bytes, high in the upper half.
inline uint16_t byte_pair(int16_t high, int16_t low) {
    return static_cast<uint16_t>(low_byte(high) << 8 | low_byte(low));
}

// AL the character, BL the attribute, BH the page, CX the count.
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

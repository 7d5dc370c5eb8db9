// The palette and colour register operations (service 10h): each packs its
// arguments, the function in AL, and calls the provider once.
#include <textwin/int10.h>

#include "int10_call.h"

using namespace textwin::detail;

namespace {

// Only AL is filled here, since call() writes the service number over AH.
VideoRegisters palette_registers(uint8_t function) {
    VideoRegisters regs{};
    regs.ax = function;
    return regs;
}

// Returns the registers as the provider left them; the read operations take their results from
// here.
VideoRegisters palette_call(VideoRegisters regs) {
    return call(INT10_PALETTE_SERVICES, regs);
}

// A table the service reads, as the buffer's type has it.
void *table(const uint8_t *bytes) {
    // The buffer field serves both directions, so const has to go. This holds as long as the
    // provider only reads the table, as the simulated display does for functions 0x02 and 0x12.
    return const_cast<uint8_t *>(bytes);
}

} // namespace

extern "C" {

// The value travels in BH and the register number in BL. The simulated display keeps six bits for
// registers 0-15, so 0x7F is stored as 0x3F, but register 0x11, the border, takes the whole byte.
void int10_set_palette_register(int16_t reg, int16_t value) {
    VideoRegisters regs = palette_registers(0x00);
    regs.bx = byte_pair(value, reg);
    palette_call(regs);
}

void int10_set_border(int16_t value) {
    VideoRegisters regs = palette_registers(0x01);
    regs.bx = byte_pair(value, 0);
    palette_call(regs);
}

// values must hold 17 bytes: the sixteen registers, then the border.
void int10_set_all_palette(const uint8_t *values) {
    VideoRegisters regs = palette_registers(0x02);
    regs.buffer = table(values);
    palette_call(regs);
}

void int10_set_blink(int16_t blink) {
    VideoRegisters regs = palette_registers(0x03);
    regs.bx = low_byte(blink);
    palette_call(regs);
}

// BH starts at 0, so a register number the simulated display does not know reads as 0.
int16_t int10_get_palette_register(int16_t reg) {
    VideoRegisters regs = palette_registers(0x07);
    regs.bx = low_byte(reg);
    return static_cast<int16_t>(palette_call(regs).bx >> 8);
}

int16_t int10_get_border(void) {
    return static_cast<int16_t>(palette_call(palette_registers(0x08)).bx >> 8);
}

void int10_get_all_palette(uint8_t *values) {
    VideoRegisters regs = palette_registers(0x09);
    regs.buffer = values;
    palette_call(regs);
}

// Red goes alone into DH, with green and blue sharing CX: 63, 32, 5 become DX 0x3F00 and CX
// 0x2005.
void int10_set_colour_register(int16_t index, int16_t red, int16_t green, int16_t blue) {
    VideoRegisters regs = palette_registers(0x10);
    regs.bx = static_cast<uint16_t>(index);
    regs.cx = byte_pair(green, blue);
    regs.dx = byte_pair(red, 0);
    palette_call(regs);
}

// rgb holds three bytes per register, red first. The simulated display stops at register 255, so
// 10 registers from 250 load only 6.
void int10_set_colour_registers(int16_t first, int16_t count, const uint8_t *rgb) {
    VideoRegisters regs = palette_registers(0x12);
    regs.bx = static_cast<uint16_t>(first);
    regs.cx = static_cast<uint16_t>(count);
    regs.buffer = table(rgb);
    palette_call(regs);
}

// Choose the paging (function 0) before the page (function 1), because the simulated display
// stores the page by the paging in force. From a select of 0, page 2 set under pages of 64 becomes
// page 8 after a switch to pages of 16.
void int10_set_colour_paging(int16_t function, int16_t value) {
    VideoRegisters regs = palette_registers(0x13);
    regs.bx = byte_pair(value, function);
    palette_call(regs);
}

// An index past 255 leaves CX and DX at 0 on the simulated display, so the colour comes back
// black.
void int10_get_colour_register(int16_t index, uint8_t *rgb) {
    VideoRegisters regs = palette_registers(0x15);
    regs.bx = static_cast<uint16_t>(index);
    regs = palette_call(regs);
    rgb[0] = static_cast<uint8_t>(regs.dx >> 8);
    rgb[1] = static_cast<uint8_t>(regs.cx >> 8);
    rgb[2] = static_cast<uint8_t>(regs.cx & 0xFF);
}

void int10_get_colour_registers(int16_t first, int16_t count, uint8_t *rgb) {
    VideoRegisters regs = palette_registers(0x17);
    regs.bx = static_cast<uint16_t>(first);
    regs.cx = static_cast<uint16_t>(count);
    regs.buffer = rgb;
    palette_call(regs);
}

// The page is in the upper byte and the paging in the lower: page 3 with pages of 16 is 0x0301.
uint16_t int10_get_colour_paging(void) {
    return palette_call(palette_registers(0x1A)).bx;
}

} // extern "C"

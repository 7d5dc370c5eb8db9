// The EGA and VGA text operations: write string (13h), the character
// generator (11h), the alternate select (12h) and the display combination
// (1Ah). Each packs its arguments and calls the provider once.
#include <textwin/int10.h>

#include "int10_call.h"

using namespace textwin::detail;

extern "C" {

// The length comes from count alone, and a terminating zero in text is not looked for here. As CX
// is unsigned, a count of -1 is passed as 65535. Only the low byte of attr reaches BL.
void int10_write_string(int16_t form, int16_t page, uint16_t attr, int16_t col, int16_t row,
                        const char *text, int16_t count) {
    VideoRegisters regs{};
    regs.ax = low_byte(form);
    regs.bx = byte_pair(page, static_cast<int16_t>(attr));
    regs.cx = static_cast<uint16_t>(count);
    regs.dx = byte_pair(row, col);
    regs.buffer = const_cast<char *>(text);
    call(INT10_WRITE_STRING, regs);
}

void int10_load_rom_font(int16_t function, int16_t block) {
    VideoRegisters regs{};
    regs.ax = low_byte(function);
    regs.bx = low_byte(block);
    call(INT10_CHARACTER_GENERATOR, regs);
}

// Height and block share BX, so each is cut to a byte: height 16 in block 0 gives 0x1000. The
// count and the first character keep whole words.
void int10_load_user_font(int16_t function, const uint8_t *glyphs, int16_t height, int16_t block,
                          int16_t first, int16_t count) {
    VideoRegisters regs{};
    regs.ax = low_byte(function);
    regs.bx = byte_pair(height, block);
    regs.cx = static_cast<uint16_t>(count);
    regs.dx = static_cast<uint16_t>(first);
    regs.buffer = const_cast<uint8_t *>(glyphs);
    call(INT10_CHARACTER_GENERATOR, regs);
}

void int10_get_font_info(int16_t which, FontInfo *info) {
    VideoRegisters regs{};
    regs.ax = 0x30;
    regs.bx = byte_pair(which, 0);
    regs = call(INT10_CHARACTER_GENERATOR, regs);
    info->char_height = static_cast<int16_t>(regs.cx);
    info->last_row = static_cast<int16_t>(regs.dx & 0xFF);
    // This is the provider's own pointer, not a copy, so the glyphs last only as long as the
    // provider keeps them.
    info->glyphs = regs.buffer;
}

void int10_get_ega_info(EgaInfo *info) {
    VideoRegisters regs{};
    // BL selects the function and is also where the memory size comes back. A provider that
    // ignores the call therefore leaves memory at 16 and the other fields at 0.
    regs.bx = 0x10;
    regs = call(INT10_ALTERNATE_SELECT, regs);
    info->monochrome = static_cast<int16_t>(regs.bx >> 8);
    info->memory = static_cast<int16_t>(regs.bx & 0xFF);
    info->features = static_cast<int16_t>(regs.cx >> 8);
    info->switches = static_cast<int16_t>(regs.cx & 0xFF);
}

int16_t int10_select_scan_lines(int16_t code) {
    VideoRegisters regs{};
    regs.ax = low_byte(code);
    regs.bx = 0x30;
    // AL is returned without its sign, as 0-255. It went in holding the code, so a provider that
    // does nothing returns the code itself.
    return static_cast<int16_t>(call(INT10_ALTERNATE_SELECT, regs).ax & 0xFF);
}

int16_t int10_get_display_combination(uint16_t *codes) {
    const VideoRegisters regs = call(INT10_DISPLAY_COMBINATION, {});
    // The provider must echo the service number in AL to show that it knows the service. AL goes
    // in as 0, so an ignored call fails here and leaves codes unwritten.
    if ((regs.ax & 0xFF) != INT10_DISPLAY_COMBINATION) {
        return 0;
    }
    *codes = regs.bx;
    return 1;
}

} // extern "C"

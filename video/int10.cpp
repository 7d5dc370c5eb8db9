// The video service operations: each packs its arguments into registers,
// calls the provider once and unpacks the result.
#include <textwin/int10.h>

#include "int10_call.h"

using namespace textwin::detail;

namespace {

// AL comes back with its sign, so a byte of 0x80 or more turns negative: 0x83 gives -125.
int16_t sign_extended_al(const VideoRegisters &regs) {
    return static_cast<int8_t>(regs.ax & 0xFF);
}

// The attribute moves up into BH and its own upper byte is dropped. The line count is cut to a
// byte, so -1 arrives as 255, which makes the simulated display blank a 25-row rectangle whole.
// rect is read unchecked and must not be null.
VideoRegisters scroll_registers(const ScrollRect *rect, int16_t lines, uint16_t attr) {
    VideoRegisters regs{};
    regs.ax = low_byte(lines);
    regs.bx = static_cast<uint16_t>(low_byte(static_cast<int16_t>(attr)) << 8);
    regs.cx = byte_pair(rect->top, rect->left);
    regs.dx = byte_pair(rect->bottom, rect->right);
    return regs;
}

VideoRegisters pixel_registers(int16_t colour, int16_t col, int16_t row) {
    VideoRegisters regs{};
    regs.ax = low_byte(colour);
    regs.cx = static_cast<uint16_t>(col);
    regs.dx = static_cast<uint16_t>(row);
    return regs;
}

// Replaces only the lower byte: 0x0100 with 0x05 gives 0x0105.
int16_t with_low_byte(int16_t word, uint16_t byte) {
    return static_cast<int16_t>((static_cast<uint16_t>(word) & 0xFF00) | (byte & 0xFF));
}

} // namespace

extern "C" {

int16_t int10_get_mode(void) {
    return sign_extended_al(call(INT10_GET_MODE, {}));
}

// The mode service returns the columns in AH. One byte cannot hold 256, so a simulated display
// that wide reports 0.
int16_t int10_get_columns(void) {
    return static_cast<int16_t>(call(INT10_GET_MODE, {}).ax >> 8);
}

// Bit 7 of mode survives the packing; the simulated display then keeps its video memory instead of
// clearing it.
void int10_set_mode(int16_t mode) {
    call(INT10_SET_MODE, {low_byte(mode), 0, 0, 0});
}

void int10_set_cursor_type(int16_t start, int16_t end) {
    call(INT10_SET_CURSOR_TYPE, {0, 0, byte_pair(start, end), 0});
}

void int10_set_cursor_pos(int16_t col, int16_t row, int16_t page) {
    set_cursor_pos(col, row, page);
}

// Row in the upper byte, column in the lower: column 5 of row 2 is 0x0205. The cursor shape, which
// the simulated display returns in CX, is dropped.
uint16_t int10_get_cursor_pos(int16_t page) {
    return call(INT10_GET_CURSOR_POS, {0, byte_pair(page, 0), 0, 0}).dx;
}

int16_t int10_read_light_pen(LightPenReading *pen) {
    const VideoRegisters regs = call(INT10_READ_LIGHT_PEN, {});
    // AH of 0 means no reading, and pen stays untouched. The simulated display clears its trigger
    // when read, so a second call returns 0 until the pen triggers again.
    if ((regs.ax >> 8) == 0) {
        return 0;
    }
    pen->pixel_col = static_cast<int16_t>(regs.bx);
    // The three byte-sized fields keep their upper bytes, so the caller must zero them first to
    // get plain values of 0-255.
    pen->raster_line = with_low_byte(pen->raster_line, regs.cx >> 8);
    pen->char_col = with_low_byte(pen->char_col, regs.dx);
    pen->char_row = with_low_byte(pen->char_row, regs.dx >> 8);
    return 1;
}

// Leaves scr_page alone, so the screen layer goes on using its old page; scr_select_page changes
// both.
void int10_select_page(int16_t page) {
    call(INT10_SELECT_PAGE, {low_byte(page), 0, 0, 0});
}

void int10_scroll_up(const ScrollRect *rect, int16_t lines, uint16_t attr) {
    call(INT10_SCROLL_UP, scroll_registers(rect, lines, attr));
}

void int10_scroll_down(const ScrollRect *rect, int16_t lines, uint16_t attr) {
    call(INT10_SCROLL_DOWN, scroll_registers(rect, lines, attr));
}

Cell int10_read_cell(int16_t page) {
    return read_cell(page);
}

void int10_write_cell(Cell cell, int16_t page, int16_t count) {
    write_cell(cell, page, count);
}

// The attribute is sent too, but the simulated display ignores it here and keeps the one already
// in each cell.
void int10_write_char(Cell cell, int16_t page, int16_t count) {
    call(INT10_WRITE_CHAR, cell_registers(cell, page, count));
}

void int10_set_palette(int16_t id, int16_t value) {
    call(INT10_SET_PALETTE, {0, byte_pair(id, value), 0, 0});
}

void int10_write_pixel(int16_t colour, int16_t col, int16_t row) {
    call(INT10_WRITE_PIXEL, pixel_registers(colour, col, row));
}

// The colour only preloads AL. A provider that leaves AL alone hands it back sign-extended; the
// simulated display clears AL, so it reads 0.
int16_t int10_read_pixel(int16_t colour, int16_t col, int16_t row) {
    return sign_extended_al(call(INT10_READ_PIXEL, pixel_registers(colour, col, row)));
}

void int10_teletype(int16_t ch, int16_t page, int16_t colour) {
    call(INT10_TELETYPE, {low_byte(ch), byte_pair(page, colour), 0, 0});
}

} // extern "C"

// Write string (service 13h) on the simulated display.
#include <textwin/simulated_display.h>

namespace textwin {

// AL the form (bit 1: character and attribute pairs; bit 0: the cursor
// stays after the string), BH the page, BL the attribute, CX the count,
// DH, DL where the string starts, the string at the buffer. Each character
// goes out as teletype output does on page BH, in its attribute. A page
// past those that fit whole, a form above 3 or no string does nothing.
void SimulatedDisplay::write_string(VideoRegisters &regs) {
    const unsigned form = regs.ax & 0xFFu;
    const unsigned page = regs.bx >> 8;
    if (form > 3 || page >= static_cast<unsigned>(pages_) || regs.buffer == nullptr) {
        return;
    }
    const bool pairs = (form & 2) != 0;
    const bool move_cursor = (form & 1) != 0;
    const auto *text = static_cast<const uint8_t *>(regs.buffer);
    const CursorWord before = cursors_[page];
    cursors_[page] = regs.dx;
    for (unsigned i = 0; i < regs.cx; ++i) {
        const uint8_t ch = pairs ? text[2 * i] : text[i];
        const int attr = pairs ? text[2 * i + 1] : static_cast<int>(regs.bx & 0xFFu);
        put_char(static_cast<int>(page), ch, attr);
    }
    if (!move_cursor) {
        cursors_[page] = before;
    }
}

} // namespace textwin

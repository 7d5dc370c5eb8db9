// The terminal's mouse reporting, as xterm's private modes turn it on and
// off: SGR reports (1006) with button-event tracking (1002: presses,
// releases and drags) or any-event tracking (1003: every motion too), and
// the pointer the renderer draws over the display. Pure: bytes and records.
#ifndef TEXTWIN_TERMINAL_MOUSE_TRACKING_H
#define TEXTWIN_TERMINAL_MOUSE_TRACKING_H

#include <string>

#include <textwin/int10.h>

namespace textwin::detail {

enum class MouseTracking { kOff, kButtons, kAnyMotion };

// The bytes that take the terminal's reporting from one tracking to another.
std::string mouse_tracking_bytes(MouseTracking from, MouseTracking to);

// The bytes that turn every kind of reporting off, whatever is on.
std::string mouse_tracking_off_bytes();

// The mouse pointer drawn over a display cell, in the terminal's cells: the
// cell under it made (cell AND screen_mask) XOR cursor_mask, as the mouse
// driver's software text pointer.
struct PointerOverlay {
    bool shown = false;
    int col = 0, row = 0; // a display cell
    uint16_t screen_mask = 0xFFFF, cursor_mask = 0;

    Cell over(Cell under) const { return static_cast<Cell>((under & screen_mask) ^ cursor_mask); }
    bool operator==(const PointerOverlay &) const = default;
};

} // namespace textwin::detail

#endif

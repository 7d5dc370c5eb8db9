/*
 * Serves the program's mouse calls from the terminal's reports. Calls come in through provide and
 * reports through take; both change the one mouse_ state, which show_pointer passes to the screen
 * at each draw. Reports count for nothing until the program's first successful reset.
 */
#include "terminal_mouse.h"

#include <textwin/int16.h>

#include "terminal_signals.h"

namespace textwin::detail {

TerminalMouse::TerminalMouse(SimulatedDisplay &display, TerminalScreen &screen)
    : display_(display), screen_(screen),
      mouse_(screen.reports_mouse() ? SimulatedMouse::kButtons : 0) {}

TerminalMouse::~TerminalMouse() {
    if (installed_) {
        int33_set_provider(previous_, previous_context_);
    }
}

void TerminalMouse::install() {
    previous_ = int33_get_provider(&previous_context_);
    int33_set_provider(provide, this);
    installed_ = true;
}

void TerminalMouse::provide(MouseRegisters *regs, void *context) {
    static_cast<TerminalMouse *>(context)->service(*regs);
}

void TerminalMouse::follow_display() {
    if (display_.columns() != columns_ || display_.rows() != rows_) {
        columns_ = display_.columns();
        rows_ = display_.rows();
        mouse_.set_screen(columns_, rows_);
    }
}

void TerminalMouse::service(MouseRegisters &regs) {
    // Kept now, since the service answers in the same registers and may overwrite AX.
    const uint16_t function = regs.ax;
    if (function == INT33_RESET && mouse_.present()) {
        columns_ = rows_ = 0; // the reset took the mode's grid: the display's again
    }
    mouse_.service(regs);
    if (!mouse_.present()) {
        return;
    }
    follow_display();
    // Multiplying before halving keeps the half cell of an odd count: 25 rows give twelve and a
    // half cells' units, a point within row 12.
    if (function == INT33_RESET) {
        // At the centre of the display's grid, which may not be the mode's.
        MouseRegisters centre{INT33_SET_POSITION, 0,
                              static_cast<uint16_t>(columns_ * SimulatedMouse::kUnitsPerCell / 2),
                              static_cast<uint16_t>(rows_ * SimulatedMouse::kUnitsPerCell / 2)};
        mouse_.service(centre);
        reporting_ = true;
    }
    // Checked after each call, as any of them may show or hide the pointer; only a shown pointer
    // needs motion with no button held.
    if (reporting_ &&
        screen_.set_mouse_tracking(mouse_.pointer_shown() ? MouseTracking::kAnyMotion
                                                          : MouseTracking::kButtons)) {
        // Every way out gives the terminal back with reporting off.
        signals_set_restore_bytes(screen_.restore_bytes());
    }
}

uint16_t TerminalMouse::take(const MouseReport &report) {
    if (!reporting_) {
        return 0;
    }
    follow_display();
    const Viewport &view = screen_.viewport();
    // A report counts cells from the terminal's corner, so the viewport's offset is added: column
    // 5 with left at 10 is display column 15. The move comes before the button change, which then
    // happens at the reported cell.
    mouse_.move_to_cell(report.col + view.left, report.row + view.top);
    switch (report.action) {
    case MouseReport::Action::kPress:
        mouse_.press(report.button);
        break;
    case MouseReport::Action::kRelease:
        if (report.button >= 0) {
            mouse_.release(report.button);
        } else {
            // The report names no button, so all are released and none stays held.
            for (int button = 0; button < SimulatedMouse::kButtons; ++button) {
                mouse_.release(button);
            }
        }
        break;
    case MouseReport::Action::kWheel:
        mouse_.turn_wheel(report.wheel);
        break;
    case MouseReport::Action::kMotion:
    case MouseReport::Action::kOther:
        break;
    }
    uint16_t flags = 0;
    if (report.shift) {
        flags |= INT16_LEFT_SHIFT;
    }
    // A report does not tell left from right, so Ctrl and Alt each set their general bit and the
    // left key's.
    if (report.ctrl) {
        flags |= INT16_CTRL | INT16_LEFT_CTRL_HELD;
    }
    if (report.alt) {
        flags |= INT16_ALT | INT16_LEFT_ALT_HELD;
    }
    return flags;
}

void TerminalMouse::show_pointer() {
    PointerOverlay pointer;
    // Handed over even when hidden, so that the screen learns that a pointer it drew is gone.
    pointer.shown = reporting_ && mouse_.pointer_shown();
    pointer.col = mouse_.column();
    pointer.row = mouse_.row();
    if (mouse_.hardware_pointer()) {
        // A terminal has one cursor, the display's: a hardware pointer shows
        // as the driver's default software pointer.
        pointer.screen_mask = INT33_DEFAULT_SCREEN_MASK;
        pointer.cursor_mask = INT33_DEFAULT_CURSOR_MASK;
    } else {
        pointer.screen_mask = mouse_.screen_mask();
        pointer.cursor_mask = mouse_.cursor_mask();
    }
    screen_.set_pointer(pointer);
}

} // namespace textwin::detail

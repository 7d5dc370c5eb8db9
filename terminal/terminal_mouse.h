// The mouse services during terminal_run: a SimulatedMouse that the
// terminal's reports move, on the display's grid. The terminal's reporting
// goes on at the program's first reset (until then the terminal's own
// selection works), with any-motion tracking while the pointer shows and
// button tracking while it hides; the screen turns it off whenever the
// terminal is given back. Without reporting in the terminal's description
// the mouse is absent: reset says so.
//
// Owns: the mouse. Uses the display (its grid) and the screen (reporting,
// the pointer it draws, the viewport that maps terminal cells to display
// cells).
#ifndef TEXTWIN_TERMINAL_TERMINAL_MOUSE_H
#define TEXTWIN_TERMINAL_TERMINAL_MOUSE_H

#include <cstdint>

#include "mouse_report.h"
#include "terminal_screen.h"
#include <textwin/int33.h>
#include <textwin/simulated_display.h>
#include <textwin/simulated_mouse.h>

namespace textwin::detail {

class TerminalMouse {
  public:
    TerminalMouse(SimulatedDisplay &display, TerminalScreen &screen);
    ~TerminalMouse();
    TerminalMouse(const TerminalMouse &) = delete;
    TerminalMouse &operator=(const TerminalMouse &) = delete;

    // Makes this mouse the provider of the mouse services until it is
    // destroyed, which puts the previous provider back.
    void install();
    static void provide(MouseRegisters *regs, void *context);

    // Acts on a report the terminal sent, at a terminal cell: ignored until
    // the program's first reset. Returns the shift flags (as 12h's AX) of
    // the keys the report came with.
    uint16_t take(const MouseReport &report);
    // Input the program has not asked for yet.
    bool unread() const { return mouse_.unread(); }
    // Has the screen draw the pointer as the driver's state says.
    void show_pointer();

  private:
    void service(MouseRegisters &regs);
    // The mouse's grid is the display's, which a program may resize.
    void follow_display();

    SimulatedDisplay &display_;
    TerminalScreen &screen_;
    SimulatedMouse mouse_;
    bool reporting_ = false; // since the program's first reset
    int columns_ = 0, rows_ = 0;
    MouseProvider previous_ = nullptr;
    void *previous_context_ = nullptr;
    bool installed_ = false;
};

} // namespace textwin::detail

#endif

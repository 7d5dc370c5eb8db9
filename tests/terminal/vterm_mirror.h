// A terminal emulator (libvterm) fed with the front end's bytes in
// process, and the comparison of what it shows with a display's shown page
// as the front end must draw it for a terminal description: the part of
// the display in view followed as the front end moves it, and the page as
// the terminal must show it there (tests/support).
#ifndef TEXTWIN_TESTS_TERMINAL_VTERM_MIRROR_H
#define TEXTWIN_TESTS_TERMINAL_VTERM_MIRROR_H

#include <string>
#include <string_view>

#include "terminal/terminfo.h"
#include "terminal/viewport.h"
#include "vterm_screen.h"
#include <textwin/simulated_display.h>

class VtermMirror {
  public:
    // A terminal of columns x rows for the description caps; utf8 as the
    // front end draws.
    VtermMirror(const textwin::detail::TerminalCaps &caps, bool utf8, int columns, int rows);

    void feed(std::string_view bytes) { screen_.feed(bytes); }
    void resize(int columns, int rows) { screen_.resize(columns, rows); }
    int columns() const { return screen_.columns(); }
    int rows() const { return screen_.rows(); }
    const VtermScreen &screen() const { return screen_; }

    // Empty when the terminal shows the display's shown page; otherwise
    // the first difference.
    std::string mismatch(const textwin::SimulatedDisplay &display);

  private:
    const textwin::detail::TerminalCaps &caps_;
    bool utf8_;
    VtermScreen screen_;
    textwin::detail::Viewport view_; // as the front end moves it
};

#endif

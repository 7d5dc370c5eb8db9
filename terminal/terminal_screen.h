// A SimulatedDisplay drawn on a terminal: the shown page's cells as code
// page 437 glyphs in the terminal's colours, its cursor, and a status line
// when the terminal is too small for the display. The terminal's modes and
// its description are set up here; the drawing is the renderer's, and each
// update goes out in one write.
//
// Owns: the terminal's description (TerminalCaps), its saved modes, the
// handover bytes and the renderer. Uses, but neither opens nor closes, the
// descriptors it is given (terminal_run opens and closes them).
#ifndef TEXTWIN_TERMINAL_TERMINAL_SCREEN_H
#define TEXTWIN_TERMINAL_TERMINAL_SCREEN_H

#include <termios.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "display_renderer.h"
#include "key_decoder.h"
#include "mouse_tracking.h"
#include "terminfo.h"
#include "write_all.h"
#include <textwin/simulated_display.h>

namespace textwin::detail {

class TerminalScreen {
  public:
    // Takes over the terminal that reads in_fd and writes out_fd, of type
    // term (nullptr: $TERM): raw input, no echo, no flow control, no suspend
    // character, no output processing, the alternate screen. ok() is false
    // when the terminal has no description or cannot place its cursor
    // (dumb); nothing was changed then. The
    // caller calls setlocale first: the locale decides between Unicode
    // glyphs and the ASCII and line-drawing look-alikes. No signal handler
    // is installed. Every write to out_fd goes through write_function
    // (tests pass one that fails or takes part of a write).
    TerminalScreen(int in_fd, int out_fd, const char *term = nullptr,
                   WriteFunction write_function = ::write);
    // Gives the terminal back, as give_back().
    ~TerminalScreen();
    TerminalScreen(const TerminalScreen &) = delete;
    TerminalScreen &operator=(const TerminalScreen &) = delete;

    bool ok() const { return renderer_ != nullptr; }

    // Brings the terminal up to date with the display's shown page in one
    // write: only the cells changed since the last draw (the display's
    // damage) that differ from what the terminal shows are sent. A page
    // switch, a new viewport or a resize redraws the viewport.
    void draw(SimulatedDisplay &display);

    // Takes the terminal's current size; the next draw lays out afresh.
    void follow_resize();
    // Rings the terminal's bell at once.
    void bell();

    // Gives the terminal back as it was (main screen, normal attributes and
    // cursor style, cursor shown, modes restored); take_again() sets it up
    // once more and has the next draw repaint everything.
    void give_back();
    void take_again();

    // The terminal's size, as the last follow_resize found it.
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // The part of the display the last draw showed.
    const Viewport &viewport() const;

    // Whether the terminal's description says it reports the mouse.
    bool reports_mouse() const { return !caps_.mouse_report.empty(); }
    // The terminal's mouse reporting from now on. Once it has been on, the
    // give-back bytes (restore_bytes) turn it off, and take_again turns it
    // on again as it was. True when the give-back bytes changed.
    bool set_mouse_tracking(MouseTracking tracking);
    // The mouse pointer the next draws show over the display.
    void set_pointer(const PointerOverlay &pointer);

    // The key sequences the terminal's description lists, as PC codes.
    std::vector<KeySequence> terminfo_keys() const { return caps_.keys; }

    // The bytes that give the terminal back (for a signal handler, together
    // with restoring the terminal's modes).
    const std::string &restore_bytes() const { return restore_bytes_; }

  private:
    void take_modes();
    void send(const std::string &bytes);

    int in_fd_ = -1;
    int out_fd_ = -1;
    WriteFunction write_function_;
    bool have_modes_ = false;
    termios saved_modes_{};
    bool given_back_ = false;
    int columns_ = 80, rows_ = 24;
    TerminalCaps caps_;
    std::unique_ptr<DisplayRenderer> renderer_;
    std::string take_bytes_;    // what taking the terminal sends
    std::string restore_bytes_; // what give_back() sends
    std::string update_;        // the bytes of one update
    MouseTracking mouse_tracking_ = MouseTracking::kOff;
    bool mouse_tracked_ = false; // restore_bytes_ turns reporting off
};

} // namespace textwin::detail

#endif

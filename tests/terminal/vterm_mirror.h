// A terminal emulator (libvterm) fed with the front end's bytes in
// process, and the comparison of what it shows with a display's shown page
// as the front end must draw it for a terminal description: every cell's
// glyph, colours and attributes, the part of the display a small terminal
// shows and its status line, the cursor's place, visibility and shape.
#ifndef TEXTWIN_TESTS_TERMINAL_VTERM_MIRROR_H
#define TEXTWIN_TESTS_TERMINAL_VTERM_MIRROR_H

#include <string>
#include <string_view>

#include "terminal/terminal_painter.h"
#include "terminal/terminfo.h"
#include "terminal/viewport.h"
#include <textwin/simulated_display.h>

struct VTerm;
struct VTermScreen;

class VtermMirror {
  public:
    // A terminal of columns x rows for the description caps; utf8 as the
    // front end draws.
    VtermMirror(const textwin::detail::TerminalCaps &caps, bool utf8, int columns, int rows);
    ~VtermMirror();
    VtermMirror(const VtermMirror &) = delete;
    VtermMirror &operator=(const VtermMirror &) = delete;

    void feed(std::string_view bytes);
    void resize(int columns, int rows);
    int columns() const { return columns_; }
    int rows() const { return rows_; }

    // Empty when the terminal shows the display's shown page; otherwise
    // the first difference.
    std::string mismatch(const textwin::SimulatedDisplay &display);

    // Set by libvterm's callbacks.
    bool cursor_visible = true;
    int cursor_shape = 1; // VTERM_PROP_CURSORSHAPE_*

  private:
    const textwin::detail::TerminalCaps &caps_;
    bool utf8_;
    textwin::detail::TerminalPainter styles_; // the styles the front end draws in
    int columns_, rows_;
    VTerm *vterm_ = nullptr;
    VTermScreen *screen_ = nullptr;
    textwin::detail::Viewport view_; // as the front end moves it
};

#endif

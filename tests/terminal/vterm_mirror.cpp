/*
 * Compares the emulator's screen with the picture computed from the display's active page, both at
 * the emulator's current size.
 */
#include "vterm_mirror.h"

#include "shown_page.h"
#include "terminal_picture.h"

using namespace textwin;
using namespace textwin::detail;

// caps_ is a reference, so the description must outlive the mirror.
VtermMirror::VtermMirror(const TerminalCaps &caps, bool utf8, int columns, int rows)
    : caps_(caps), utf8_(utf8), screen_(columns, rows, utf8) {}

std::string VtermMirror::mismatch(const SimulatedDisplay &display) {
    const int page = display.active_page();
    // The new view depends on the last one, so view_ is kept between calls and updated before the
    // picture uses it.
    view_ = follow_cursor(view_, display.columns(), display.rows(), columns(), rows(),
                          display.cursor_col(page), display.cursor_row(page));
    return picture_mismatch(screen_.shown(), terminal_picture(capture_shown_page(display), caps_,
                                                              utf8_, columns(), rows(), view_));
}

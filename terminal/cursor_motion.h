// Cursor motion: where the terminal's cursor is, and the cheapest bytes the
// terminal's description offers to move it (an absolute address, relative
// steps up, down and along, a carriage return first, home).
//
// Owns: the cursor's known position. Shares the painter's capability
// cache; no descriptor.
#ifndef TEXTWIN_TERMINAL_CURSOR_MOTION_H
#define TEXTWIN_TERMINAL_CURSOR_MOTION_H

#include <string>

#include "capability_cache.h"
#include "terminfo.h"

namespace textwin::detail {

class CursorMotion {
  public:
    // For the terminal caps describes (kept by reference, as cache is).
    // newline_moves_down: a line feed only moves down (output processing is
    // off), so the description's "\n" cursor-down can be used.
    CursorMotion(const TerminalCaps &caps, CapabilityCache &cache, bool newline_moves_down)
        : caps_(caps), cache_(cache), newline_moves_down_(newline_moves_down) {}

    // Appends what moves the cursor to (col, row); nothing when it is there.
    void move_to(int row, int col, std::string &out);
    // The cursor went to (col, row) by other means (text, a clear).
    void moved_to(int row, int col) {
        row_ = row;
        col_ = col;
    }
    // Where the cursor is, is unknown.
    void forget() { row_ = col_ = -1; }

  private:
    const TerminalCaps &caps_;
    CapabilityCache &cache_;
    bool newline_moves_down_;
    int row_ = -1, col_ = -1; // -1 when unknown
};

} // namespace textwin::detail

#endif

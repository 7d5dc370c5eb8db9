// Cursor motion: where the terminal's cursor is, and the cheapest bytes the
// terminal's description offers to move it (an absolute address, relative
// steps up, down and along, a carriage return first, home). Each way is
// costed from the lengths of its texts; only the cheapest is written out.
//
// Owns: the cursor's known position. Shares the painter's capability
// cache; no descriptor.
#ifndef TEXTWIN_TERMINAL_CURSOR_MOTION_H
#define TEXTWIN_TERMINAL_CURSOR_MOTION_H

#include <cstdint>
#include <string>

#include "capability_cache.h"
#include "terminfo.h"

namespace textwin::detail {

class CursorMotion {
  public:
    // For the terminal caps describes (kept by reference, as cache is).
    // newline_moves_down: a line feed only moves down (output processing is
    // off), so the description's "\n" cursor-down can be used.
    CursorMotion(const TerminalCaps &caps, CapabilityCache &cache, bool newline_moves_down);

    // Appends what moves the cursor to (col, row); nothing when it is there.
    void move_to(int row, int col, std::string &out) {
        if (row != row_ || col != col_) {
            const Motion motion = cheapest(row, col);
            write(motion, out);
            row_ = row;
            col_ = col;
            exact_ = exact_ || motion.address || motion.home || motion.carriage_return ||
                     motion.horizontal.kind == Steps::kAbsolute;
        }
    }
    // The bytes move_to(row, col) would append now.
    size_t cost(int row, int col) {
        return row == row_ && col == col_ ? 0 : cheapest(row, col).length;
    }
    // The cursor went to (col, row) by other means (text, a clear); exact
    // as for exact().
    void moved_to(int row, int col, bool exact) {
        row_ = row;
        col_ = col;
        exact_ = exact;
    }
    // Where the cursor is, is unknown.
    void forget() {
        row_ = col_ = -1;
        exact_ = false;
    }
    // Whether the cursor's column is surely the one known: set by an
    // address (or a carriage return) since, and not only counted through
    // glyphs whose width the terminal may see otherwise.
    bool exact() const { return exact_; }
    bool known() const { return row_ >= 0 && col_ >= 0; }
    int row() const { return row_; }
    int col() const { return col_; }

  private:
    // A move along one axis: a capability repeated (up to 4 times), its
    // parameterised form or the absolute one.
    struct Steps {
        enum Kind : uint8_t { kNone, kRepeated, kParameterised, kAbsolute };
        Kind kind = kNone;
        bool possible = false;
        int count = 0; // the repeats, or the parameter
        size_t length = 0;
    };
    struct Motion {
        bool address = true; // else relative: vertical, a carriage return, horizontal
        bool home = false;
        bool carriage_return = false;
        bool down = false, right = false;
        Steps vertical, horizontal;
        int row = 0, col = 0;
        size_t length = 0;
    };
    Steps vertical(int down, int row);
    Steps horizontal(int from, int col);
    Motion cheapest(int row, int col);
    void write(const Motion &motion, std::string &out);

    const TerminalCaps &caps_;
    CapabilityCache &cache_;
    bool down_one_usable_;
    int row_ = -1, col_ = -1; // -1 when unknown
    bool exact_ = false;
};

} // namespace textwin::detail

#endif

/*
 * Prices the ways to reach a cell in bytes, then writes the shortest. cheapest() starts with the
 * absolute address or home and, where the current position is known, compares it with a vertical
 * step plus a horizontal one, with and without a carriage return between them. The resulting
 * Motion holds the choice and its counts, so write() has nothing left to decide. A Motion holds
 * only from the position it was worked out for, which move_to() updates after writing.
 */
#include "cursor_motion.h"

#include <cstdlib>

namespace textwin::detail {

namespace {

// A capability of its own is repeated at most this many times.
constexpr int kMaxRepeats = 4;

void repeat(std::string &out, const std::string &text, int times) {
    for (int i = 0; i < times; ++i) {
        out += text;
    }
}

} // namespace

// With output processing on, a line feed may also return to column 0, which would spoil the column
// that the horizontal step is counted from.
CursorMotion::CursorMotion(const TerminalCaps &caps, CapabilityCache &cache,
                           bool newline_moves_down)
    : caps_(caps), cache_(cache), down_one_usable_(caps.cursor_down != "\n" || newline_moves_down) {
}

// The shortest of one capability repeated n times, its parameterised form
// and the absolute one, the first of equals.
CursorMotion::Steps CursorMotion::vertical(int down, int row) {
    Steps best;
    // Already on the row: a possible step of kind kNone and length 0, which adds nothing to the
    // total and writes nothing.
    if (down == 0) {
        best.possible = true;
        return best;
    }
    const int n = std::abs(down);
    const auto consider = [&](Steps::Kind kind, int count, size_t length) {
        // Length 0 is taken as a capability the terminal lacks, so it cannot win as the shortest.
        if (length > 0 && (!best.possible || length < best.length)) {
            best = {kind, true, count, length};
        }
    };
    const std::string &one = down > 0 ? caps_.cursor_down : caps_.cursor_up;
    // Three rows down with a one-byte cursor_down cost 3 bytes, against 4 for a parameterised ESC
    // [ 3 B, so the repeat wins.
    if ((down < 0 || down_one_usable_) && n <= kMaxRepeats) {
        consider(Steps::kRepeated, n, one.size() * static_cast<size_t>(n));
    }
    consider(Steps::kParameterised, n,
             cache_.length(down > 0 ? Capability::kParmDown : Capability::kParmUp, n));
    consider(Steps::kAbsolute, row, cache_.length(Capability::kRowAddress, row));
    return best;
}

CursorMotion::Steps CursorMotion::horizontal(int from, int col) {
    Steps best;
    const int right = col - from;
    if (right == 0) {
        best.possible = true;
        return best;
    }
    const int n = std::abs(right);
    const auto consider = [&](Steps::Kind kind, int count, size_t length) {
        if (length > 0 && (!best.possible || length < best.length)) {
            best = {kind, true, count, length};
        }
    };
    if (n <= kMaxRepeats) {
        const std::string &one = right > 0 ? caps_.cursor_right : caps_.cursor_left;
        consider(Steps::kRepeated, n, one.size() * static_cast<size_t>(n));
    }
    consider(Steps::kParameterised, n,
             cache_.length(right > 0 ? Capability::kParmRight : Capability::kParmLeft, n));
    // The count is the target column itself here, not a distance, because the absolute form takes
    // it as its parameter.
    consider(Steps::kAbsolute, col, cache_.length(Capability::kColumnAddress, col));
    return best;
}

CursorMotion::Motion CursorMotion::cheapest(int row, int col) {
    Motion best;
    best.row = row;
    best.col = col;
    best.length = cache_.length(Capability::kCursorAddress, row, col);
    // Home needs no parameters and also wins when it is as long as the address.
    if (row == 0 && col == 0 && !caps_.cursor_home.empty() &&
        caps_.cursor_home.size() <= best.length) {
        best.home = true;
        best.length = caps_.cursor_home.size();
    }
    if (!known()) {
        return best;
    }
    // Up or down first, then along the row from where the cursor is or
    // from the row's start.
    const Steps up_down = vertical(row - row_, row);
    // A horizontal step or a carriage return cannot change the row, so the address or home chosen
    // above stands.
    if (!up_down.possible) {
        return best;
    }
    const auto consider = [&](bool carriage_return, const Steps &along) {
        const size_t length =
            up_down.length + (carriage_return ? caps_.carriage_return.size() : 0) + along.length;
        // From row 5, column 40 to row 6, column 0, a one-byte line feed and a carriage return
        // cost 2 bytes, where ESC [ 7 ; 1 H costs 6. On a tie the address or home stays.
        if (along.possible && length < best.length) {
            best.address = best.home = false;
            best.carriage_return = carriage_return;
            best.down = row > row_;
            // After a carriage return the step starts at column 0, so it goes right even when the
            // target lies left of the old column.
            best.right = col > (carriage_return ? 0 : col_);
            best.vertical = up_down;
            best.horizontal = along;
            best.length = length;
        }
    };
    consider(false, horizontal(col_, col));
    if (!caps_.carriage_return.empty()) {
        consider(true, horizontal(0, col));
    }
    return best;
}

void CursorMotion::write(const Motion &motion, std::string &out) {
    // Tested before address, which is still true when home was chosen.
    if (motion.home) {
        out += caps_.cursor_home;
        return;
    }
    if (motion.address) {
        out += cache_.formatted(Capability::kCursorAddress, motion.row, motion.col).text;
        return;
    }
    const auto write_steps = [&](const Steps &steps, const std::string &one, Capability many,
                                 Capability absolute) {
        switch (steps.kind) {
        case Steps::kNone:
            break;
        case Steps::kRepeated:
            repeat(out, one, steps.count);
            break;
        case Steps::kParameterised:
            out += cache_.formatted(many, steps.count).text;
            break;
        case Steps::kAbsolute:
            out += cache_.formatted(absolute, steps.count).text;
            break;
        }
    };
    write_steps(motion.vertical, motion.down ? caps_.cursor_down : caps_.cursor_up,
                motion.down ? Capability::kParmDown : Capability::kParmUp, Capability::kRowAddress);
    if (motion.carriage_return) {
        out += caps_.carriage_return;
    }
    write_steps(motion.horizontal, motion.right ? caps_.cursor_right : caps_.cursor_left,
                motion.right ? Capability::kParmRight : Capability::kParmLeft,
                Capability::kColumnAddress);
}

} // namespace textwin::detail

#include "cursor_motion.h"

#include <cstdlib>

namespace textwin::detail {

namespace {

const std::string kNothing;

void repeat(std::string &out, const std::string &text, int times) {
    for (int i = 0; i < times; ++i) {
        out += text;
    }
}

// A way to move the cursor: up to three capability strings, the first and
// the last repeated, and their length in bytes.
struct Motion {
    const std::string *first = nullptr;
    int first_times = 0;
    const std::string *middle = nullptr;
    const std::string *last = nullptr;
    int last_times = 0;
    size_t length = 0;
    bool possible = false;

    void append_to(std::string &out) const {
        repeat(out, *first, first_times);
        if (middle != nullptr) {
            out += *middle;
        }
        repeat(out, *last, last_times);
    }
};

// The shortest of one capability repeated n times (up to 4), its
// parameterised form and an absolute one, as (text, times); times 0 when
// none is possible.
struct Steps {
    const std::string *text = nullptr;
    int times = 0;
    size_t length() const {
        return text != nullptr ? text->size() * static_cast<size_t>(times) : 0;
    }
};

Steps shortest(const std::string &one, bool one_usable, const std::string &many,
               const std::string &absolute, int n) {
    Steps best;
    const auto consider = [&](const std::string &text, int times) {
        if (!text.empty() &&
            (best.times == 0 || text.size() * static_cast<size_t>(times) < best.length())) {
            best = {&text, times};
        }
    };
    if (one_usable && n <= 4) {
        consider(one, n);
    }
    consider(many, 1);
    consider(absolute, 1);
    return best;
}

} // namespace

void CursorMotion::move_to(int row, int col, std::string &out) {
    if (row == row_ && col == col_) {
        return;
    }
    Motion best;
    best.first = &cache_.formatted(caps_.cursor_address, row, col);
    best.first_times = 1;
    best.length = best.first->size();
    if (row == 0 && col == 0 && !caps_.cursor_home.empty() &&
        caps_.cursor_home.size() <= best.length) {
        best.first = &caps_.cursor_home;
        best.length = caps_.cursor_home.size();
    }
    if (row_ >= 0 && col_ >= 0) {
        // Up or down first, then along the row from where the cursor is or
        // from the row's start.
        Steps vertical{&kNothing, 0};
        const int down = row - row_;
        if (down != 0) {
            const int n = std::abs(down);
            const std::string &one = down > 0 ? caps_.cursor_down : caps_.cursor_up;
            const bool one_usable = one != "\n" || newline_moves_down_;
            vertical = shortest(one, one_usable,
                                cache_.formatted(down > 0 ? caps_.parm_down : caps_.parm_up, n),
                                cache_.formatted(caps_.row_address, row), n);
        }
        const auto along = [&](int from) {
            const int right = col - from;
            if (right == 0) {
                return Steps{&kNothing, 0};
            }
            const int n = std::abs(right);
            return shortest(right > 0 ? caps_.cursor_right : caps_.cursor_left, true,
                            cache_.formatted(right > 0 ? caps_.parm_right : caps_.parm_left, n),
                            cache_.formatted(caps_.column_address, col), n);
        };
        if (down == 0 || vertical.times > 0) {
            const auto consider = [&](const std::string *middle, Steps horizontal) {
                const bool moves = col == (middle != nullptr ? 0 : col_) || horizontal.times > 0;
                const size_t length = vertical.length() + (middle != nullptr ? middle->size() : 0) +
                                      horizontal.length();
                if (moves && length < best.length) {
                    best = {vertical.text,    vertical.times, middle, horizontal.text,
                            horizontal.times, length,         true};
                    if (best.last == nullptr) {
                        best.last = &kNothing;
                    }
                }
            };
            consider(nullptr, along(col_));
            if (!caps_.carriage_return.empty()) {
                consider(&caps_.carriage_return, along(0));
            }
        }
    }
    if (best.last == nullptr) {
        best.last = &kNothing;
    }
    best.append_to(out);
    row_ = row;
    col_ = col;
}

} // namespace textwin::detail

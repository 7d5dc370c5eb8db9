// A string's output gathered for a display that no provider watches call by
// call (window_cells_in_runs): the cells into runs along a row, each
// written with one scr_put_row, and the hardware cursor placed once, where
// the last character would have left it.
#ifndef TEXTWIN_WINDOW_CELL_RUNS_H
#define TEXTWIN_WINDOW_CELL_RUNS_H

#include <cstddef>

#include "cells.h"
#include "status.h"
#include "window_cells.h"
#include <textwin/window.h>

namespace textwin::detail {

class CellRuns {
  public:
    void put(const Window *, int16_t x, int16_t y, Cell cell) {
        continue_at(x, y);
        cells_[count_++] = cell;
    }
    // The characters text[0 .. n) as w's cells from (x, y) rightwards.
    void put_text(const Window *w, int16_t x, int16_t y, const unsigned char *text, size_t n) {
        while (n > 0) {
            continue_at(x, y);
            const size_t take = n < kRun - count_ ? n : kRun - count_;
            for (size_t i = 0; i < take; ++i) {
                cells_[count_ + i] = window_cell(w, text[i]);
            }
            count_ += take;
            text += take;
            n -= take;
            x = static_cast<int16_t>(x + take);
        }
    }
    void flush() {
        if (count_ > 0) {
            scr_put_row(x_, y_, cells_, count_);
            count_ = 0;
        }
    }
    // Notes the hardware cursor's place on w's cursor, as a character's
    // output would place it, and returns the status.
    WinStatus follow(const Window *w) {
        cursor_x_ = static_cast<int16_t>(w->left + w->col);
        cursor_y_ = static_cast<int16_t>(w->top + w->row);
        followed_ = true;
        return window_status(w);
    }
    // Writes what is gathered and places the cursor, if a character did.
    void finish(const Window *w) {
        flush();
        if (followed_) {
            window_place_cursor(w, cursor_x_, cursor_y_);
        }
    }

  private:
    static constexpr size_t kRun = 128;

    // Writes the run unless (x, y) continues it and it has room.
    void continue_at(int16_t x, int16_t y) {
        if (count_ == kRun || y != y_ || x != static_cast<int16_t>(x_ + count_)) {
            flush();
            x_ = x;
            y_ = y;
        }
    }

    Cell cells_[kRun];
    size_t count_ = 0;
    int16_t x_ = 0, y_ = 0;
    int16_t cursor_x_ = 0, cursor_y_ = 0;
    bool followed_ = false;
};

} // namespace textwin::detail

#endif

// A part of a display row shifted sideways, as an insert or a delete
// leaves it: the change the front end's planner answers with insert- and
// delete-character. Shared by the randomized renderer test and its fuzz
// target.
#ifndef TEXTWIN_TESTS_ROW_SHIFT_H
#define TEXTWIN_TESTS_ROW_SHIFT_H

#include <textwin/simulated_display.h>

// Shifts columns first .. last of row on page by `by` cells, right or left;
// the cells that come in are fresh.
inline void shift_row(textwin::SimulatedDisplay &display, int page, int row, int first, int last,
                      int by, bool right, Cell fresh) {
    if (right) {
        for (int col = last; col >= first; --col) {
            display.set_cell(page, col, row,
                             col - by >= first ? display.cell(page, col - by, row) : fresh);
        }
    } else {
        for (int col = first; col <= last; ++col) {
            display.set_cell(page, col, row,
                             col + by <= last ? display.cell(page, col + by, row) : fresh);
        }
    }
}

#endif

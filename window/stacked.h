// Opening, closing and moving a stacked window, for win_open, win_close and
// win_move.
#ifndef TEXTWIN_WINDOW_STACKED_H
#define TEXTWIN_WINDOW_STACKED_H

#include "stacking.h"

namespace textwin::detail {

// Puts the new window w (its record and save-under allocated, its
// geometry set) on top of the stack of scr_page, framed and blank. False,
// with nothing changed, when memory is short.
bool open_stacked(Window *w, const BorderSet *border);

// Takes w off the screen and out of its stack; puts the cursor back when it
// was on top. The caller frees the record.
void close_stacked(const Stacked &s);

// Moves w, shown or hidden, keeping its place in the order.
void move_stacked(const Stacked &s, int16_t left, int16_t top);

} // namespace textwin::detail

#endif

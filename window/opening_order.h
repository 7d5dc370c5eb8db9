// The windows open, in the order of opening: the newest of them is the one
// win_move takes when it is not stacked.
#ifndef TEXTWIN_WINDOW_OPENING_ORDER_H
#define TEXTWIN_WINDOW_OPENING_ORDER_H

#include <textwin/window.h>

namespace textwin::detail {

// Makes room to note one more window; false when memory is short, with
// nothing changed. win_open asks before it draws anything.
bool make_room_to_open();

// Notes w, just opened, as the newest open window; the room is there after
// make_room_to_open.
void note_opened(const Window *w);

// Forgets w, closing.
void note_closed(const Window *w);

// Whether w is one of the open windows.
bool is_open(const Window *w);

// The newest window still open (the one opened last once those opened
// after it have closed); NULL when none is.
const Window *newest_open_window();

} // namespace textwin::detail

#endif

// Which part of the display a terminal shows when it is smaller than the
// display, and how the cursor looks. Pure functions, no terminal needed.
#ifndef TEXTWIN_TERMINAL_VIEWPORT_H
#define TEXTWIN_TERMINAL_VIEWPORT_H

#include <string>

namespace textwin::detail {

// The display cells from (left, top), columns x rows of them, drawn at the
// terminal's top left; status_line: the terminal's last row tells what is
// hidden.
struct Viewport {
    int left = 0, top = 0;
    int columns = 0, rows = 0;
    bool status_line = false;

    bool operator==(const Viewport &) const = default;
};

// The viewport for a display on a terminal, moved from previous only as far
// as needed to keep the cursor (clamped onto the display) in view.
Viewport follow_cursor(const Viewport &previous, int display_columns, int display_rows,
                       int terminal_columns, int terminal_rows, int cursor_col, int cursor_row);

// The status line's text: what the viewport hides and the terminal size that
// shows everything.
std::string hidden_part_message(const Viewport &viewport, int display_columns, int display_rows);

enum class CursorLook { kHidden, kUnderline, kBlock };

// The cursor for a shape of scan lines start..end in mode_byte (bit 7
// ignored): hidden when start lies below end or is 0x20 or above (bit 5
// switches it off), a block when the shape covers more than half of the
// mode's character cell, else an underline.
CursorLook cursor_look(int start, int end, int mode_byte);

} // namespace textwin::detail

#endif

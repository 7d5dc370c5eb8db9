/*
 * Works out which display cells fit on a smaller terminal, the text that tells what is cut off,
 * and the cursor's form. follow_cursor settles the viewport's size first, because the offset on
 * each axis depends on how many cells are visible. hidden_part_message then reads that viewport
 * against the same display size. Nothing is kept between calls: the caller hands the previous
 * viewport back in.
 */
#include "viewport.h"

#include <algorithm>

#include <textwin/video_modes.h>

namespace textwin::detail {

namespace {

// The first visible index along one axis: unchanged while the cursor is in
// view, else just far enough to bring it in.
int follow(int first, int visible, int size, int cursor) {
    cursor = std::clamp(cursor, 0, size - 1);
    if (cursor < first) {
        first = cursor;
    } else if (cursor >= first + visible) {
        // Puts the cursor on the last visible cell: with 25 visible from 0 and the cursor at 30,
        // first becomes 6 and 6..30 shows.
        first = cursor - visible + 1;
    }
    // An offset kept from a smaller terminal could run past the display's end: at size 80, going
    // from 40 visible to 80 pulls first back to 0.
    return std::clamp(first, 0, size - visible);
}

std::string range(const char *what, int first, int count, int total) {
    return std::string(what) + " " + std::to_string(first + 1) + "-" +
           std::to_string(first + count) + " of " + std::to_string(total);
}

} // namespace

Viewport follow_cursor(const Viewport &previous, int display_columns, int display_rows,
                       int terminal_columns, int terminal_rows, int cursor_col, int cursor_row) {
    Viewport view;
    const bool too_small = terminal_columns < display_columns || terminal_rows < display_rows;
    // A terminal of one row keeps that row for the display.
    view.status_line = too_small && terminal_rows >= 2;
    view.columns = std::clamp(terminal_columns, 1, display_columns);
    view.rows = std::clamp(terminal_rows - (view.status_line ? 1 : 0), 1, display_rows);
    view.left = follow(previous.left, view.columns, display_columns, cursor_col);
    view.top = follow(previous.top, view.rows, display_rows, cursor_row);
    return view;
}

std::string hidden_part_message(const Viewport &viewport, int display_columns, int display_rows) {
    std::string shown;
    if (viewport.rows < display_rows) {
        shown = range("rows", viewport.top, viewport.rows, display_rows);
    }
    if (viewport.columns < display_columns) {
        shown += (shown.empty() ? "" : ", ") +
                 range("columns", viewport.left, viewport.columns, display_columns);
    }
    return "Showing " + shown + "; enlarge the terminal to " + std::to_string(display_columns) +
           "x" + std::to_string(display_rows) + " to see it all";
}

CursorLook cursor_look(int start, int end, int mode_byte) {
    if (start > end || start >= 0x20) {
        return CursorLook::kHidden;
    }
    const VideoMode *mode = video_mode(video_mode_number(mode_byte));
    const int cell_lines = mode != nullptr ? mode->cell_lines : 8;
    // Doubling avoids rounding half a cell: of 8 lines, 4..7 gives 8 and stays an underline, 3..7
    // gives 10 and is a block.
    return (end - start + 1) * 2 > cell_lines ? CursorLook::kBlock : CursorLook::kUnderline;
}

} // namespace textwin::detail

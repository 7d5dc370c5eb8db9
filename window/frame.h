// The frame rectangle of a window: its size, its border, and its cells read
// and written row by row in the order of the save buffer.
#ifndef TEXTWIN_WINDOW_FRAME_H
#define TEXTWIN_WINDOW_FRAME_H

#include <textwin/window.h>

namespace textwin::detail {

// The frame rectangle's size; a geometry below 1 x 1 gives no cells at all,
// so the save-under can never run past its buffer.
int frame_columns(const Window *w);
int frame_rows(const Window *w);

// Draws border around the interior of w.
void draw_frame(const Window *w, const BorderSet *border);

// The cells of the frame rectangle with corner (left, top) into cells, row
// by row; and cells written back there the same way.
void read_frame_cells(const Window *w, int16_t left, int16_t top, Cell *cells);
void write_frame_cells(const Window *w, int16_t left, int16_t top, const Cell *cells);

} // namespace textwin::detail

#endif

// The frame rectangle: its geometry, its border and its cells as rows.
#include "frame.h"

namespace textwin::detail {

int frame_columns(const Window *w) {
    return w->width + 2 > 0 ? w->width + 2 : 0;
}

int frame_rows(const Window *w) {
    return w->height + 2 > 0 ? w->height + 2 : 0;
}

void draw_frame(const Window *w, const BorderSet *border) {
    const int16_t right = static_cast<int16_t>(w->left + w->width + 1);
    const int16_t bottom = static_cast<int16_t>(w->top + w->height + 1);
    // A width below 0 would reach the service as a count near 65535.
    const bool edges = w->width > 0;
    scr_put_cell(w->left, w->top, border->top_left);
    if (edges) {
        scr_put_cells(static_cast<int16_t>(w->left + 1), w->top, w->width, border->horizontal);
    }
    scr_put_cell(right, w->top, border->top_right);
    // Rows counted in int: a bottom edge past 32767 wraps in 16 bits.
    for (int y = w->top + 1; y < w->top + w->height + 1; ++y) {
        scr_put_cell(w->left, static_cast<int16_t>(y), border->vertical);
        scr_put_cell(right, static_cast<int16_t>(y), border->vertical);
    }
    scr_put_cell(w->left, bottom, border->bottom_left);
    if (edges) {
        scr_put_cells(static_cast<int16_t>(w->left + 1), bottom, w->width, border->horizontal);
    }
    scr_put_cell(right, bottom, border->bottom_right);
}

void read_frame_cells(const Window *w, int16_t left, int16_t top, Cell *cells) {
    const auto columns = static_cast<size_t>(frame_columns(w));
    for (int y = 0; y < frame_rows(w); ++y, cells += columns) {
        scr_get_row(left, static_cast<int16_t>(top + y), cells, columns);
    }
}

void write_frame_cells(const Window *w, int16_t left, int16_t top, const Cell *cells) {
    const auto columns = static_cast<size_t>(frame_columns(w));
    for (int y = 0; y < frame_rows(w); ++y, cells += columns) {
        scr_put_row(left, static_cast<int16_t>(top + y), cells, columns);
    }
}

} // namespace textwin::detail

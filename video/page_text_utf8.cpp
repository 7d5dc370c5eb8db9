// A page's text as UTF-8 through the video services, for C programs.
#include <algorithm>

#include "bounded_text.h"
#include <textwin/cp437.h>
#include <textwin/screen.h>

extern "C" {

size_t scr_page_text_utf8(int16_t columns, int16_t rows, char *buffer, size_t size) {
    // The services take columns and rows as bytes, so anything past 256 would wrap round and
    // repeat cells; negative sizes become 0.
    const int width = std::clamp<int>(columns, 0, 256);
    const int height = std::clamp<int>(rows, 0, 256);
    // Each scr_get_cell moves the cursor to the cell it reads, so the position is saved here and
    // put back after the loops.
    const uint16_t cursor = int10_get_cursor_pos(scr_page);
    textwin::detail::BoundedText text(buffer, size);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const Cell cell = scr_get_cell(static_cast<int16_t>(col), static_cast<int16_t>(row));
            text.append(textwin::cp437_to_utf8(cell & 0xFF));
        }
        text.append("\n");
    }
    int10_set_cursor_pos(static_cast<int16_t>(cursor & 0xFF), static_cast<int16_t>(cursor >> 8),
                         scr_page);
    return text.finish();
}

} // extern "C"

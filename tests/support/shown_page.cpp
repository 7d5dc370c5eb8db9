/*
 * Copies the state of a display's active page into a value that later drawing can't change; the
 * bell count is the caller's.
 */
#include "shown_page.h"

using namespace textwin;

ShownPage capture_shown_page(const SimulatedDisplay &display, int bells) {
    ShownPage page;
    const int shown = display.active_page();
    page.columns = display.columns();
    page.rows = display.rows();
    page.mode = display.mode();
    page.cells.reserve(static_cast<size_t>(page.columns * page.rows));
    for (int row = 0; row < page.rows; ++row) {
        for (int col = 0; col < page.columns; ++col) {
            // Row by row, the order ShownPage::cell indexes: with 80 columns, column 3 of row 2 is
            // entry 2 * 80 + 3 = 163.
            page.cells.push_back(display.cell(shown, col, row));
        }
    }
    page.cursor_col = display.cursor_col(shown);
    page.cursor_row = display.cursor_row(shown);
    page.cursor_start = display.cursor_start();
    page.cursor_end = display.cursor_end();
    for (int colour = 0; colour < 16; ++colour) {
        page.colours[static_cast<size_t>(colour)] = display.attribute_rgb(colour);
    }
    page.blink = display.blink();
    page.bells = bells;
    return page;
}

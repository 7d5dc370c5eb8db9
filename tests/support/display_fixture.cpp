/*
 * Turns the cells of a simulated display into values a test can compare. The two dumps make text
 * pictures of a rectangle, from the low byte of a cell for characters and the high byte for
 * attributes. The pattern fill and the snapshot work on whole pages: fill, snapshot, run the code
 * under test, then snapshot again and compare.
 */
#include "display_fixture.h"

#include <cstdio>

using namespace textwin;

std::string dump_chars(const SimulatedDisplay &display, int page, int left, int top, int width,
                       int height) {
    std::string picture;
    for (int row = top; row < top + height; ++row) {
        for (int col = left; col < left + width; ++col) {
            const int ch = display.cell(page, col, row) & 0xFF;
            picture += ch >= 0x20 && ch < 0x7F ? static_cast<char>(ch) : '?';
        }
        picture += '\n';
    }
    return picture;
}

std::string dump_attrs(const SimulatedDisplay &display, int page, int left, int top, int width,
                       int height) {
    std::string picture;
    for (int row = top; row < top + height; ++row) {
        for (int col = left; col < left + width; ++col) {
            // Two hex digits and the terminating zero.
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", display.cell(page, col, row) >> 8);
            picture += hex;
        }
        picture += '\n';
    }
    return picture;
}

void fill_pattern(SimulatedDisplay &display, int page) {
    for (int row = 0; row < display.rows(); ++row) {
        for (int col = 0; col < display.columns(); ++col) {
            // Cells are numbered row by row. As 7 and 256 share no factor, a character comes back
            // only after 256 cells. On page 1 cell 0 gets character 31 and attribute 1, the word
            // 0x011F.
            const int n = row * display.columns() + col;
            const Cell ch = static_cast<Cell>((n * 7 + page * 31) & 0xFF);
            const Cell attr = static_cast<Cell>((n * 13 + row + page) & 0xFF);
            display.set_cell(page, col, row, static_cast<Cell>(attr << 8 | ch));
        }
    }
}

DisplaySnapshot snapshot(const SimulatedDisplay &display) {
    DisplaySnapshot shot{{}, {}, display.active_page()};
    for (int page = 0; page < display.pages(); ++page) {
        for (int row = 0; row < display.rows(); ++row) {
            for (int col = 0; col < display.columns(); ++col) {
                shot.cells.push_back(display.cell(page, col, row));
            }
        }
        shot.cursors.push_back(display.cursor_col(page));
        shot.cursors.push_back(display.cursor_row(page));
    }
    // The cursor's shape belongs to the display and not to a page, so it is stored once, behind
    // the pages' positions.
    shot.cursors.push_back(display.cursor_start());
    shot.cursors.push_back(display.cursor_end());
    return shot;
}

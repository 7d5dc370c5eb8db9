// The program the front end's end-to-end tests drive: the prepared screen
// on terminal_run, with one small change per key.
//
//   c  toggles one cell          l  rewrites one row      f  rewrites every cell
//   1  block cursor (0/11)       2  underline (10/11)     3  cursor off (15/14)
//   j  cursor to (79, 24)        k  cursor to (0, 0)      w  show page 1
//   p  prints a line to standard output                   b  rings the bell
//   q  returns 0                 e  returns 3             o  overflows the stack
// Any other key is logged as hex codes on the key-log row.
#include <cstdio>

#include "prepared_screen.h"
#include <textwin/int10.h>
#include <textwin/terminal.h>

using namespace textwin;

namespace {

// Recurses until the stack is used up; each frame is kept by its use after
// the call, so nothing turns the recursion into a loop.
int overflow_stack(volatile int *below, long depth) {
    volatile int frame[1024];
    frame[0] = below != nullptr ? below[0] + 1 : 0;
    if (depth < 0) { // never: the depth only grows
        return frame[0];
    }
    return overflow_stack(frame, depth + 1) + frame[0];
}

int run(SimulatedDisplay &display, Console &console) {
    int log_col = 0;
    uint8_t line_char = 'a';
    uint8_t full_char = 'A';
    while (true) {
        const uint8_t key = console.read_key();
        switch (key) {
        case 'q':
            return 0;
        case 'e':
            return 3;
        case 'o':
            return overflow_stack(nullptr, 0);
        case 'c': {
            const Cell now = display.cell(0, kOneCellCol, kOneCellRow);
            display.set_cell(0, kOneCellCol, kOneCellRow, (now & 0xFF) == 'X' ? 0x0F59 : 0x0F58);
            break;
        }
        case 'l':
            for (int col = 0; col < display.columns(); ++col) {
                display.set_cell(0, col, kOneLineRow, static_cast<Cell>(0x0A00 | line_char));
            }
            line_char = line_char == 'z' ? 'a' : static_cast<uint8_t>(line_char + 1);
            break;
        case 'f':
            for (int row = 0; row < display.rows(); ++row) {
                for (int col = 0; col < display.columns(); ++col) {
                    const int attribute = 0x10 * (row % 8) + (col % 16);
                    display.set_cell(0, col, row, static_cast<Cell>(attribute << 8 | full_char));
                }
            }
            full_char = full_char == 'Z' ? 'A' : static_cast<uint8_t>(full_char + 1);
            break;
        case '1':
            int10_set_cursor_type(0, 11);
            break;
        case '2':
            int10_set_cursor_type(10, 11);
            break;
        case '3':
            int10_set_cursor_type(15, 14);
            break;
        case 'j':
            int10_set_cursor_pos(79, 24, 0);
            break;
        case 'k':
            int10_set_cursor_pos(0, 0, 0);
            break;
        case 'w':
            int10_select_page(1);
            break;
        case 'p':
            console.print("kept for standard output\n");
            break;
        case 'b':
            console.put_char(7);
            break;
        default: {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02x ", key);
            for (int i = 0; i < 3; ++i) {
                display.set_cell(0, log_col + i, kKeyLogRow, static_cast<Cell>(0x0700 | hex[i]));
            }
            log_col = (log_col + 3) % 78;
            break;
        }
        }
    }
}

} // namespace

int main() {
    SimulatedDisplay display;
    display.install();
    prepare_screen(display);
    int10_set_cursor_pos(kCursorCol, kCursorRow, 0);
    return terminal_run(display, [&](Console &console) { return run(display, console); });
}

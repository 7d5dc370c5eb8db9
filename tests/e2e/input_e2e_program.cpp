// The program the input services' end-to-end tests drive: it waits for any
// input with Console::wait_input and answers through the mouse services,
// the keyboard services and the terminal's size, one row each.
//
//   row 0  what the last wait returned, and a count of each kind
//   row 1  the last key (read with int16 10h), its shift flags (12h)
//   row 2  the mouse: position and buttons (03h), presses and releases per
//          button (05h, 06h), the wheel steps, the motion (0Bh), the shift
//          flags (12h)
//   row 3  the terminal's size
//   row 4  the answer to the last command key
//
// Keys: r resets the mouse (row 4: "reset AX BX"), s and h show and hide
// the pointer, f fills the keyboard buffer with 'A' through 05h (row 4:
// "stored N"), c reads one key through the Console instead (row 4:
// "console XXXX"), t waits with a 50 ms timeout once (row 4: "timeout N"),
// g fits the display to the terminal, v puts the cursor on the display's
// last row (a smaller terminal then shows the bottom part), q ends.
//
// With INPUT_E2E_LOG set, rows 1, 2 and 4 are also appended to that file
// each time they change, one line each, for a terminal whose screen the
// test cannot read (a real xterm).
#include <cstdio>
#include <cstdlib>
#include <string>

#include <textwin/int10.h>
#include <textwin/int16.h>
#include <textwin/int33.h>
#include <textwin/terminal.h>

using namespace textwin;

namespace {

FILE *logged_rows = nullptr;

void show(SimulatedDisplay &display, int row, const std::string &text) {
    if (logged_rows != nullptr && (row == 1 || row == 2 || row == 4)) {
        std::fprintf(logged_rows, "%d %s\n", row, text.c_str());
        std::fflush(logged_rows);
    }
    for (int col = 0; col < display.columns(); ++col) {
        const char ch = col < static_cast<int>(text.size()) ? text[static_cast<size_t>(col)] : ' ';
        display.set_cell(0, col, row, static_cast<Cell>(0x0700 | static_cast<uint8_t>(ch)));
    }
}

std::string format(const char *pattern, int a, int b = 0, int c = 0, int d = 0) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, a, b, c, d);
    return text;
}

std::string mouse_line() {
    int16_t x = 0, y = 0;
    const uint16_t buttons = int33_get_position(&x, &y);
    std::string line = format("pos %d,%d b%d", x, y, buttons);
    for (uint16_t button = 0; button < 3; ++button) {
        uint16_t presses = 0, releases = 0;
        int16_t px = 0, py = 0, rx = 0, ry = 0;
        int33_press_info(button, &presses, &px, &py);
        int33_release_info(button, &releases, &rx, &ry);
        line += format(" %d:%d", button, presses) + format("@%d,%d", px, py) +
                format("/%d", releases) + format("@%d,%d", rx, ry);
    }
    int16_t dx = 0, dy = 0;
    int33_read_motion(&dx, &dy);
    line += format(" w%d m%d,%d", int33_read_wheel(), dx, dy);
    line += format(" s%04x", int16_extended_shift_flags());
    return line;
}

int run(SimulatedDisplay &display, Console &console) {
    int counts[4] = {};
    static const char *const kNames[] = {"timeout", "key", "mouse", "resize"};
    show(display, 0, "ready");
    while (true) {
        const int what = console.wait_input(-1);
        ++counts[what];
        show(display, 0,
             std::string(kNames[what]) + format(" k%d m%d r%d t%d", counts[TW_INPUT_KEY],
                                                counts[TW_INPUT_MOUSE], counts[TW_INPUT_RESIZE],
                                                counts[TW_INPUT_TIMEOUT]));
        if (what == TW_INPUT_MOUSE) {
            show(display, 2, mouse_line());
            continue;
        }
        if (what == TW_INPUT_RESIZE) {
            const TerminalSize size = console.terminal_size();
            show(display, 3, format("size %dx%d", size.columns, size.rows));
            continue;
        }
        const uint16_t key = int16_read_extended_key();
        show(display, 1, format("key %04x shifts %04x", key, int16_extended_shift_flags()));
        switch (key & 0xFF) {
        case 'r': {
            uint16_t buttons = 0;
            const uint16_t ax = int33_reset(&buttons);
            show(display, 4, format("reset %04x %d", ax, buttons));
            break;
        }
        case 's':
            int33_show_pointer();
            show(display, 4, "shown");
            break;
        case 'h':
            int33_hide_pointer();
            show(display, 4, "hidden");
            break;
        case 'f': {
            int stored = 0;
            while (int16_store_key(0x1E41) == 0) {
                ++stored;
            }
            show(display, 4, format("stored %d", stored));
            break;
        }
        case 'c':
            show(display, 4, format("console %04x", console.read_keystroke()));
            break;
        case 't':
            show(display, 4, format("timeout %d", console.wait_input(50)));
            break;
        case 'g': {
            const TerminalSize size = console.terminal_size();
            display.set_text_size(size.columns, size.rows);
            show(display, 4, format("fitted %dx%d", display.columns(), display.rows()));
            break;
        }
        case 'v':
            int10_set_cursor_pos(0, static_cast<int16_t>(display.rows() - 1), 0);
            show(display, 4, "cursor at the bottom");
            break;
        case 'q':
            return 0;
        default:
            break;
        }
    }
}

} // namespace

int main() {
    if (const char *path = std::getenv("INPUT_E2E_LOG"); path != nullptr) {
        logged_rows = std::fopen(path, "a");
    }
    const TerminalSize size = textwin::terminal_size();
    SimulatedDisplay display;
    display.install();
    show(display, 3, format("size %dx%d", size.columns, size.rows));
    return terminal_run(display, [&](Console &console) { return run(display, console); });
}

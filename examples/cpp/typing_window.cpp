// Type into a window on a simulated display drawn in this terminal. The
// arrow keys, Home and End move, Backspace rubs out, Enter splits the line;
// Esc ends and prints the screen as it was left.
#include <textwin/page_dump.h>
#include <textwin/simulated_display.h>
#include <textwin/terminal.h>
#include <textwin/window.h>

using namespace textwin;

namespace {

constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kEnter = 0x0D;
constexpr uint8_t kEsc = 0x1B;

// Frame cells: the glyph in the low byte, the frame's attribute in the high.
constexpr BorderSet kDoubleLine = {0x1FC9, 0x1FBB, 0x1FC8, 0x1FBC, 0x1FBA, 0x1FCD};
constexpr BorderSet kSingleLine = {0x70DA, 0x70BF, 0x70C0, 0x70D9, 0x70B3, 0x70C4};

int type_into_window(SimulatedDisplay &display, Console &console) {
    Window *help = win_open(&kSingleLine, 44, 1, 30, 4, 0x70);
    Window *text = win_open(&kDoubleLine, 4, 4, 50, 12, 0x1E);
    if (help == nullptr || text == nullptr) {
        console.print("out of memory\n");
        return 1;
    }
    win_puts(help, "Typing into textwin\r\n\r\nEsc ends");

    win_goto(text, 1, 1);
    for (;;) {
        win_printf_at(1, 2, help, "line %2d, column %2d", text->row, text->col);
        win_goto(text, 0, 0); // the hardware cursor back onto the text
        const uint8_t key = console.read_key();
        if (key == kEsc) {
            break;
        }
        if (key == 0) {
            win_cursor_key(text, console.read_key()); // an extended key's scan code
        } else if (key == kEnter) {
            win_insert_char(text, '\n'); // the rest of the line moves down
            win_insert_char(text, '\r'); // and the cursor to its start
        } else if (key == kBackspace || key >= 0x20) {
            win_insert_char(text, key);
        }
    }

    console.print(page_text(display, display.active_page()).c_str());
    win_close(text);
    win_close(help);
    return 0;
}

} // namespace

int main() {
    SimulatedDisplay display; // mode 3, 80 x 25
    display.install();
    return terminal_run(
        display, [&display](Console &console) { return type_into_window(display, console); });
}

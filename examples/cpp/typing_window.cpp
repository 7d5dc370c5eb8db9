// Type into a window on a simulated display drawn in this terminal. The
// arrow keys, Home and End move, Backspace rubs out, Enter splits the line;
// Esc ends and prints the screen as it was left.
#include <textwin/attributes.h>
#include <textwin/keys.h>
#include <textwin/page_dump.h>
#include <textwin/simulated_display.h>
#include <textwin/terminal.h>
#include <textwin/window.h>

using namespace textwin;

namespace {

int type_into_window(SimulatedDisplay &display, Console &console) {
    const uint16_t help_colours = tw_attr(TW_BLACK, TW_LIGHT_GREY);
    const BorderSet help_frame = tw_single_border(help_colours);
    const BorderSet text_frame = tw_double_border(tw_attr(TW_WHITE, TW_BLUE));
    Window *help = win_open(&help_frame, 44, 1, 30, 4, help_colours);
    Window *text = win_open(&text_frame, 4, 4, 50, 12, tw_attr(TW_YELLOW, TW_BLUE));
    if (help == nullptr || text == nullptr) {
        console.print("out of memory\n");
        return 1;
    }
    win_puts(help, "Typing into textwin\r\n\r\nEsc ends");

    win_goto(text, 1, 1);
    for (;;) {
        win_printf_at(1, 2, help, "line %2d, column %2d", text->row, text->col);
        win_goto(text, 0, 0); // the hardware cursor back onto the text
        const uint16_t key = console.read_keystroke();
        if (key == TW_KEY_ESC) {
            break;
        }
        if (tw_key_char(key) == 0) {
            win_cursor_key(text, tw_key_scan(key)); // Home, End and the arrows move
        } else if (key == TW_KEY_ENTER) {
            win_insert_char(text, '\n'); // the rest of the line moves down
            win_insert_char(text, '\r'); // and the cursor to its start
        } else if (key == TW_KEY_BACKSPACE || tw_key_char(key) >= 0x20) {
            win_insert_char(text, tw_key_char(key));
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

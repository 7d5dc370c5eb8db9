// The program behind the click benchmark's pseudo-terminal: a window
// program on the terminal front end with the mouse reset (reporting on),
// waiting with Console::wait_input. A key writes its glyph into the window
// (a for the smiling face 0x01, b for 0x02); a left press writes the heart
// 0x03 at an even column, the diamond 0x04 at an odd one. Ends on q.
#include <textwin/int16.h>
#include <textwin/int33.h>
#include <textwin/simulated_display.h>
#include <textwin/terminal.h>
#include <textwin/window.h>

using namespace textwin;

namespace {

int answer(Console &console) {
    constexpr BorderSet kBorder = {0x02DA, 0x02BF, 0x02C0, 0x02D9, 0x02B3, 0x02C4};
    Window *w = win_open(&kBorder, 0, 0, 78, 23, 0x1E);
    int33_reset(nullptr);
    for (;;) {
        if (console.wait_input(-1) == TW_INPUT_KEY) {
            const uint16_t key = int16_read_extended_key();
            if ((key & 0xFF) == 'q') {
                break;
            }
            win_printf_at(1, 1, w, "%c", (key & 0xFF) == 'a' ? 0x01 : 0x02);
            continue;
        }
        uint16_t presses = 0;
        int16_t x = 0;
        int33_press_info(INT33_BUTTON_LEFT, &presses, &x, nullptr);
        int33_release_info(INT33_BUTTON_LEFT, nullptr, nullptr, nullptr);
        int33_get_position(nullptr, nullptr);
        if (presses > 0) {
            win_printf_at(1, 1, w, "%c", (x / 8) % 2 == 0 ? 0x03 : 0x04);
        }
    }
    win_close(w);
    return 0;
}

} // namespace

int main() {
    SimulatedDisplay display;
    display.install();
    return terminal_run(display, answer);
}

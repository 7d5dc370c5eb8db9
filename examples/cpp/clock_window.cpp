// A framed window on a simulated display drawn in this terminal, showing
// the time of day and updated every second with no key pressed; Esc ends it.
#include <chrono>
#include <ctime>

#include <textwin/attributes.h>
#include <textwin/int10.h>
#include <textwin/keys.h>
#include <textwin/simulated_display.h>
#include <textwin/terminal.h>
#include <textwin/window.h>

using namespace textwin;

namespace {

// Milliseconds until the wall clock's next whole second.
int until_next_second() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto into_second = std::chrono::duration_cast<std::chrono::milliseconds>(now) % 1000;
    return static_cast<int>(1000 - into_second.count());
}

int show_clock(Console &console) {
    const BorderSet frame = tw_double_border(tw_attr(TW_YELLOW, TW_BLUE));
    Window *clock = win_open(&frame, 29, 10, 20, 3, tw_attr(TW_WHITE, TW_BLUE));
    if (clock == nullptr) {
        console.print("clock_window: out of memory\n");
        return 1;
    }
    int10_set_cursor_type(15, 14); // no cursor: the start line lies below the end
    win_printf_at(1, 3, clock, "    Esc ends it");
    for (;;) {
        const std::time_t now = std::time(nullptr);
        char text[16];
        std::strftime(text, sizeof text, "%H:%M:%S", std::localtime(&now));
        win_printf_at(7, 1, clock, "%s", text);
        // The display shows the new time while the wait runs; any key but Esc
        // only cuts the wait short.
        if (console.wait_keystroke(until_next_second()) == TW_KEY_ESC) {
            break;
        }
    }
    win_close(clock);
    return 0;
}

} // namespace

int main() {
    SimulatedDisplay display; // mode 3, 80 x 25
    display.install();
    return terminal_run(display, show_clock);
}

// The program behind the keystroke benchmark's pseudo-terminal.
//
//   keystroke_echo raw      the terminal in raw mode, every byte read
//                           written straight back: the floor of a round trip
//   keystroke_echo textwin  a framed window on the terminal front end, every
//                           key typed into it as the demo types (win_putc,
//                           the cursor after it), back to column 1 at the end
//                           of the row
//
// Both end on 'q'.
#include <termios.h>
#include <unistd.h>

#include <cstring>

#include <textwin/simulated_display.h>
#include <textwin/terminal.h>
#include <textwin/window.h>

using namespace textwin;

namespace {

int raw_echo() {
    termios modes{};
    tcgetattr(STDIN_FILENO, &modes);
    const termios saved = modes;
    cfmakeraw(&modes);
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    char bytes[64];
    for (;;) {
        const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
        if (count <= 0 || std::memchr(bytes, 'q', static_cast<size_t>(count)) != nullptr) {
            break;
        }
        if (write(STDOUT_FILENO, bytes, static_cast<size_t>(count)) != count) {
            break;
        }
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return 0;
}

int typing(Console &console) {
    constexpr BorderSet kBorder = {0x02DA, 0x02BF, 0x02C0, 0x02D9, 0x02B3, 0x02C4};
    constexpr int16_t kWidth = 78;
    Window *w = win_open(&kBorder, 0, 0, kWidth, 23, 0x1E);
    win_goto(w, 1, 1);
    for (;;) {
        const uint8_t key = console.read_key();
        if (key == 'q') {
            break;
        }
        if (w->col > kWidth) {
            win_goto(w, 1, 1);
        }
        win_putc(w, key);
        win_goto(w, w->col, w->row);
    }
    win_close(w);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc > 1 && std::strcmp(argv[1], "raw") == 0) {
        return raw_echo();
    }
    SimulatedDisplay display;
    display.install();
    return terminal_run(display, typing);
}

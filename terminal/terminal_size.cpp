// The terminal's size before terminal_run.
#include <textwin/terminal.h>

#include <sys/ioctl.h>
#include <unistd.h>

namespace textwin {

TerminalSize terminal_size() {
    winsize size{};
    if (ioctl(STDIN_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        return {};
    }
    return {size.ws_col, size.ws_row};
}

} // namespace textwin

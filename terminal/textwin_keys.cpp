// textwin-keys: shows, for each key pressed, the bytes the terminal sent and
// the PC key codes they become, until Esc is pressed twice. For finding out
// what an unusual terminal sends.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "terminal/key_decoder.h"
#include "terminal/terminal_console.h"
#include "terminal/terminal_signals.h"
#include "terminal/terminfo.h"

// Last: term.h defines macros with common names (columns, lines).
#include <curses.h>
#include <term.h>

using namespace textwin;
using namespace textwin::detail;

namespace {

// Application cursor keys as in the real program, and xterm's "meta sends
// Escape" so that Alt arrives as an Esc prefix.
constexpr const char *kTakeModes = "\033[?1036s\033[?1036h";
constexpr const char *kRestoreModes = "\033[?1036r";

std::string key_name(const std::vector<uint8_t> &codes) {
    static const std::pair<uint8_t, const char *> kExtended[] = {
        {0x03, "Ctrl-Space"}, {0x0F, "Shift-Tab"},  {0x47, "Home"},     {0x48, "Up"},
        {0x49, "PgUp"},       {0x4B, "Left"},       {0x4D, "Right"},    {0x4F, "End"},
        {0x50, "Down"},       {0x51, "PgDn"},       {0x52, "Ins"},      {0x53, "Del"},
        {0x73, "Ctrl-Left"},  {0x74, "Ctrl-Right"}, {0x75, "Ctrl-End"}, {0x77, "Ctrl-Home"},
        {0x85, "F11"},        {0x86, "F12"},        {0x8D, "Ctrl-Up"},  {0x91, "Ctrl-Down"},
    };
    if (codes.empty()) {
        return "(dropped)";
    }
    const uint8_t code = codes.back();
    if (codes.size() == 2) {
        if (code >= 0x3B && code <= 0x44) {
            return "F" + std::to_string(code - 0x3B + 1);
        }
        for (const auto &[scan_code, name] : kExtended) {
            if (scan_code == code) {
                return name;
            }
        }
        return "extended key";
    }
    switch (code) {
    case 0x08:
        return "Backspace";
    case 0x09:
        return "Tab";
    case 0x0D:
        return "Enter";
    case 0x1B:
        return "Esc";
    default:
        break;
    }
    if (code < 0x20) {
        return std::string("Ctrl-") + static_cast<char>('A' + code - 1);
    }
    return "character";
}

void show(const KeyEvent &key) {
    std::string bytes;
    for (const unsigned char b : key.bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x ", b);
        bytes += hex;
    }
    std::string codes;
    for (const uint8_t code : key.codes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x ", code);
        codes += hex;
    }
    std::printf("%-30s -> %-6s %s%s\r\n", bytes.c_str(), codes.c_str(), key_name(key.codes).c_str(),
                key.unmapped ? " (not in code page 437: bell)" : "");
    std::fflush(stdout);
}

} // namespace

int main() {
    if (!isatty(STDIN_FILENO)) {
        std::fprintf(stderr, "textwin-keys: standard input is not a terminal\n");
        return 2;
    }
    std::setlocale(LC_ALL, "");
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
        std::fprintf(stderr, "textwin-keys: cannot use this terminal type (check TERM)\n");
        return 2;
    }
    termios saved{};
    tcgetattr(STDIN_FILENO, &saved);
    // xterm's meta mode only where the terminal knows it.
    TerminalCaps caps;
    const bool meta_modes =
        load_terminal_caps(nullptr, STDOUT_FILENO, caps) && caps.xterm_meta_modes;
    const std::string restore = (meta_modes ? kRestoreModes : "") + terminfo_string("rmkx");
    signals_install(STDIN_FILENO, STDOUT_FILENO, saved, -1);
    signals_set_restore_bytes(restore);

    termios raw = saved;
    cfmakeraw(&raw);
    raw.c_oflag |= OPOST;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    std::printf("%s%s", meta_modes ? kTakeModes : "", terminfo_string("smkx").c_str());
    std::printf("Press keys to see the bytes they send and the PC codes they become.\r\n"
                "Press Esc twice to end.\r\n\r\n");
    std::fflush(stdout);

    KeyDecoder decoder(terminfo_key_sequences());
    const int delay = escape_delay_ms();
    int escapes = 0;
    while (escapes < 2) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&input, 1, decoder.waiting() ? delay : -1);
        std::vector<KeyEvent> keys;
        if (ready == 0) {
            decoder.flush(keys);
        } else if (ready > 0) {
            char bytes[256];
            const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
            if (count <= 0) {
                break;
            }
            decoder.feed(std::string_view(bytes, static_cast<size_t>(count)), keys);
        }
        for (const KeyEvent &key : keys) {
            show(key);
            escapes = key.codes.size() == 1 && key.codes[0] == 0x1B ? escapes + 1 : 0;
        }
    }
    std::printf("%s", restore.c_str());
    std::fflush(stdout);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    signals_remove();
    return 0;
}

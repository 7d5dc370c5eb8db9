// textwin-keys: shows, for each key pressed, the bytes the terminal sent and
// the PC key codes and keystroke word they become, until Esc is pressed twice. For finding out
// what an unusual terminal sends.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "handover.h"
#include "key_decoder.h"
#include "terminal_console.h"
#include "terminal_signals.h"
#include "terminfo.h"
#include <textwin/keys.h>

using namespace textwin;
using namespace textwin::detail;

namespace {

// A name for the keystroke the decoder made, for the keys users ask about.
std::string key_name(uint16_t keystroke) {
    static const std::pair<uint16_t, const char *> kNamed[] = {
        {TW_KEY_CTRL_SPACE, "Ctrl-Space"},
        {TW_KEY_SHIFT_TAB, "Shift-Tab"},
        {TW_KEY_HOME, "Home"},
        {TW_KEY_UP, "Up"},
        {TW_KEY_PGUP, "PgUp"},
        {TW_KEY_LEFT, "Left"},
        {TW_KEY_RIGHT, "Right"},
        {TW_KEY_END, "End"},
        {TW_KEY_DOWN, "Down"},
        {TW_KEY_PGDN, "PgDn"},
        {TW_KEY_INS, "Ins"},
        {TW_KEY_DEL, "Del"},
        {TW_KEY_CTRL_LEFT, "Ctrl-Left"},
        {TW_KEY_CTRL_RIGHT, "Ctrl-Right"},
        {TW_KEY_CTRL_END, "Ctrl-End"},
        {TW_KEY_CTRL_HOME, "Ctrl-Home"},
        {TW_KEY_F11, "F11"},
        {TW_KEY_F12, "F12"},
        {TW_KEY_CTRL_UP, "Ctrl-Up"},
        {TW_KEY_CTRL_DOWN, "Ctrl-Down"},
        {TW_KEY_BACKSPACE, "Backspace"},
        {TW_KEY_TAB, "Tab"},
        {TW_KEY_ENTER, "Enter"},
        {TW_KEY_ESC, "Esc"},
    };
    if (keystroke == 0) {
        return "(dropped)";
    }
    for (const auto &[named, name] : kNamed) {
        if (named == keystroke) {
            return name;
        }
    }
    const uint8_t code = tw_key_char(keystroke);
    const uint8_t scan = tw_key_scan(keystroke);
    if (code == 0) {
        if (scan >= TW_SCAN_F1 && scan <= TW_SCAN_F10) {
            // Appended, not "F" + ...: GCC 12 sees a false overlap in the
            // inlined insert of operator+ (-Wrestrict) in optimised builds.
            std::string name = "F";
            name += std::to_string(scan - TW_SCAN_F1 + 1);
            return name;
        }
        return "extended key";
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
    for (const uint8_t code : key_codes(key.keystroke)) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x ", code);
        codes += hex;
    }
    char word[32] = "";
    if (key.keystroke != 0) {
        std::snprintf(word, sizeof word, "  keystroke 0x%04X", key.keystroke);
    }
    std::printf("%-30s -> %-6s %s%s%s\r\n", bytes.c_str(), codes.c_str(),
                key_name(key.keystroke).c_str(), word,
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
    TerminalCaps caps;
    if (!load_terminal_caps(nullptr, STDOUT_FILENO, caps)) {
        std::fprintf(stderr, "textwin-keys: cannot use this terminal type (check TERM)\n");
        return 2;
    }
    termios saved{};
    tcgetattr(STDIN_FILENO, &saved);
    // The key input's modes as the front end sets them: application keypad
    // keys, and Alt as an Esc prefix where the terminal knows xterm's meta
    // modes.
    const std::string take = key_input_take_bytes(caps);
    const std::string restore = key_input_give_back_bytes(caps);
    signals_install(STDIN_FILENO, STDOUT_FILENO, saved, -1);
    signals_set_restore_bytes(restore);

    termios raw = saved;
    cfmakeraw(&raw);
    raw.c_oflag |= OPOST;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    std::fputs(take.c_str(), stdout);
    std::printf("Press keys to see the bytes they send and the PC codes they become.\r\n"
                "Press Esc twice to end.\r\n\r\n");
    std::fflush(stdout);

    KeyDecoder decoder(caps.keys);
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
            escapes = key.keystroke == TW_KEY_ESC ? escapes + 1 : 0;
        }
    }
    std::fputs(restore.c_str(), stdout);
    std::fflush(stdout);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    signals_remove();
    return 0;
}

// What the keyboard BIOS knows of a keystroke word beyond the word itself:
// whether the first keyboards' services hand it over, and the shift keys
// it was typed with.
#include <textwin/keys.h>
#include <textwin/simulated_keyboard.h>

#include <cstring>

namespace textwin {

namespace {

// The highest scan code of the first (84-key) keyboards.
constexpr uint8_t kLastClassicScan = 0x84;
// The character the enhanced keyboard gives its separate cursor block.
constexpr uint8_t kEnhancedKeyChar = 0xE0;

constexpr uint16_t kShift = INT16_LEFT_SHIFT;
constexpr uint16_t kCtrl = INT16_CTRL | INT16_LEFT_CTRL_HELD;
constexpr uint16_t kAlt = INT16_ALT | INT16_LEFT_ALT_HELD;

bool in(uint8_t scan, uint8_t first, uint8_t last) {
    return scan >= first && scan <= last;
}

// An extended key (character 0) by its scan code.
uint16_t extended_key_shifts(uint8_t scan) {
    if (scan == TW_SCAN_SHIFT_TAB || in(scan, TW_SCAN_SHIFT_F1, TW_SCAN_SHIFT_F1 + 9) ||
        in(scan, TW_SCAN_SHIFT_F11, TW_SCAN_SHIFT_F12)) {
        return kShift;
    }
    if (scan == TW_SCAN_CTRL_SPACE || in(scan, TW_SCAN_CTRL_F1, TW_SCAN_CTRL_F1 + 9) ||
        in(scan, TW_SCAN_CTRL_LEFT, TW_SCAN_CTRL_HOME) || scan == TW_SCAN_CTRL_PGUP ||
        in(scan, TW_SCAN_CTRL_F11, TW_SCAN_CTRL_F12) || scan == TW_SCAN_CTRL_UP ||
        in(scan, TW_SCAN_CTRL_DOWN, TW_SCAN_CTRL_DEL)) {
        return kCtrl;
    }
    // Alt with a typing key (its own scan code), Alt-F1..F12, the Alt digits
    // and the Alt cursor keys.
    if (in(scan, TW_SCAN_BACKSPACE, TW_SCAN_ENTER) || in(scan, TW_SCAN_A, TW_SCAN_BACKQUOTE) ||
        in(scan, TW_SCAN_BACKSLASH, TW_SCAN_SLASH) ||
        in(scan, TW_SCAN_ALT_F1, TW_SCAN_ALT_F1 + 9) ||
        in(scan, TW_SCAN_ALT_1, TW_SCAN_ALT_EQUALS) || in(scan, TW_SCAN_ALT_F11, TW_SCAN_ALT_F12) ||
        in(scan, TW_SCAN_ALT_HOME, TW_SCAN_ALT_TAB)) {
        return kAlt;
    }
    return 0;
}

} // namespace

std::optional<uint16_t> classic_keystroke(uint16_t keystroke) {
    const uint8_t scan = tw_key_scan(keystroke);
    if (scan > kLastClassicScan) {
        return std::nullopt;
    }
    if (tw_key_char(keystroke) == kEnhancedKeyChar && scan != 0) {
        return static_cast<uint16_t>(keystroke & 0xFF00);
    }
    return keystroke;
}

uint16_t keystroke_shift_flags(uint16_t keystroke) {
    const uint8_t ch = tw_key_char(keystroke);
    if (ch == 0) {
        return extended_key_shifts(tw_key_scan(keystroke));
    }
    if (ch < 0x20) {
        // The control codes but the four keys of their own.
        const bool own_key = keystroke == TW_KEY_BACKSPACE || keystroke == TW_KEY_TAB ||
                             keystroke == TW_KEY_ENTER || keystroke == TW_KEY_ESC;
        return own_key ? 0 : kCtrl;
    }
    if ((ch >= 'A' && ch <= 'Z') || (ch < 0x80 && std::strchr("~!@#$%^&*()_+{}|:\"<>?", ch))) {
        return kShift;
    }
    return 0;
}

} // namespace textwin

/*
 * Translates SDL keyboard events into PC keystroke words, with the scan code in the high byte and
 * the character in the low. key_word finds the word of a key that needs no text, from its position
 * and modifiers, and gives -1 for the rest, whose characters come in a later text event.
 * KeyTranslator joins the two by remembering the last key's scan code and whether its text must be
 * ignored. Order therefore matters: a key-down must be taken before the text it causes.
 */
#include "sdl_keys.h"

#include <iterator>

#include <textwin/cp437.h>
#include <textwin/keys.h>
#include <textwin/utf8.h>

namespace textwin::detail {

namespace {

// word(0x1E, 1) is 0x1E01; without a character the low byte is 0, and the console's read_key hands
// such a word over in two steps.
int word(int scan, int ch = 0) {
    return scan << 8 | ch;
}

// A key that has no character of its own: its words plain, with Shift,
// with Ctrl and with Alt (-1: none).
struct ExtendedKey {
    SDL_Scancode key;
    // The words are int so that -1 stays apart from the 16-bit values.
    int plain, shift, ctrl, alt;
};

constexpr ExtendedKey kExtendedKeys[] = {
    {SDL_SCANCODE_ESCAPE, TW_KEY_ESC, TW_KEY_ESC, TW_KEY_ESC, 0x0100},
    {SDL_SCANCODE_BACKSPACE, TW_KEY_BACKSPACE, TW_KEY_BACKSPACE, 0x0E7F, 0x0E00},
    {SDL_SCANCODE_TAB, TW_KEY_TAB, TW_KEY_SHIFT_TAB, 0x9400, 0xA500},
    {SDL_SCANCODE_RETURN, TW_KEY_ENTER, TW_KEY_ENTER, 0x1C0A, 0x1C00},
    {SDL_SCANCODE_KP_ENTER, TW_KEY_ENTER, TW_KEY_ENTER, 0x1C0A, 0x1C00},
    {SDL_SCANCODE_HOME, TW_KEY_HOME, TW_KEY_HOME, TW_KEY_CTRL_HOME, TW_KEY_ALT_HOME},
    {SDL_SCANCODE_UP, TW_KEY_UP, TW_KEY_UP, TW_KEY_CTRL_UP, TW_KEY_ALT_UP},
    {SDL_SCANCODE_PAGEUP, TW_KEY_PGUP, TW_KEY_PGUP, TW_KEY_CTRL_PGUP, TW_KEY_ALT_PGUP},
    {SDL_SCANCODE_LEFT, TW_KEY_LEFT, TW_KEY_LEFT, TW_KEY_CTRL_LEFT, TW_KEY_ALT_LEFT},
    {SDL_SCANCODE_RIGHT, TW_KEY_RIGHT, TW_KEY_RIGHT, TW_KEY_CTRL_RIGHT, TW_KEY_ALT_RIGHT},
    {SDL_SCANCODE_END, TW_KEY_END, TW_KEY_END, TW_KEY_CTRL_END, TW_KEY_ALT_END},
    {SDL_SCANCODE_DOWN, TW_KEY_DOWN, TW_KEY_DOWN, TW_KEY_CTRL_DOWN, TW_KEY_ALT_DOWN},
    {SDL_SCANCODE_PAGEDOWN, TW_KEY_PGDN, TW_KEY_PGDN, TW_KEY_CTRL_PGDN, TW_KEY_ALT_PGDN},
    {SDL_SCANCODE_INSERT, TW_KEY_INS, TW_KEY_INS, TW_KEY_CTRL_INS, TW_KEY_ALT_INS},
    {SDL_SCANCODE_DELETE, TW_KEY_DEL, TW_KEY_DEL, TW_KEY_CTRL_DEL, TW_KEY_ALT_DEL},
    {SDL_SCANCODE_F11, TW_KEY_F11, TW_KEY_SHIFT_F11, TW_KEY_CTRL_F11, TW_KEY_ALT_F11},
    {SDL_SCANCODE_F12, TW_KEY_F12, TW_KEY_SHIFT_F12, TW_KEY_CTRL_F12, TW_KEY_ALT_F12},
};

// The keypad without Num Lock: the cursor keys (5 has its own word).
constexpr ExtendedKey kKeypad[] = {
    {SDL_SCANCODE_KP_7, TW_KEY_HOME, TW_KEY_HOME, TW_KEY_CTRL_HOME, -1},
    {SDL_SCANCODE_KP_8, TW_KEY_UP, TW_KEY_UP, TW_KEY_CTRL_UP, -1},
    {SDL_SCANCODE_KP_9, TW_KEY_PGUP, TW_KEY_PGUP, TW_KEY_CTRL_PGUP, -1},
    {SDL_SCANCODE_KP_4, TW_KEY_LEFT, TW_KEY_LEFT, TW_KEY_CTRL_LEFT, -1},
    {SDL_SCANCODE_KP_5, 0x4C00, 0x4C00, 0x8F00, -1},
    {SDL_SCANCODE_KP_6, TW_KEY_RIGHT, TW_KEY_RIGHT, TW_KEY_CTRL_RIGHT, -1},
    {SDL_SCANCODE_KP_1, TW_KEY_END, TW_KEY_END, TW_KEY_CTRL_END, -1},
    {SDL_SCANCODE_KP_2, TW_KEY_DOWN, TW_KEY_DOWN, TW_KEY_CTRL_DOWN, -1},
    {SDL_SCANCODE_KP_3, TW_KEY_PGDN, TW_KEY_PGDN, TW_KEY_CTRL_PGDN, -1},
    {SDL_SCANCODE_KP_0, TW_KEY_INS, TW_KEY_INS, TW_KEY_CTRL_INS, -1},
    {SDL_SCANCODE_KP_PERIOD, TW_KEY_DEL, TW_KEY_DEL, TW_KEY_CTRL_DEL, -1},
};

// The keys with a character, by position: SDL's scancode and the PC's.
struct CharacterKey {
    SDL_Scancode key;
    uint8_t scan;
};

// The keypad's digits and operators are here for the scan code of their typed characters: a 7 from
// the keypad carries TW_SCAN_HOME, not TW_SCAN_7. Keypad divide shares TW_SCAN_SLASH with the main
// slash key.
constexpr CharacterKey kCharacterKeys[] = {
    {SDL_SCANCODE_1, TW_SCAN_1},
    {SDL_SCANCODE_2, TW_SCAN_2},
    {SDL_SCANCODE_3, TW_SCAN_3},
    {SDL_SCANCODE_4, TW_SCAN_4},
    {SDL_SCANCODE_5, TW_SCAN_5},
    {SDL_SCANCODE_6, TW_SCAN_6},
    {SDL_SCANCODE_7, TW_SCAN_7},
    {SDL_SCANCODE_8, TW_SCAN_8},
    {SDL_SCANCODE_9, TW_SCAN_9},
    {SDL_SCANCODE_0, TW_SCAN_0},
    {SDL_SCANCODE_MINUS, TW_SCAN_MINUS},
    {SDL_SCANCODE_EQUALS, TW_SCAN_EQUALS},
    {SDL_SCANCODE_Q, TW_SCAN_Q},
    {SDL_SCANCODE_W, TW_SCAN_W},
    {SDL_SCANCODE_E, TW_SCAN_E},
    {SDL_SCANCODE_R, TW_SCAN_R},
    {SDL_SCANCODE_T, TW_SCAN_T},
    {SDL_SCANCODE_Y, TW_SCAN_Y},
    {SDL_SCANCODE_U, TW_SCAN_U},
    {SDL_SCANCODE_I, TW_SCAN_I},
    {SDL_SCANCODE_O, TW_SCAN_O},
    {SDL_SCANCODE_P, TW_SCAN_P},
    {SDL_SCANCODE_LEFTBRACKET, TW_SCAN_LEFT_BRACKET},
    {SDL_SCANCODE_RIGHTBRACKET, TW_SCAN_RIGHT_BRACKET},
    {SDL_SCANCODE_A, TW_SCAN_A},
    {SDL_SCANCODE_S, TW_SCAN_S},
    {SDL_SCANCODE_D, TW_SCAN_D},
    {SDL_SCANCODE_F, TW_SCAN_F},
    {SDL_SCANCODE_G, TW_SCAN_G},
    {SDL_SCANCODE_H, TW_SCAN_H},
    {SDL_SCANCODE_J, TW_SCAN_J},
    {SDL_SCANCODE_K, TW_SCAN_K},
    {SDL_SCANCODE_L, TW_SCAN_L},
    {SDL_SCANCODE_SEMICOLON, TW_SCAN_SEMICOLON},
    {SDL_SCANCODE_APOSTROPHE, TW_SCAN_APOSTROPHE},
    {SDL_SCANCODE_GRAVE, TW_SCAN_BACKQUOTE},
    {SDL_SCANCODE_BACKSLASH, TW_SCAN_BACKSLASH},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56}, // the 102nd key, beside left Shift
    {SDL_SCANCODE_Z, TW_SCAN_Z},
    {SDL_SCANCODE_X, TW_SCAN_X},
    {SDL_SCANCODE_C, TW_SCAN_C},
    {SDL_SCANCODE_V, TW_SCAN_V},
    {SDL_SCANCODE_B, TW_SCAN_B},
    {SDL_SCANCODE_N, TW_SCAN_N},
    {SDL_SCANCODE_M, TW_SCAN_M},
    {SDL_SCANCODE_COMMA, TW_SCAN_COMMA},
    {SDL_SCANCODE_PERIOD, TW_SCAN_PERIOD},
    {SDL_SCANCODE_SLASH, TW_SCAN_SLASH},
    {SDL_SCANCODE_SPACE, TW_SCAN_SPACE},
    {SDL_SCANCODE_KP_DIVIDE, TW_SCAN_SLASH},
    {SDL_SCANCODE_KP_MULTIPLY, TW_SCAN_KEYPAD_STAR},
    {SDL_SCANCODE_KP_MINUS, TW_SCAN_KEYPAD_MINUS},
    {SDL_SCANCODE_KP_PLUS, TW_SCAN_KEYPAD_PLUS},
    {SDL_SCANCODE_KP_7, TW_SCAN_HOME},
    {SDL_SCANCODE_KP_8, TW_SCAN_UP},
    {SDL_SCANCODE_KP_9, TW_SCAN_PGUP},
    {SDL_SCANCODE_KP_4, TW_SCAN_LEFT},
    {SDL_SCANCODE_KP_5, TW_SCAN_KEYPAD_5},
    {SDL_SCANCODE_KP_6, TW_SCAN_RIGHT},
    {SDL_SCANCODE_KP_1, TW_SCAN_END},
    {SDL_SCANCODE_KP_2, TW_SCAN_DOWN},
    {SDL_SCANCODE_KP_3, TW_SCAN_PGDN},
    {SDL_SCANCODE_KP_0, TW_SCAN_INS},
    {SDL_SCANCODE_KP_PERIOD, TW_SCAN_DEL},
};

const ExtendedKey *find(const ExtendedKey *begin, const ExtendedKey *end, SDL_Scancode key) {
    for (const ExtendedKey *k = begin; k != end; ++k) {
        if (k->key == key) {
            return k;
        }
    }
    return nullptr;
}

// Alt outweighs Ctrl, and Ctrl outweighs Shift, when several are held: Ctrl-Alt-Left gives
// TW_KEY_ALT_LEFT.
int pick(const ExtendedKey &k, uint16_t mod) {
    if ((mod & KMOD_ALT) != 0) {
        return k.alt;
    }
    if ((mod & KMOD_CTRL) != 0) {
        return k.ctrl;
    }
    return (mod & KMOD_SHIFT) != 0 ? k.shift : k.plain;
}

// A character key with Ctrl or Alt, as the PC gives them on the US layout.
int modified_character_key(SDL_Scancode key, uint8_t scan, uint16_t mod) {
    // key_word calls this only with Ctrl or Alt held, so a false alt means Ctrl; with both held,
    // Alt wins.
    const bool alt = (mod & KMOD_ALT) != 0;
    // SDL numbers the letters in a row, so Ctrl-A gives character 1, Ctrl-C 3 and Ctrl-Z 26; Alt
    // leaves the character 0.
    if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z) {
        return alt ? word(scan) : word(scan, key - SDL_SCANCODE_A + 1);
    }
    // SDL puts 0 after 9, so this range covers ten keys and Alt-0 is TW_SCAN_ALT_1 + 9.
    if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_0) {
        if (alt) {
            return word(TW_SCAN_ALT_1 + (key - SDL_SCANCODE_1));
        }
        // Of the digits only 2 and 6 have a word with Ctrl.
        return key == SDL_SCANCODE_2   ? TW_KEY_CTRL_SPACE
               : key == SDL_SCANCODE_6 ? TW_KEY_CTRL_6
                                       : -1;
    }
    switch (key) {
    case SDL_SCANCODE_MINUS:
        return alt ? word(TW_SCAN_ALT_MINUS) : int{TW_KEY_CTRL_MINUS};
    case SDL_SCANCODE_EQUALS:
        return alt ? word(TW_SCAN_ALT_EQUALS) : -1;
    case SDL_SCANCODE_LEFTBRACKET:
        return alt ? word(scan) : int{TW_KEY_CTRL_LEFT_BRACKET};
    case SDL_SCANCODE_RIGHTBRACKET:
        return alt ? word(scan) : int{TW_KEY_CTRL_RIGHT_BRACKET};
    case SDL_SCANCODE_BACKSLASH:
        return alt ? word(scan) : int{TW_KEY_CTRL_BACKSLASH};
    case SDL_SCANCODE_SPACE:
        return alt ? TW_KEY_SPACE : TW_KEY_CTRL_SPACE;
    case SDL_SCANCODE_SEMICOLON:
    case SDL_SCANCODE_APOSTROPHE:
    case SDL_SCANCODE_GRAVE:
    case SDL_SCANCODE_COMMA:
    case SDL_SCANCODE_PERIOD:
    case SDL_SCANCODE_SLASH:
        return alt ? word(scan) : -1;
    default:
        // Of the keys key_word passes on, only the 102nd gets this far.
        return -1;
    }
}

} // namespace

// 0 stands for a key outside the table: key_word then gives -1, and take leaves the text without a
// scan code.
uint8_t pc_scan_code(SDL_Scancode key) {
    for (const CharacterKey &k : kCharacterKeys) {
        if (k.key == key) {
            return k.scan;
        }
    }
    return 0;
}

// -1 means no word from the key itself: it either types through a text event or gives nothing at
// all, like Shift pressed alone.
int key_word(SDL_Scancode key, uint16_t mod) {
    if (key >= SDL_SCANCODE_F1 && key <= SDL_SCANCODE_F10) {
        // F1 to F10 are consecutive in SDL and in each PC range, so Ctrl-F5 is TW_SCAN_CTRL_F1 +
        // 4.
        const int n = key - SDL_SCANCODE_F1;
        const int scan = (mod & KMOD_ALT) != 0     ? TW_SCAN_ALT_F1
                         : (mod & KMOD_CTRL) != 0  ? TW_SCAN_CTRL_F1
                         : (mod & KMOD_SHIFT) != 0 ? TW_SCAN_SHIFT_F1
                                                   : TW_SCAN_F1;
        return word(scan + n);
    }
    if (const ExtendedKey *k = find(std::begin(kExtendedKeys), std::end(kExtendedKeys), key)) {
        return pick(*k, mod);
    }
    // The keypad's digits are cursor keys without Num Lock, or with it and
    // Shift; with Num Lock alone they type their digits.
    if (const ExtendedKey *k = find(std::begin(kKeypad), std::end(kKeypad), key)) {
        // For keypad 7 with Num Lock and Shift, true != true is false, so it is not a digit and
        // gives TW_KEY_HOME.
        const bool digits = ((mod & KMOD_NUM) != 0) != ((mod & KMOD_SHIFT) != 0);
        // Ctrl or Alt bypasses the digits, so Ctrl with keypad 7 is TW_KEY_CTRL_HOME even under
        // Num Lock, and Alt gives -1.
        if ((mod & (KMOD_CTRL | KMOD_ALT)) != 0 || !digits) {
            return pick(*k, static_cast<uint16_t>(mod & ~KMOD_SHIFT));
        }
        return -1;
    }
    const uint8_t scan = pc_scan_code(key);
    if (scan == 0) {
        return -1;
    }
    if ((mod & (KMOD_CTRL | KMOD_ALT)) == 0) {
        return -1; // its character comes as text
    }
    if (key == SDL_SCANCODE_KP_DIVIDE || key == SDL_SCANCODE_KP_MULTIPLY ||
        key == SDL_SCANCODE_KP_MINUS || key == SDL_SCANCODE_KP_PLUS) {
        return -1;
    }
    return modified_character_key(key, scan, mod);
}

// For the letter A, the key-down finds no word and stores the scan code; the text event "a" then
// yields that scan code with 61h. Enter yields its word at once, and text that might follow it is
// ignored.
void KeyTranslator::take(const SDL_Event &event, std::vector<uint16_t> &words) {
    if (event.type == SDL_KEYDOWN) {
        const SDL_Scancode key = event.key.keysym.scancode;
        const int w = key_word(key, event.key.keysym.mod);
        // Ctrl or Alt silences the text even when the key has no word, as with Ctrl-3. The setting
        // lasts until the next key-down, since releases do not change it.
        swallow_text_ = (event.key.keysym.mod & (KMOD_CTRL | KMOD_ALT)) != 0;
        text_scan_ = 0;
        if (w >= 0) {
            words.push_back(static_cast<uint16_t>(w));
            swallow_text_ = true;
        } else if (!swallow_text_) {
            text_scan_ = pc_scan_code(key);
        }
        return;
    }
    if (event.type != SDL_TEXTINPUT || swallow_text_) {
        return;
    }
    const char *text = event.text.text;
    while (*text != '\0') {
        const Utf8Character ch = decode_utf8(text);
        // A character decoded with length 0 still advances by a byte, so the loop cannot stall.
        text += ch.length > 0 ? ch.length : 1;
        const int code = ch.valid ? unicode_to_cp437(ch.ch) : -1;
        if (code < 0) {
            // Invalid UTF-8 and characters that code page 437 lacks are counted and left out; the
            // rest of the text goes on.
            dropped_++;
            continue;
        }
        words.push_back(static_cast<uint16_t>(word(text_scan_, code)));
        // One key-down lends its scan code to one character; further characters of the same text,
        // or text with no key-down before it, carry scan code 0.
        text_scan_ = 0;
    }
}

} // namespace textwin::detail

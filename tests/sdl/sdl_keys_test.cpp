// SDL's key events as the PC's keystroke words.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "sdl/sdl_keys.h"
#include <textwin/keys.h>

using namespace textwin;
using namespace textwin::detail;

namespace {

// Turns a word into four hex digits so that a failed comparison prints it the way the tables write
// it. Negative values, which stand for no word, become "none". Their eight digits would not fit
// the buffer with its terminator, but snprintf cuts them short and the result is not used.
std::string hex(int word) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(word));
    return word < 0 ? "none" : text;
}

constexpr uint16_t kNone = KMOD_NONE;
// Left-hand keys stand for the modifiers; the right Ctrl has a case of its own in the table.
constexpr uint16_t kShift = KMOD_LSHIFT;
constexpr uint16_t kCtrl = KMOD_LCTRL;
constexpr uint16_t kAlt = KMOD_LALT;
constexpr uint16_t kNum = KMOD_NUM;

// Checks the key press alone, without any text event. Keys that type a character must give -1
// here, because their word is made later from the text.
TEST(KeyWord, GivesThePcsWordForEveryKeyThatMakesItsOwn) {
    // A word of -1 covers two outcomes: the key types text, as A does, or it makes nothing at all,
    // as Ctrl-1 and Shift alone do.
    struct Case {
        const char *what;
        SDL_Scancode key;
        uint16_t mod;
        int word;
    };
    // Num Lock and Shift cancel out on the keypad: 7 alone is Home, 7 with Num Lock types a digit,
    // and 8 with both is Up again. Ctrl takes precedence over Shift, so Ctrl-Shift-Z equals
    // Ctrl-Z.
    const Case cases[] = {
        {"Esc", SDL_SCANCODE_ESCAPE, kNone, TW_KEY_ESC},
        {"Enter", SDL_SCANCODE_RETURN, kNone, TW_KEY_ENTER},
        {"keypad Enter", SDL_SCANCODE_KP_ENTER, kNone, TW_KEY_ENTER},
        {"Ctrl-Enter", SDL_SCANCODE_RETURN, kCtrl, 0x1C0A},
        {"Backspace", SDL_SCANCODE_BACKSPACE, kNone, TW_KEY_BACKSPACE},
        {"Ctrl-Backspace", SDL_SCANCODE_BACKSPACE, kCtrl, 0x0E7F},
        {"Tab", SDL_SCANCODE_TAB, kNone, TW_KEY_TAB},
        {"Shift-Tab", SDL_SCANCODE_TAB, kShift, TW_KEY_SHIFT_TAB},
        {"Alt-Tab", SDL_SCANCODE_TAB, kAlt, 0xA500},
        {"F1", SDL_SCANCODE_F1, kNone, TW_KEY_F1},
        {"F10", SDL_SCANCODE_F10, kNone, TW_KEY_F10},
        {"Shift-F1", SDL_SCANCODE_F1, kShift, TW_KEY_SHIFT_F1},
        {"Ctrl-F5", SDL_SCANCODE_F5, kCtrl, TW_KEY_CTRL_F5},
        {"Alt-F10", SDL_SCANCODE_F10, kAlt, TW_KEY_ALT_F10},
        {"F11", SDL_SCANCODE_F11, kNone, TW_KEY_F11},
        {"Shift-F12", SDL_SCANCODE_F12, kShift, TW_KEY_SHIFT_F12},
        {"Ctrl-F11", SDL_SCANCODE_F11, kCtrl, TW_KEY_CTRL_F11},
        {"Alt-F12", SDL_SCANCODE_F12, kAlt, TW_KEY_ALT_F12},
        {"Up", SDL_SCANCODE_UP, kNone, TW_KEY_UP},
        {"Shift-Up", SDL_SCANCODE_UP, kShift, TW_KEY_UP},
        {"Ctrl-Left", SDL_SCANCODE_LEFT, kCtrl, TW_KEY_CTRL_LEFT},
        {"Alt-PgDn", SDL_SCANCODE_PAGEDOWN, kAlt, TW_KEY_ALT_PGDN},
        {"Del", SDL_SCANCODE_DELETE, kNone, TW_KEY_DEL},
        {"Ctrl-Ins", SDL_SCANCODE_INSERT, kCtrl, TW_KEY_CTRL_INS},
        {"keypad 7 without Num Lock", SDL_SCANCODE_KP_7, kNone, TW_KEY_HOME},
        {"keypad 5 without Num Lock", SDL_SCANCODE_KP_5, kNone, 0x4C00},
        {"keypad . without Num Lock", SDL_SCANCODE_KP_PERIOD, kNone, TW_KEY_DEL},
        {"keypad 8 with Num Lock and Shift", SDL_SCANCODE_KP_8, kNum | kShift, TW_KEY_UP},
        {"Ctrl keypad 3", SDL_SCANCODE_KP_3, kCtrl, TW_KEY_CTRL_PGDN},
        {"keypad 7 with Num Lock types", SDL_SCANCODE_KP_7, kNum, -1},
        {"Ctrl-A", SDL_SCANCODE_A, kCtrl, TW_KEY_CTRL_A},
        {"Ctrl-C", SDL_SCANCODE_C, kCtrl, TW_KEY_CTRL_C},
        {"Ctrl-Shift-Z", SDL_SCANCODE_Z, kCtrl | kShift, TW_KEY_CTRL_Z},
        {"right Ctrl-Y", SDL_SCANCODE_Y, KMOD_RCTRL, TW_KEY_CTRL_Y},
        {"Alt-X", SDL_SCANCODE_X, kAlt, TW_KEY_ALT_X},
        {"Alt-1", SDL_SCANCODE_1, kAlt, TW_KEY_ALT_1},
        {"Alt-0", SDL_SCANCODE_0, kAlt, TW_KEY_ALT_0},
        {"Alt-minus", SDL_SCANCODE_MINUS, kAlt, 0x8200},
        {"Alt-equals", SDL_SCANCODE_EQUALS, kAlt, 0x8300},
        {"Ctrl-2", SDL_SCANCODE_2, kCtrl, 0x0300},
        {"Ctrl-6", SDL_SCANCODE_6, kCtrl, TW_KEY_CTRL_6},
        {"Ctrl-minus", SDL_SCANCODE_MINUS, kCtrl, TW_KEY_CTRL_MINUS},
        {"Ctrl-1 makes nothing", SDL_SCANCODE_1, kCtrl, -1},
        {"Ctrl-[", SDL_SCANCODE_LEFTBRACKET, kCtrl, TW_KEY_CTRL_LEFT_BRACKET},
        {"Ctrl-backslash", SDL_SCANCODE_BACKSLASH, kCtrl, TW_KEY_CTRL_BACKSLASH},
        {"Alt-semicolon", SDL_SCANCODE_SEMICOLON, kAlt, 0x2700},
        {"Ctrl-Space", SDL_SCANCODE_SPACE, kCtrl, TW_KEY_CTRL_SPACE},
        {"Alt-Space", SDL_SCANCODE_SPACE, kAlt, TW_KEY_SPACE},
        {"a types", SDL_SCANCODE_A, kNone, -1},
        {"Shift-a types", SDL_SCANCODE_A, kShift, -1},
        {"Shift alone", SDL_SCANCODE_LSHIFT, kShift, -1},
    };
    for (const Case &c : cases) {
        // Names the case in a failure message, since the cases share one comparison.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hex(key_word(c.key, c.mod)), hex(c.word));
    }
}

// Builds the event without SDL's queue or a window: the translator takes events directly, so these
// tests need no video driver.
SDL_Event key_down(SDL_Scancode key, uint16_t mod) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = key;
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event text(const char *utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The zeroed event and the byte left free keep the text terminated.
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    return event;
}

// Feeds sequences of key and text events to a translator, which must remember the last key to give
// the next text its scan code.
TEST(KeyTranslator, GivesTextTheScanCodeOfTheKeyThatTypedIt) {
    // The dropped field is the number of characters that code page 437 has no code for; they add
    // nothing to words.
    struct Case {
        const char *what;
        std::vector<SDL_Event> events;
        std::vector<uint16_t> words;
        int dropped;
    };
    // The scan code comes from the key and the character from the text, so z typed on the US y key
    // is 0x15 and 0x7A, 0x157A. UTF-8 text becomes code page 437: u umlaut is 0x81, giving 0x1A81.
    // Text without a key has scan code 0, and a key serves one text only: after b gives 0x3062, c
    // gives 0x0063. When a key made its own word, as Ctrl-A does, its text is ignored.
    const Case cases[] = {
        {"a", {key_down(SDL_SCANCODE_A, kNone), text("a")}, {0x1E61}, 0},
        {"Shift-a", {key_down(SDL_SCANCODE_A, kShift), text("A")}, {0x1E41}, 0},
        {"the layout's z on the US y key",
         {key_down(SDL_SCANCODE_Y, kNone), text("z")},
         {0x157A},
         0},
        {"space", {key_down(SDL_SCANCODE_SPACE, kNone), text(" ")}, {TW_KEY_SPACE}, 0},
        {"keypad 7 with Num Lock", {key_down(SDL_SCANCODE_KP_7, kNum), text("7")}, {0x4737}, 0},
        {"keypad star", {key_down(SDL_SCANCODE_KP_MULTIPLY, kNone), text("*")}, {0x372A}, 0},
        {"u umlaut, on a key",
         {key_down(SDL_SCANCODE_LEFTBRACKET, kNone), text("\xC3\xBC")},
         {0x1A81},
         0},
        {"an input method's two characters", {text("\xC3\xA9\xC3\xA8")}, {0x0082, 0x008A}, 0},
        {"a character code page 437 lacks",
         {key_down(SDL_SCANCODE_E, kNone), text("\xE2\x82\xAC")},
         {},
         1},
        {"Ctrl-a with its text", {key_down(SDL_SCANCODE_A, kCtrl), text("a")}, {TW_KEY_CTRL_A}, 0},
        {"Alt-1 with its text", {key_down(SDL_SCANCODE_1, kAlt), text("1")}, {TW_KEY_ALT_1}, 0},
        {"Up, then text without a key",
         {key_down(SDL_SCANCODE_UP, kNone), key_down(SDL_SCANCODE_B, kNone), text("b"), text("c")},
         {TW_KEY_UP, 0x3062, 0x0063},
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new translator for each case, since both the remembered key and the dropped count
        // would carry over.
        KeyTranslator translator;
        std::vector<uint16_t> words;
        for (const SDL_Event &event : c.events) {
            // Words are appended, and one event may add none, one or several.
            translator.take(event, words);
        }
        // The whole list is compared, so a surplus word fails as well as a missing or misplaced
        // one.
        EXPECT_EQ(words, c.words);
        EXPECT_EQ(translator.dropped(), c.dropped);
    }
}

} // namespace

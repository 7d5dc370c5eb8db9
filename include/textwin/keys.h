/* The PC's keystrokes by name.
 *
 * A keystroke word is what the PC's keyboard service returns for one key:
 * the key's scan code in the high byte and its character code in the low
 * byte. An ordinary key has both ('a' is 0x1E61, Enter 0x1C0D); an extended
 * key (the cursor keys, F1-F12, Alt with a key) has character 0 (Up is
 * 0x4800); a character that has no key of its own (a UTF-8 character the
 * terminal sent, such as u umlaut, 0x81) has scan code 0. Read one key code
 * at a time (read_key), an extended key comes as 0 and then its scan code:
 * the TW_SCAN_ names are those scan codes, and the high bytes of the words.
 *
 * TW_KEY_CTRL_H, TW_KEY_CTRL_I, TW_KEY_CTRL_M and TW_KEY_CTRL_LEFT_BRACKET
 * are named for completeness: a terminal sends those keys as the same bytes
 * as Backspace, Tab, Enter and Esc, and they arrive as those.
 */
#ifndef TEXTWIN_KEYS_H
#define TEXTWIN_KEYS_H

#include <stdint.h>

/* The declarations below are the shared library's exports. */
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Scan codes: the keys of the US layout by position, then the extended keys
 * and the modified forms the PC gives them. */
enum {
    TW_SCAN_ESC = 0x01,
    TW_SCAN_1 = 0x02, /* TW_SCAN_2 .. TW_SCAN_9 follow in order */
    TW_SCAN_2 = 0x03,
    TW_SCAN_3 = 0x04,
    TW_SCAN_4 = 0x05,
    TW_SCAN_5 = 0x06,
    TW_SCAN_6 = 0x07,
    TW_SCAN_7 = 0x08,
    TW_SCAN_8 = 0x09,
    TW_SCAN_9 = 0x0A,
    TW_SCAN_0 = 0x0B,
    TW_SCAN_MINUS = 0x0C,
    TW_SCAN_EQUALS = 0x0D,
    TW_SCAN_BACKSPACE = 0x0E,
    TW_SCAN_TAB = 0x0F, /* also Shift-Tab */
    TW_SCAN_Q = 0x10,
    TW_SCAN_W = 0x11,
    TW_SCAN_E = 0x12,
    TW_SCAN_R = 0x13,
    TW_SCAN_T = 0x14,
    TW_SCAN_Y = 0x15,
    TW_SCAN_U = 0x16,
    TW_SCAN_I = 0x17,
    TW_SCAN_O = 0x18,
    TW_SCAN_P = 0x19,
    TW_SCAN_LEFT_BRACKET = 0x1A,
    TW_SCAN_RIGHT_BRACKET = 0x1B,
    TW_SCAN_ENTER = 0x1C,
    TW_SCAN_A = 0x1E,
    TW_SCAN_S = 0x1F,
    TW_SCAN_D = 0x20,
    TW_SCAN_F = 0x21,
    TW_SCAN_G = 0x22,
    TW_SCAN_H = 0x23,
    TW_SCAN_J = 0x24,
    TW_SCAN_K = 0x25,
    TW_SCAN_L = 0x26,
    TW_SCAN_SEMICOLON = 0x27,
    TW_SCAN_APOSTROPHE = 0x28,
    TW_SCAN_BACKQUOTE = 0x29,
    TW_SCAN_BACKSLASH = 0x2B,
    TW_SCAN_Z = 0x2C,
    TW_SCAN_X = 0x2D,
    TW_SCAN_C = 0x2E,
    TW_SCAN_V = 0x2F,
    TW_SCAN_B = 0x30,
    TW_SCAN_N = 0x31,
    TW_SCAN_M = 0x32,
    TW_SCAN_COMMA = 0x33,
    TW_SCAN_PERIOD = 0x34,
    TW_SCAN_SLASH = 0x35,
    TW_SCAN_KEYPAD_STAR = 0x37,
    TW_SCAN_SPACE = 0x39,

    TW_SCAN_CTRL_SPACE = 0x03, /* Ctrl-Space and Ctrl-2: 0, then 0x03 */
    TW_SCAN_SHIFT_TAB = 0x0F,
    TW_SCAN_F1 = 0x3B, /* TW_SCAN_F2 .. TW_SCAN_F10 follow in order */
    TW_SCAN_F2 = 0x3C,
    TW_SCAN_F3 = 0x3D,
    TW_SCAN_F4 = 0x3E,
    TW_SCAN_F5 = 0x3F,
    TW_SCAN_F6 = 0x40,
    TW_SCAN_F7 = 0x41,
    TW_SCAN_F8 = 0x42,
    TW_SCAN_F9 = 0x43,
    TW_SCAN_F10 = 0x44,
    TW_SCAN_HOME = 0x47,
    TW_SCAN_UP = 0x48,
    TW_SCAN_PGUP = 0x49,
    TW_SCAN_KEYPAD_MINUS = 0x4A,
    TW_SCAN_LEFT = 0x4B,
    TW_SCAN_KEYPAD_5 = 0x4C,
    TW_SCAN_RIGHT = 0x4D,
    TW_SCAN_KEYPAD_PLUS = 0x4E,
    TW_SCAN_END = 0x4F,
    TW_SCAN_DOWN = 0x50,
    TW_SCAN_PGDN = 0x51,
    TW_SCAN_INS = 0x52,
    TW_SCAN_DEL = 0x53,
    TW_SCAN_SHIFT_F1 = 0x54, /* .. TW_SCAN_SHIFT_F10 0x5D */
    TW_SCAN_CTRL_F1 = 0x5E,  /* .. TW_SCAN_CTRL_F10 0x67 */
    TW_SCAN_ALT_F1 = 0x68,   /* .. TW_SCAN_ALT_F10 0x71 */
    TW_SCAN_CTRL_LEFT = 0x73,
    TW_SCAN_CTRL_RIGHT = 0x74,
    TW_SCAN_CTRL_END = 0x75,
    TW_SCAN_CTRL_PGDN = 0x76,
    TW_SCAN_CTRL_HOME = 0x77,
    TW_SCAN_ALT_1 = 0x78, /* .. TW_SCAN_ALT_9 0x80 */
    TW_SCAN_ALT_0 = 0x81,
    TW_SCAN_ALT_MINUS = 0x82,
    TW_SCAN_ALT_EQUALS = 0x83,
    TW_SCAN_CTRL_PGUP = 0x84,
    TW_SCAN_F11 = 0x85,
    TW_SCAN_F12 = 0x86,
    TW_SCAN_SHIFT_F11 = 0x87,
    TW_SCAN_SHIFT_F12 = 0x88,
    TW_SCAN_CTRL_F11 = 0x89,
    TW_SCAN_CTRL_F12 = 0x8A,
    TW_SCAN_ALT_F11 = 0x8B,
    TW_SCAN_ALT_F12 = 0x8C,
    TW_SCAN_CTRL_UP = 0x8D,
    TW_SCAN_CTRL_DOWN = 0x91,
    TW_SCAN_CTRL_INS = 0x92,
    TW_SCAN_CTRL_DEL = 0x93,
    TW_SCAN_ALT_HOME = 0x97,
    TW_SCAN_ALT_UP = 0x98,
    TW_SCAN_ALT_PGUP = 0x99,
    TW_SCAN_ALT_LEFT = 0x9B,
    TW_SCAN_ALT_RIGHT = 0x9D,
    TW_SCAN_ALT_END = 0x9F,
    TW_SCAN_ALT_DOWN = 0xA0,
    TW_SCAN_ALT_PGDN = 0xA1,
    TW_SCAN_ALT_INS = 0xA2,
    TW_SCAN_ALT_DEL = 0xA3,
    TW_SCAN_ALT_TAB = 0xA5
};

/* Keystroke words: scan code high, character low. */
enum {
    TW_KEY_ESC = 0x011B,
    TW_KEY_BACKSPACE = 0x0E08,
    TW_KEY_TAB = 0x0F09,
    TW_KEY_SHIFT_TAB = 0x0F00,
    TW_KEY_ENTER = 0x1C0D,
    TW_KEY_SPACE = 0x3920,
    TW_KEY_CTRL_SPACE = 0x0300,

    TW_KEY_HOME = 0x4700,
    TW_KEY_UP = 0x4800,
    TW_KEY_PGUP = 0x4900,
    TW_KEY_LEFT = 0x4B00,
    TW_KEY_RIGHT = 0x4D00,
    TW_KEY_END = 0x4F00,
    TW_KEY_DOWN = 0x5000,
    TW_KEY_PGDN = 0x5100,
    TW_KEY_INS = 0x5200,
    TW_KEY_DEL = 0x5300,

    TW_KEY_CTRL_HOME = 0x7700,
    TW_KEY_CTRL_UP = 0x8D00,
    TW_KEY_CTRL_PGUP = 0x8400,
    TW_KEY_CTRL_LEFT = 0x7300,
    TW_KEY_CTRL_RIGHT = 0x7400,
    TW_KEY_CTRL_END = 0x7500,
    TW_KEY_CTRL_DOWN = 0x9100,
    TW_KEY_CTRL_PGDN = 0x7600,
    TW_KEY_CTRL_INS = 0x9200,
    TW_KEY_CTRL_DEL = 0x9300,

    TW_KEY_ALT_HOME = 0x9700,
    TW_KEY_ALT_UP = 0x9800,
    TW_KEY_ALT_PGUP = 0x9900,
    TW_KEY_ALT_LEFT = 0x9B00,
    TW_KEY_ALT_RIGHT = 0x9D00,
    TW_KEY_ALT_END = 0x9F00,
    TW_KEY_ALT_DOWN = 0xA000,
    TW_KEY_ALT_PGDN = 0xA100,
    TW_KEY_ALT_INS = 0xA200,
    TW_KEY_ALT_DEL = 0xA300,

    TW_KEY_F1 = 0x3B00,
    TW_KEY_F2 = 0x3C00,
    TW_KEY_F3 = 0x3D00,
    TW_KEY_F4 = 0x3E00,
    TW_KEY_F5 = 0x3F00,
    TW_KEY_F6 = 0x4000,
    TW_KEY_F7 = 0x4100,
    TW_KEY_F8 = 0x4200,
    TW_KEY_F9 = 0x4300,
    TW_KEY_F10 = 0x4400,
    TW_KEY_F11 = 0x8500,
    TW_KEY_F12 = 0x8600,
    TW_KEY_SHIFT_F1 = 0x5400,
    TW_KEY_SHIFT_F2 = 0x5500,
    TW_KEY_SHIFT_F3 = 0x5600,
    TW_KEY_SHIFT_F4 = 0x5700,
    TW_KEY_SHIFT_F5 = 0x5800,
    TW_KEY_SHIFT_F6 = 0x5900,
    TW_KEY_SHIFT_F7 = 0x5A00,
    TW_KEY_SHIFT_F8 = 0x5B00,
    TW_KEY_SHIFT_F9 = 0x5C00,
    TW_KEY_SHIFT_F10 = 0x5D00,
    TW_KEY_SHIFT_F11 = 0x8700,
    TW_KEY_SHIFT_F12 = 0x8800,
    TW_KEY_CTRL_F1 = 0x5E00,
    TW_KEY_CTRL_F2 = 0x5F00,
    TW_KEY_CTRL_F3 = 0x6000,
    TW_KEY_CTRL_F4 = 0x6100,
    TW_KEY_CTRL_F5 = 0x6200,
    TW_KEY_CTRL_F6 = 0x6300,
    TW_KEY_CTRL_F7 = 0x6400,
    TW_KEY_CTRL_F8 = 0x6500,
    TW_KEY_CTRL_F9 = 0x6600,
    TW_KEY_CTRL_F10 = 0x6700,
    TW_KEY_CTRL_F11 = 0x8900,
    TW_KEY_CTRL_F12 = 0x8A00,
    TW_KEY_ALT_F1 = 0x6800,
    TW_KEY_ALT_F2 = 0x6900,
    TW_KEY_ALT_F3 = 0x6A00,
    TW_KEY_ALT_F4 = 0x6B00,
    TW_KEY_ALT_F5 = 0x6C00,
    TW_KEY_ALT_F6 = 0x6D00,
    TW_KEY_ALT_F7 = 0x6E00,
    TW_KEY_ALT_F8 = 0x6F00,
    TW_KEY_ALT_F9 = 0x7000,
    TW_KEY_ALT_F10 = 0x7100,
    TW_KEY_ALT_F11 = 0x8B00,
    TW_KEY_ALT_F12 = 0x8C00,

    /* Ctrl with a letter: the letter's scan code, character 0x01-0x1A. */
    TW_KEY_CTRL_A = 0x1E01,
    TW_KEY_CTRL_B = 0x3002,
    TW_KEY_CTRL_C = 0x2E03,
    TW_KEY_CTRL_D = 0x2004,
    TW_KEY_CTRL_E = 0x1205,
    TW_KEY_CTRL_F = 0x2106,
    TW_KEY_CTRL_G = 0x2207,
    TW_KEY_CTRL_H = 0x2308,
    TW_KEY_CTRL_I = 0x1709,
    TW_KEY_CTRL_J = 0x240A,
    TW_KEY_CTRL_K = 0x250B,
    TW_KEY_CTRL_L = 0x260C,
    TW_KEY_CTRL_M = 0x320D,
    TW_KEY_CTRL_N = 0x310E,
    TW_KEY_CTRL_O = 0x180F,
    TW_KEY_CTRL_P = 0x1910,
    TW_KEY_CTRL_Q = 0x1011,
    TW_KEY_CTRL_R = 0x1312,
    TW_KEY_CTRL_S = 0x1F13,
    TW_KEY_CTRL_T = 0x1414,
    TW_KEY_CTRL_U = 0x1615,
    TW_KEY_CTRL_V = 0x2F16,
    TW_KEY_CTRL_W = 0x1117,
    TW_KEY_CTRL_X = 0x2D18,
    TW_KEY_CTRL_Y = 0x1519,
    TW_KEY_CTRL_Z = 0x2C1A,
    TW_KEY_CTRL_LEFT_BRACKET = 0x1A1B,
    TW_KEY_CTRL_BACKSLASH = 0x2B1C,
    TW_KEY_CTRL_RIGHT_BRACKET = 0x1B1D,
    TW_KEY_CTRL_6 = 0x071E,
    TW_KEY_CTRL_MINUS = 0x0C1F,

    /* Alt with a key: the key's scan code (Alt-digits have their own),
     * character 0. */
    TW_KEY_ALT_A = 0x1E00,
    TW_KEY_ALT_B = 0x3000,
    TW_KEY_ALT_C = 0x2E00,
    TW_KEY_ALT_D = 0x2000,
    TW_KEY_ALT_E = 0x1200,
    TW_KEY_ALT_F = 0x2100,
    TW_KEY_ALT_G = 0x2200,
    TW_KEY_ALT_H = 0x2300,
    TW_KEY_ALT_I = 0x1700,
    TW_KEY_ALT_J = 0x2400,
    TW_KEY_ALT_K = 0x2500,
    TW_KEY_ALT_L = 0x2600,
    TW_KEY_ALT_M = 0x3200,
    TW_KEY_ALT_N = 0x3100,
    TW_KEY_ALT_O = 0x1800,
    TW_KEY_ALT_P = 0x1900,
    TW_KEY_ALT_Q = 0x1000,
    TW_KEY_ALT_R = 0x1300,
    TW_KEY_ALT_S = 0x1F00,
    TW_KEY_ALT_T = 0x1400,
    TW_KEY_ALT_U = 0x1600,
    TW_KEY_ALT_V = 0x2F00,
    TW_KEY_ALT_W = 0x1100,
    TW_KEY_ALT_X = 0x2D00,
    TW_KEY_ALT_Y = 0x1500,
    TW_KEY_ALT_Z = 0x2C00,
    TW_KEY_ALT_1 = 0x7800,
    TW_KEY_ALT_2 = 0x7900,
    TW_KEY_ALT_3 = 0x7A00,
    TW_KEY_ALT_4 = 0x7B00,
    TW_KEY_ALT_5 = 0x7C00,
    TW_KEY_ALT_6 = 0x7D00,
    TW_KEY_ALT_7 = 0x7E00,
    TW_KEY_ALT_8 = 0x7F00,
    TW_KEY_ALT_9 = 0x8000,
    TW_KEY_ALT_0 = 0x8100,
    TW_KEY_ALT_MINUS = 0x8200,
    TW_KEY_ALT_EQUALS = 0x8300,
    TW_KEY_ALT_BACKSPACE = 0x0E00,
    TW_KEY_ALT_ENTER = 0x1C00,
    TW_KEY_ALT_TAB = 0xA500,
    TW_KEY_ALT_LEFT_BRACKET = 0x1A00,
    TW_KEY_ALT_RIGHT_BRACKET = 0x1B00,
    TW_KEY_ALT_SEMICOLON = 0x2700,
    TW_KEY_ALT_APOSTROPHE = 0x2800,
    TW_KEY_ALT_BACKQUOTE = 0x2900,
    TW_KEY_ALT_BACKSLASH = 0x2B00,
    TW_KEY_ALT_COMMA = 0x3300,
    TW_KEY_ALT_PERIOD = 0x3400,
    TW_KEY_ALT_SLASH = 0x3500
};

/* A conversion written once for C and C++, which warns of C's casts. */
#ifdef __cplusplus
#define TW_CONVERT_(type, value) static_cast<type>(value)
#else
#define TW_CONVERT_(type, value) ((type)(value))
#endif

/* The scan code (high byte) of a keystroke word. */
static inline uint8_t tw_key_scan(uint16_t keystroke) {
    return TW_CONVERT_(uint8_t, keystroke >> 8);
}

/* The character code (low byte) of a keystroke word; 0 for an extended key. */
static inline uint8_t tw_key_char(uint16_t keystroke) {
    return TW_CONVERT_(uint8_t, keystroke & 0xFF);
}

/* The keystroke word of a character code as the US layout types it: the
 * scan code of its key (with Shift where the character needs it, with Ctrl
 * for the control codes) in the high byte, the code in the low byte:
 * tw_key_of_char('a') is 0x1E61, 'A' 0x1E41, '!' 0x0221, 0x0D (Enter)
 * 0x1C0D, 0x03 (Ctrl-C) 0x2E03. 0x08, 0x09, 0x0D and 0x1B are Backspace,
 * Tab, Enter and Esc. A code no key types (0x00, 0x7F, 0x80-0xFF) gets
 * scan code 0. */
static inline uint16_t tw_key_of_char(uint8_t code) {
    /* The scan code of each ASCII code, 0x00-0x7F. */
    static const uint8_t scan_of[128] = {
        0x00, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, /* ^@ ^A-^G */
        0x0E, 0x0F, 0x24, 0x25, 0x26, 0x1C, 0x31, 0x18, /* BS TAB ^J ^K ^L CR ^N ^O */
        0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, /* ^P-^W */
        0x2D, 0x15, 0x2C, 0x01, 0x2B, 0x1B, 0x07, 0x0C, /* ^X ^Y ^Z ESC ^\ ^] ^^ ^_ */
        0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, /* space ! " # $ % & ' */
        0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35, /* ( ) * + , - . / */
        0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, /* 0-7 */
        0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35, /* 8 9 : ; < = > ? */
        0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, /* @ A-G */
        0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, /* H-O */
        0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, /* P-W */
        0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C, /* X Y Z [ \ ] ^ _ */
        0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, /* ` a-g */
        0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, /* h-o */
        0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, /* p-w */
        0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29, 0x00, /* x y z { | } ~ DEL */
    };
    return TW_CONVERT_(uint16_t, (code < 0x80 ? scan_of[code] << 8 : 0) | code);
}

#undef TW_CONVERT_

#ifdef __cplusplus
}
#endif

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#endif

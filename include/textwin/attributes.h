/* Colours, attribute bytes and the stock frames by name.
 *
 * An attribute byte holds the foreground colour in bits 0-3, the background
 * colour in bits 4-6 and blink in bit 7: the display shows bit 7 as blink,
 * so a background is one of the eight colours TW_BLACK .. TW_LIGHT_GREY.
 */
#ifndef TEXTWIN_ATTRIBUTES_H
#define TEXTWIN_ATTRIBUTES_H

#include <stdint.h>

#include <textwin/window.h>

/* The declarations below are the shared library's exports. */
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The sixteen CGA colours (intensity, red, green, blue from bit 3 down). */
enum {
    TW_BLACK = 0x0,
    TW_BLUE = 0x1,
    TW_GREEN = 0x2,
    TW_CYAN = 0x3,
    TW_RED = 0x4,
    TW_MAGENTA = 0x5,
    TW_BROWN = 0x6,
    TW_LIGHT_GREY = 0x7,
    TW_DARK_GREY = 0x8,
    TW_LIGHT_BLUE = 0x9,
    TW_LIGHT_GREEN = 0xA,
    TW_LIGHT_CYAN = 0xB,
    TW_LIGHT_RED = 0xC,
    TW_LIGHT_MAGENTA = 0xD,
    TW_YELLOW = 0xE,
    TW_WHITE = 0xF
};

/* The blink bit of an attribute byte. */
enum { TW_BLINK = 0x80 };

/* A conversion written once for C and C++, which warns of C's casts. */
#ifdef __cplusplus
#define TW_CONVERT_(type, value) static_cast<type>(value)
#else
#define TW_CONVERT_(type, value) ((type)(value))
#endif

/* The attribute byte of foreground (0-15) on background (0-7; its bit 3,
 * which would be the blink bit, is dropped): tw_attr(TW_YELLOW, TW_BLUE)
 * is 0x1E. */
static inline uint16_t tw_attr(int foreground, int background) {
    return TW_CONVERT_(uint16_t, ((background & 0x7) << 4) | (foreground & 0xF));
}

/* tw_attr with the blink bit set. */
static inline uint16_t tw_attr_blink(int foreground, int background) {
    return TW_CONVERT_(uint16_t, tw_attr(foreground, background) | TW_BLINK);
}

/* The parts of an attribute byte, as the display decodes it: the
 * foreground colour (0-15), the background colour (0-7), the blink bit, and
 * a colour's intensity bit (bit 3). */
static inline int tw_attr_foreground(uint16_t attr) {
    return attr & 0xF;
}
static inline int tw_attr_background(uint16_t attr) {
    return (attr >> 4) & 0x7;
}
static inline int tw_attr_blinks(uint16_t attr) {
    return (attr & TW_BLINK) != 0;
}
static inline int tw_colour_is_bright(int colour) {
    return (colour & 0x8) != 0;
}

/* A colour (0-15) in the ANSI order of terminals and SGR: the PC numbers
 * colours intensity, red, green, blue from bit 3 down, ANSI has red in bit 0
 * and blue in bit 2; the swap keeps bit 3. tw_ansi_colour(TW_BLUE) is 4,
 * tw_ansi_colour(TW_YELLOW) is 11. */
static inline int tw_ansi_colour(int colour) {
    return (colour & 0xA) | ((colour & 0x1) << 2) | ((colour >> 2) & 0x1);
}

/* The frame cell of code page 437 character code in attribute attr. */
static inline Cell tw_frame_cell(uint8_t code, uint16_t attr) {
    return TW_CONVERT_(Cell, ((attr & 0xFF) << 8) | code);
}

/* A frame of code page 437 corners and edges in attr. */
static inline BorderSet tw_border(uint8_t top_left, uint8_t top_right, uint8_t bottom_left,
                                  uint8_t bottom_right, uint8_t vertical, uint8_t horizontal,
                                  uint16_t attr) {
    BorderSet border;
    border.top_left = tw_frame_cell(top_left, attr);
    border.top_right = tw_frame_cell(top_right, attr);
    border.bottom_left = tw_frame_cell(bottom_left, attr);
    border.bottom_right = tw_frame_cell(bottom_right, attr);
    border.vertical = tw_frame_cell(vertical, attr);
    border.horizontal = tw_frame_cell(horizontal, attr);
    return border;
}

/* ┌─┐ │ └─┘ */
static inline BorderSet tw_single_border(uint16_t attr) {
    return tw_border(0xDA, 0xBF, 0xC0, 0xD9, 0xB3, 0xC4, attr);
}

/* ╔═╗ ║ ╚═╝ */
static inline BorderSet tw_double_border(uint16_t attr) {
    return tw_border(0xC9, 0xBB, 0xC8, 0xBC, 0xBA, 0xCD, attr);
}

/* ╒═╕ │ ╘═╛: double lines along the top and bottom, single at the sides. */
static inline BorderSet tw_double_horizontal_border(uint16_t attr) {
    return tw_border(0xD5, 0xB8, 0xD4, 0xBE, 0xB3, 0xCD, attr);
}

/* ╓─╖ ║ ╙─╜: single lines along the top and bottom, double at the sides. */
static inline BorderSet tw_double_vertical_border(uint16_t attr) {
    return tw_border(0xD6, 0xB7, 0xD3, 0xBD, 0xBA, 0xC4, attr);
}

#undef TW_CONVERT_

#ifdef __cplusplus
}
#endif

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#endif

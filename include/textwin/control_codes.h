/* The control codes the PC's teletype output, the window layer's output
 * and the terminal's key input give a meaning to, by name. */
#ifndef TEXTWIN_CONTROL_CODES_H
#define TEXTWIN_CONTROL_CODES_H

enum {
    TW_NUL = 0x00,
    TW_BEL = 0x07, /* bell */
    TW_BS = 0x08,  /* backspace: one column left */
    TW_TAB = 0x09,
    TW_LF = 0x0A, /* line feed: one row down, the column kept */
    TW_FF = 0x0C, /* form feed: a window's clear */
    TW_CR = 0x0D, /* carriage return: column 0 */
    TW_ESC = 0x1B,
    TW_DEL = 0x7F
};

#endif

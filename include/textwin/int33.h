/* The PC mouse driver's services (INT 33h), one call per service.
 *
 * Each call loads its arguments into a register set, loads the function
 * number into AX, has the installed provider perform the service once, and
 * unpacks what the service returns, as the mouse driver's documentation
 * gives it. Positions are the driver's virtual coordinates: 8 per column and
 * 8 per row in the text modes (0..639 x 0..199 on 80 x 25; the cell at
 * column c, row r is x = 8c, y = 8r). Buttons are numbered 0 left, 1 right,
 * 2 middle; a button state has bit 0 for the left button, bit 1 the right
 * and bit 2 the middle.
 *
 * Until a provider is installed, and after int33_set_provider(NULL, NULL),
 * there is no mouse: reset reports none, and every service answers 0.
 */
#ifndef TEXTWIN_INT33_H
#define TEXTWIN_INT33_H

#include <stdint.h>

/* The declarations below are the shared library's exports. */
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The registers a mouse service reads and writes: AX the function number,
 * results back in the same registers. */
typedef struct MouseRegisters {
    uint16_t ax, bx, cx, dx;
} MouseRegisters;

/* Performs one mouse service on regs, exactly as INT 33h would. */
typedef void (*MouseProvider)(MouseRegisters *regs, void *context);

/* Function numbers (AX). */
enum {
    INT33_RESET = 0x00,
    INT33_SHOW_POINTER = 0x01,
    INT33_HIDE_POINTER = 0x02,
    INT33_GET_POSITION = 0x03,
    INT33_SET_POSITION = 0x04,
    INT33_PRESS_INFO = 0x05,
    INT33_RELEASE_INFO = 0x06,
    INT33_SET_X_RANGE = 0x07,
    INT33_SET_Y_RANGE = 0x08,
    INT33_SET_TEXT_POINTER = 0x0A,
    INT33_READ_MOTION = 0x0B
};

/* Buttons (BX of 05h, 06h) and the bits of a button state. */
enum {
    INT33_BUTTON_LEFT = 0,
    INT33_BUTTON_RIGHT = 1,
    INT33_BUTTON_MIDDLE = 2,
    INT33_LEFT_DOWN = 0x01,
    INT33_RIGHT_DOWN = 0x02,
    INT33_MIDDLE_DOWN = 0x04
};

/* The pointer kinds of 0Ah (BX). */
enum { INT33_SOFTWARE_POINTER = 0, INT33_HARDWARE_POINTER = 1 };

/* The masks of the software text pointer after a reset: the cell under the
 * pointer keeps its character, its colours are inverted and its blink and
 * intensity bits cleared (cell AND 0x77FF, then XOR 0x7700). */
enum { INT33_DEFAULT_SCREEN_MASK = 0x77FF, INT33_DEFAULT_CURSOR_MASK = 0x7700 };

/* Installs the provider that performs every mouse service from now on.
 * NULL gives the built-in "no mouse" back. */
void int33_set_provider(MouseProvider provider, void *context);

/* The installed provider and, through context when not NULL, its context;
 * NULL while there is no mouse. */
MouseProvider int33_get_provider(void **context);

/* 00h: resets the driver: the pointer hidden (counter -1) at the centre of
 * the screen, the ranges the whole screen, the press, release, motion and
 * wheel counts 0, the default text pointer. Returns 0xFFFF when a mouse is
 * there (AX), else 0; the number of buttons (BX) into *buttons when not
 * NULL. */
uint16_t int33_reset(uint16_t *buttons);

/* 01h: adds one to the pointer's counter, never past 0; the pointer shows
 * while the counter is 0. */
void int33_show_pointer(void);

/* 02h: takes one from the pointer's counter; below 0 the pointer hides. */
void int33_hide_pointer(void);

/* 03h: the button state (BL) and the position (CX, DX) into *x, *y when
 * not NULL. The wheel steps the driver reports in BH are kept for the next
 * int33_read_wheel, so none is lost. */
uint16_t int33_get_position(int16_t *x, int16_t *y);

/* 04h: moves the pointer to x -> CX, y -> DX, kept inside the ranges. */
void int33_set_position(int16_t x, int16_t y);

/* 05h: for button -> BX: the button state now (AX), the presses since the
 * last call for that button (BX, then 0), and where the last of them was
 * (CX, DX), each into its pointer when not NULL. */
uint16_t int33_press_info(uint16_t button, uint16_t *count, int16_t *x, int16_t *y);

/* 06h: as int33_press_info, for the releases. */
uint16_t int33_release_info(uint16_t button, uint16_t *count, int16_t *x, int16_t *y);

/* 07h: the pointer's horizontal range min -> CX through max -> DX (the
 * driver swaps them when min is the larger); the pointer is moved into it. */
void int33_set_x_range(int16_t min, int16_t max);

/* 08h: as int33_set_x_range, vertically. */
void int33_set_y_range(int16_t min, int16_t max);

/* 0Ah: type -> BX: INT33_SOFTWARE_POINTER with the screen (AND) mask and
 * the cursor (XOR) mask that make the pointer's cell from the cell under
 * it, or INT33_HARDWARE_POINTER with the first and last scan lines of a
 * hardware cursor. */
void int33_set_text_pointer(uint16_t type, uint16_t screen_mask_or_start,
                            uint16_t cursor_mask_or_end);

/* 0Bh: the motion since the last call in mickeys (CX, DX), into *dx, *dy
 * when not NULL; the counters go back to 0. At the default ratios a column
 * is 8 mickeys and a row 16. */
void int33_read_motion(int16_t *dx, int16_t *dy);

/* The wheel steps since the last call (BH of 03h, signed; up negative),
 * with those an int33_get_position kept. */
int16_t int33_read_wheel(void);

#ifdef __cplusplus
}
#endif

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#endif

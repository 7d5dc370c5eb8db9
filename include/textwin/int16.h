/* The PC keyboard services (INT 16h), one call per service.
 *
 * Each call loads its arguments into a register set, loads the service
 * number into AH, has the installed provider perform the service once, and
 * unpacks what the service returns, as the keyboard BIOS gives it. A
 * keystroke word has the scan code in the high byte and the character in
 * the low byte (<textwin/keys.h> names them).
 *
 * The BIOS keeps the keystrokes in a buffer of 15 words. The services of
 * the first keyboards (00h, 01h) hand over only what those keyboards had: a
 * keystroke with a scan code above 84h (F11, F12, Ctrl-Up, the Alt cursor
 * keys ...) is dropped from the buffer, and a character E0h of the keys
 * only the enhanced keyboard has (its separate cursor block) reads as 00h.
 * The enhanced services (10h, 11h) hand every word over as it is.
 *
 * Until a provider is installed, and after int16_set_provider(NULL, NULL),
 * the services act on a built-in default simulated keyboard.
 */
#ifndef TEXTWIN_INT16_H
#define TEXTWIN_INT16_H

#include <stdint.h>

/* The declarations below are the shared library's exports. */
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The registers a keyboard service reads and writes: AH the service
 * number, results back in the same registers. flags is the processor's
 * flags word as the service leaves it: the check services (01h, 11h) clear
 * its zero flag (INT16_ZERO_FLAG) when a keystroke waits and set it when
 * none does. */
typedef struct KeyboardRegisters {
    uint16_t ax, bx, cx, dx;
    uint16_t flags;
} KeyboardRegisters;

/* Performs one keyboard service on regs, exactly as INT 16h would. */
typedef void (*KeyboardProvider)(KeyboardRegisters *regs, void *context);

/* Service numbers (AH). */
enum {
    INT16_READ_KEY = 0x00,
    INT16_CHECK_KEY = 0x01,
    INT16_SHIFT_FLAGS = 0x02,
    INT16_STORE_KEY = 0x05,
    INT16_READ_EXTENDED_KEY = 0x10,
    INT16_CHECK_EXTENDED_KEY = 0x11,
    INT16_EXTENDED_SHIFT_FLAGS = 0x12
};

/* The zero flag in KeyboardRegisters.flags. */
enum { INT16_ZERO_FLAG = 0x0040 };

/* The keystroke words the buffer holds at most. */
enum { INT16_BUFFER_WORDS = 15 };

/* The shift flags: 02h's in AL (the low byte of 12h too), and in the high
 * byte of 12h which keys are held. One enum, so that they combine. */
enum {
    INT16_RIGHT_SHIFT = 0x01,
    INT16_LEFT_SHIFT = 0x02,
    INT16_CTRL = 0x04,
    INT16_ALT = 0x08,
    INT16_SCROLL_LOCK_ON = 0x10,
    INT16_NUM_LOCK_ON = 0x20,
    INT16_CAPS_LOCK_ON = 0x40,
    INT16_INSERT_ON = 0x80,
    INT16_LEFT_CTRL_HELD = 0x0100,
    INT16_LEFT_ALT_HELD = 0x0200,
    INT16_RIGHT_CTRL_HELD = 0x0400,
    INT16_RIGHT_ALT_HELD = 0x0800,
    INT16_SCROLL_LOCK_HELD = 0x1000,
    INT16_NUM_LOCK_HELD = 0x2000,
    INT16_CAPS_LOCK_HELD = 0x4000,
    INT16_SYS_REQ_HELD = 0x8000
};

/* Installs the provider that performs every keyboard service from now on.
 * NULL gives the built-in default simulated keyboard back. */
void int16_set_provider(KeyboardProvider provider, void *context);

/* The installed provider and, through context when not NULL, its context;
 * NULL while the default simulated keyboard performs the services. */
KeyboardProvider int16_get_provider(void **context);

/* 00h: waits for a keystroke and takes it from the buffer (AX). */
uint16_t int16_read_key(void);

/* 01h: 1 when a keystroke waits, its word (AX) into *keystroke when not
 * NULL, left in the buffer; 0 when none does (zero flag set). */
int int16_check_key(uint16_t *keystroke);

/* 02h: the shift flags (AL). */
uint8_t int16_shift_flags(void);

/* 05h: stores keystroke -> CX at the end of the buffer, as if typed.
 * Returns AL: 0 when stored, 1 when the buffer was full (nothing stored). */
uint8_t int16_store_key(uint16_t keystroke);

/* 10h: as 00h, every keystroke as it is. */
uint16_t int16_read_extended_key(void);

/* 11h: as 01h, every keystroke as it is. */
int int16_check_extended_key(uint16_t *keystroke);

/* 12h: the shift flags (AL, as 02h) and the keys held (AH). */
uint16_t int16_extended_shift_flags(void);

#ifdef __cplusplus
}
#endif

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#endif

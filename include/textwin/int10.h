/* The PC video services (INT 10h), one operation per service.
 *
 * Each operation loads its arguments into a register set (the low byte where
 * the service takes a byte, the whole word where it takes a word), loads the
 * service number into AH last, has the installed provider perform the
 * service, and unpacks the one result the service returns. The operations
 * test nothing and keep no state: every policy belongs to the callers.
 */
#ifndef TEXTWIN_INT10_H
#define TEXTWIN_INT10_H

#include <stdint.h>

/* The declarations below are the shared library's exports. */
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A screen cell: character code in the low byte, attribute in the high byte. */
typedef uint16_t Cell;

/* An inclusive screen rectangle for the scroll services. Only the low byte
 * of each field reaches the service. */
typedef struct ScrollRect {
    int16_t left;   /* -> CL */
    int16_t top;    /* -> CH */
    int16_t right;  /* -> DL */
    int16_t bottom; /* -> DH */
} ScrollRect;

/* Filled by int10_read_light_pen when the pen was triggered: the first word
 * whole, only the low bytes of the other three. */
typedef struct LightPenReading {
    int16_t pixel_col;   /* <- BX */
    int16_t raster_line; /* <- CH, low byte only */
    int16_t char_col;    /* <- DL, low byte only */
    int16_t char_row;    /* <- DH, low byte only */
} LightPenReading;

/* The registers a video service reads and writes: AH the service number,
 * results back in the same registers. buffer stands for the segment:offset
 * pair of the services that pass memory: ES:BP for write string (13h), load
 * user glyphs (1100h, 1110h) and font information (1130h, where the service
 * sets it); ES:DX for all palette registers (1002h, 1009h) and a block of
 * colour registers (1012h, 1017h). The other services neither read nor set
 * it, and a provider of only the services 00h-0Fh may ignore it. In C++ it
 * starts as NULL, so a register set written {ax, bx, cx, dx} leaves it so. */
typedef struct VideoRegisters {
    uint16_t ax, bx, cx, dx;
#ifdef __cplusplus
    void *buffer = nullptr;
#else
    void *buffer;
#endif
} VideoRegisters;

/* Performs one video service on regs, exactly as INT 10h would. */
typedef void (*VideoProvider)(VideoRegisters *regs, void *context);

/* Service numbers (AH). */
enum {
    INT10_SET_MODE = 0x00,
    INT10_SET_CURSOR_TYPE = 0x01,
    INT10_SET_CURSOR_POS = 0x02,
    INT10_GET_CURSOR_POS = 0x03,
    INT10_READ_LIGHT_PEN = 0x04,
    INT10_SELECT_PAGE = 0x05,
    INT10_SCROLL_UP = 0x06,
    INT10_SCROLL_DOWN = 0x07,
    INT10_READ_CELL = 0x08,
    INT10_WRITE_CELL = 0x09,
    INT10_WRITE_CHAR = 0x0A,
    INT10_SET_PALETTE = 0x0B,
    INT10_WRITE_PIXEL = 0x0C,
    INT10_READ_PIXEL = 0x0D,
    INT10_TELETYPE = 0x0E,
    INT10_GET_MODE = 0x0F
};

/* Installs the provider that performs every video service from now on.
 * NULL gives the built-in default simulated display back. */
void int10_set_provider(VideoProvider provider, void *context);

/* The installed provider and, through context when not NULL, its context;
 * NULL while the default simulated display performs the services. */
VideoProvider int10_get_provider(void **context);

/* 0x0F: the current mode, AL sign-extended (a mode byte 0x83 gives -125). */
int16_t int10_get_mode(void);

/* 0x00: mode -> AL; bit 7 set keeps video memory as it is (0x83: mode 3
 * without the clear). */
void int10_set_mode(int16_t mode);

/* 0x01: cursor shape, scan lines start -> CH through end -> CL. */
void int10_set_cursor_type(int16_t start, int16_t end);

/* 0x02: cursor of page -> BH to col -> DL, row -> DH. Any byte values. */
void int10_set_cursor_pos(int16_t col, int16_t row, int16_t page);

/* 0x03: cursor word of page -> BH: DX, row in the high byte, column low. */
uint16_t int10_get_cursor_pos(int16_t page);

/* 0x04: 1 and the record filled when the pen was triggered (AH non-zero),
 * else 0 and the record untouched. */
int16_t int10_read_light_pen(LightPenReading *pen);

/* 0x05: shows page -> AL. */
void int10_select_page(int16_t page);

/* 0x06: scrolls the rectangle of the shown page up by lines -> AL, filling
 * with blanks in attr -> BH; 0 lines blank the whole rectangle. */
void int10_scroll_up(const ScrollRect *rect, int16_t lines, uint16_t attr);

/* 0x07: as int10_scroll_up, downwards. */
void int10_scroll_down(const ScrollRect *rect, int16_t lines, uint16_t attr);

/* 0x08: the cell at the cursor of page -> BH (AX whole); the cursor stays. */
Cell int10_read_cell(int16_t page);

/* 0x09: count -> CX copies of cell -> AX (attribute also -> BL) into page
 * -> BH, from its cursor rightwards; the cursor stays. Video memory is
 * linear: a count past the row end goes on into the next rows, past the
 * page's last cell into its tail and the next page. */
void int10_write_cell(Cell cell, int16_t page, int16_t count);

/* 0x0A: as int10_write_cell, the characters alone; attributes stay. */
void int10_write_char(Cell cell, int16_t page, int16_t count);

/* 0x0B: palette id -> BH, value -> BL. */
void int10_set_palette(int16_t id, int16_t value);

/* 0x0C: colour -> AL, col -> CX, row -> DX; no page. */
void int10_write_pixel(int16_t colour, int16_t col, int16_t row);

/* 0x0D: the pixel's colour, AL sign-extended. The colour argument is loaded
 * into AL and ignored by the service. */
int16_t int10_read_pixel(int16_t colour, int16_t col, int16_t row);

/* 0x0E: teletype output of ch -> AL at the cursor of the shown page, which
 * moves on: CR, LF, BS and BEL act as controls (BEL only sounds), the last
 * column wraps to the next row, and a line feed on the last row scrolls the
 * page up by one line. The character takes the attribute already in its cell. page ->
 * BH is loaded and not used by the service; colour -> BL is the foreground
 * in the graphics modes. */
void int10_teletype(int16_t ch, int16_t page, int16_t colour);

#ifdef __cplusplus
}
#endif

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#endif

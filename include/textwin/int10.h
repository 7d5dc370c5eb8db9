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
    INT10_GET_MODE = 0x0F,
    INT10_PALETTE_SERVICES = 0x10,    /* AL the function */
    INT10_CHARACTER_GENERATOR = 0x11, /* AL the function */
    INT10_ALTERNATE_SELECT = 0x12,    /* BL the function */
    INT10_WRITE_STRING = 0x13,
    INT10_DISPLAY_COMBINATION = 0x1A /* AL the function */
};

/* What font information (11h, AL 30h) reports. */
typedef struct FontInfo {
    int16_t char_height; /* <- CX: bytes per character of the font on screen */
    int16_t last_row;    /* <- DL: the rows on screen less one */
    void *glyphs;        /* <- ES:BP: the font asked for, NULL where none is kept */
} FontInfo;

/* What the EGA information (12h, BL 10h) reports. */
typedef struct EgaInfo {
    int16_t monochrome; /* <- BH: 0 colour, 1 monochrome */
    int16_t memory;     /* <- BL: 0 64 KB, 1 128 KB, 2 192 KB, 3 256 KB */
    int16_t features;   /* <- CH: the feature bits */
    int16_t switches;   /* <- CL: the switch setting */
} EgaInfo;

/* Installs the provider that performs every video service from now on.
 * NULL gives the built-in default simulated display back. */
void int10_set_provider(VideoProvider provider, void *context);

/* The installed provider and, through context when not NULL, its context;
 * NULL while the default simulated display performs the services. */
VideoProvider int10_get_provider(void **context);

/* 0x0F: the current mode, AL sign-extended (a mode byte 0x83 gives -125). */
int16_t int10_get_mode(void);

/* 0x0F: the number of columns on the screen, AH (0 to 255). */
int16_t int10_get_columns(void);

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

/* 0x13: write string. form -> AL: 0 and 1 write count -> CX characters in
 * attr -> BL, 2 and 3 count pairs of a character and its attribute; forms 1
 * and 3 leave the cursor after the string, 0 and 2 where it was. The
 * string starts at col -> DL, row -> DH of page -> BH; text -> buffer
 * (ES:BP). CR, LF, BS and BEL act as in teletype output, on that page. */
void int10_write_string(int16_t form, int16_t page, uint16_t attr, int16_t col, int16_t row,
                        const char *text, int16_t count);

/* 0x10, the palette and colour registers (the function in AL). */

/* 0x1000: palette register reg -> BL (0-15) to value -> BH (6 bits). */
void int10_set_palette_register(int16_t reg, int16_t value);

/* 0x1001: the border (overscan) colour value -> BH. */
void int10_set_border(int16_t value);

/* 0x1002: the 16 palette registers and the border from values -> buffer
 * (ES:DX), 17 bytes. */
void int10_set_all_palette(const uint8_t *values);

/* 0x1003: blink -> BL: 1 makes attribute bit 7 blink, 0 makes it a bright
 * background. */
void int10_set_blink(int16_t blink);

/* 0x1007: palette register reg -> BL (0-15), <- BH. */
int16_t int10_get_palette_register(int16_t reg);

/* 0x1008: the border colour, <- BH. */
int16_t int10_get_border(void);

/* 0x1009: the 16 palette registers and the border into values -> buffer
 * (ES:DX), 17 bytes. */
void int10_get_all_palette(uint8_t *values);

/* 0x1010: colour register index -> BX to red -> DH, green -> CH,
 * blue -> CL, 6 bits each. */
void int10_set_colour_register(int16_t index, int16_t red, int16_t green, int16_t blue);

/* 0x1012: count -> CX colour registers from first -> BX, from rgb ->
 * buffer (ES:DX): red, green, blue for each. */
void int10_set_colour_registers(int16_t first, int16_t count, const uint8_t *rgb);

/* 0x1013: the colour paging: function -> BL 0 sets the paging, value -> BH
 * 0 four pages of 64 colour registers, 1 sixteen of 16; function 1 shows
 * colour page value -> BH. */
void int10_set_colour_paging(int16_t function, int16_t value);

/* 0x1015: colour register index -> BX into rgb[3] <- DH, CH, CL. */
void int10_get_colour_register(int16_t index, uint8_t *rgb);

/* 0x1017: count -> CX colour registers from first -> BX into rgb ->
 * buffer (ES:DX), three bytes each. */
void int10_get_colour_registers(int16_t first, int16_t count, uint8_t *rgb);

/* 0x101A: the colour paging <- BL (0 or 1, as 0x1013 sets it) and the
 * colour page <- BH, as BH high and BL low. */
uint16_t int10_get_colour_paging(void);

/* 0x11, the character generator, text part (the function in AL). */

/* 0x1101, 0x1102, 0x1104 and 0x1111, 0x1112, 0x1114: the ROM font of
 * 8 x 14, 8 x 8 or 8 x 16 cells into font block -> BL; function -> AL.
 * 0x11, 0x12 and 0x14 also make it the font of the screen: the rows become
 * the scan lines over its height. */
void int10_load_rom_font(int16_t function, int16_t block);

/* 0x1100 and 0x1110: count -> CX glyphs of height -> BH bytes, from glyphs
 * -> buffer (ES:BP), for the codes from first -> DX, into font block ->
 * BL; function -> AL. 0x10 also makes height the font's. */
void int10_load_user_font(int16_t function, const uint8_t *glyphs, int16_t height, int16_t block,
                          int16_t first, int16_t count);

/* 0x1130: font information for which -> BH (0 and 1 the interrupt vectors'
 * fonts, 2 to 7 the ROM's) into info. */
void int10_get_font_info(int16_t which, FontInfo *info);

/* 0x12, BL 0x10: the EGA information into info. */
void int10_get_ega_info(EgaInfo *info);

/* 0x12, BL 0x30: the scan lines of the next text mode set, code -> AL: 0
 * 200, 1 350, 2 400; 0x12 <- AL where the service took it. */
int16_t int10_select_scan_lines(int16_t code);

/* 0x1A00: the display combination: 1 and the codes <- BX (BL the active
 * display, BH the other; 8 is a VGA with a colour display) where the
 * service has it (AL 0x1A), else 0 and codes untouched. */
int16_t int10_get_display_combination(uint16_t *codes);

#ifdef __cplusplus
}
#endif

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#endif

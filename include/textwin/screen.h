/* Cells at screen positions, the hardware cursor and the display page.
 *
 * Every cell access is two video calls: one that moves the cursor of
 * scr_page onto the position, one that reads or writes there. The cursor is
 * left on the position given, not after it. Positions are 0-based and are
 * not tested against the screen size.
 */
#ifndef TEXTWIN_SCREEN_H
#define TEXTWIN_SCREEN_H

#include <stddef.h>

#include <textwin/int10.h>

/* The declarations below are the shared library's exports. */
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The display page every screen access of the library goes to. 0 from
 * program start; written only by a successful scr_select_page. */
extern int16_t scr_page;

/* Writes cell once at (col, row). */
void scr_put_cell(int16_t col, int16_t row, Cell cell);

/* Writes count copies of cell from (col, row) rightwards. The PC's video
 * memory is linear: past the row end the copies go on in the next row. */
void scr_put_cells(int16_t col, int16_t row, int16_t count, Cell cell);

/* The cell at (col, row). */
Cell scr_get_cell(int16_t col, int16_t row);

/* Writes cell at (col, row) and returns the cell it replaced: one cursor
 * move, one read, one write, the cursor left on the position. */
Cell scr_swap_cell(int16_t col, int16_t row, Cell cell);

/* Writes the count cells of cells at (col, row), (col + 1, row), ..., each
 * exactly as scr_put_cell would (columns counted in 16 bits, so past 32767
 * they wrap as scr_put_cell's argument would). The cursor is left on the
 * last position written; count 0 writes nothing and leaves it. */
void scr_put_row(int16_t col, int16_t row, const Cell *cells, size_t count);

/* Reads the count cells at (col, row), (col + 1, row), ... into cells, each
 * exactly as scr_get_cell would. The cursor is left on the last position
 * read; count 0 reads nothing and leaves it. */
void scr_get_row(int16_t col, int16_t row, Cell *cells, size_t count);

/* Moves the cursor of scr_page. Both non-zero: to (col, row). A zero
 * coordinate stays 0 and turns the other into an offset from the current
 * cursor: (0, r) goes to column 0 of the current row + r, (c, 0) to the
 * current column + c on row 0. (0, 0) goes to (0, 0). */
void scr_move_cursor(int16_t col, int16_t row);

/* The cursor word of scr_page: row in the high byte, column in the low. */
uint16_t scr_get_cursor(void);

/* scr_page. */
int16_t scr_get_page(void);

/* Shows page (its low byte) if the current mode allows it: 0-7 in modes
 * 0 and 1, 0-3 in modes 2 and 3, 0-1 in mode 7, none in any other mode.
 * Returns the page now shown, or -1 with nothing changed. */
int16_t scr_select_page(int16_t page);

/* The text of the page in scr_page as UTF-8: rows 0 .. rows - 1, each as one
 * line ending in '\n', of the cells in columns 0 .. columns - 1, each as its
 * code page 437 glyph (0x00 as a space, box drawing as box drawing, the PC's
 * symbols for 0x01-0x1F and 0x7F), trailing blanks kept: the text that
 * page_text gives in C++. The video services report no page size, so the
 * caller names it (80 and 25 for the PC's text modes); positions are bytes,
 * so each is taken from 0 to 256. The cells are read through the video
 * services, and the cursor of scr_page is put back where it was, so taking
 * the text changes nothing on show. Writes into buffer of size bytes, never
 * past it: whole glyphs only, up to the first that does not fit with the
 * NUL, always ended with NUL when size > 0 (buffer may be NULL when size is
 * 0). Returns the length the whole text needs without the NUL, as snprintf
 * does: the text is complete when the result is below size. */
size_t scr_page_text_utf8(int16_t columns, int16_t rows, char *buffer, size_t size);

#ifdef __cplusplus
}
#endif

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#endif

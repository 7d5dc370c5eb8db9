/* Framed, overlapping text windows with save-under.
 *
 * A window with frame corner (left, top) and interior width x height covers
 * the frame rectangle of screen columns left .. left + width + 1 and rows
 * top .. top + height + 1. Window position (col, row) is 1-based within the
 * interior and is screen position (left + col, top + row). The window cursor
 * may lie outside the interior: output there is dropped while the cursor
 * advances, so nothing wraps and plain output never scrolls.
 *
 * Every screen access goes to the page in scr_page at the moment of the
 * call. The display page is the only store of window contents. Windows that
 * overlap are closed in the reverse order of opening, unless they are
 * stacked (see win_set_stacking).
 *
 * Callers keep every frame on the screen and width, height >= 1; geometry
 * is not tested, beyond the bound of WIN_MAX_FRAME_CELLS.
 *
 * A NULL window, border, string or format makes a call do nothing (no
 * video service, no change to the window, the cursor or win_format_buffer)
 * and return its "nothing done" value, named in each contract below: WS_OUT
 * for the calls that return a WinStatus, as for a cursor outside the
 * interior. A window is closed once: a second win_close of it, or any call
 * after, is undefined; a library built without NDEBUG (the debug build)
 * keeps a list of the open windows and ends the program with a message on
 * standard error when win_close is given a window that is not open, unless
 * its record's memory has since gone to another window.
 */
#ifndef TEXTWIN_WINDOW_H
#define TEXTWIN_WINDOW_H

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

#include <textwin/screen.h>

/* The declarations below are the shared library's exports. */
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Where the window cursor lies: 0 inside the interior, otherwise WS_OUT and
 * one or two side bits. Negative as a signed 16-bit value when outside. */
typedef uint16_t WinStatus;

enum {
    WS_OUT = 0x8000,   /* outside the interior */
    WS_LEFT = 0x4000,  /* col < 1 */
    WS_RIGHT = 0x2000, /* col > width */
    WS_ABOVE = 0x1000, /* row < 1 */
    WS_BELOW = 0x0800  /* row > height */
};

typedef struct Window {
    int16_t left;       /* screen column of the frame's left edge */
    int16_t top;        /* screen row of the frame's top edge */
    int16_t width;      /* interior columns */
    int16_t height;     /* interior rows */
    int16_t col;        /* window cursor, 1-based, may lie outside 1 .. width */
    int16_t row;        /* window cursor, 1-based, may lie outside 1 .. height */
    int16_t hoffset;    /* a carriage return goes to column 1 - hoffset */
    uint16_t attr;      /* attribute of interior text and blanks (low byte) */
    Cell *save;         /* (width + 2) x (height + 2) cells under the frame, row by row */
    uint16_t saved_col; /* hardware cursor at the time of opening */
    uint16_t saved_row;
} Window;

/* The six frame cells; the high byte of each is the frame's attribute. */
typedef struct BorderSet {
    Cell top_left;
    Cell top_right;
    Cell bottom_left;
    Cell bottom_right;
    Cell vertical;   /* left and right edges */
    Cell horizontal; /* top and bottom edges */
} BorderSet;

/* ---- allocation ---- */

/* Zero-filled allocation as calloc, and its release. */
typedef void *(*WinAllocFn)(size_t count, size_t size);
typedef void (*WinFreeFn)(void *block);

/* Sets the allocator win_open and win_close use for the record and the save
 * buffer (and win_move for its working copy); NULL for either gives calloc
 * and free back. The window keeps no note of the allocator it came from:
 * win_close frees with the one set at the time of the close, so change the
 * allocator only while no window is open, or to one whose release can free
 * the blocks of the one before. */
void win_set_allocator(WinAllocFn alloc, WinFreeFn release);

/* ---- open, close, clear ---- */

/* The most cells a frame rectangle, (width + 2) x (height + 2), may have:
 * the most video memory a display has, 8 pages of 256 x 256 (the video
 * services take a byte for each coordinate). No frame on a screen comes
 * near it, the largest screen having 65,536 cells; a frame the 16-bit
 * geometry allows beyond it would take up to 2 GiB of save-under. */
enum { WIN_MAX_FRAME_CELLS = 8 * 256 * 256 };

/* Saves the cells under the frame rectangle, draws the frame from border
 * and blanks the interior in attr. The window cursor is (1, 1), hoffset 0,
 * and the hardware cursor rests on the frame's bottom-right corner.
 * Returns NULL, with nothing drawn and nothing held, when memory is short,
 * when border is NULL, and when the frame rectangle has more than
 * WIN_MAX_FRAME_CELLS cells (no allocation is asked for then). */
Window *win_open(const BorderSet *border, int16_t left, int16_t top, int16_t width, int16_t height,
                 uint16_t attr);

/* Puts back the saved cells and the hardware cursor, frees the window.
 * Does nothing for NULL. */
void win_close(Window *w);

/* Blanks the interior in attr and sets the cursor to (1, 1). The hardware
 * cursor and hoffset stay. Does nothing for NULL. */
void win_clear(Window *w);

/* Results of win_move. */
enum {
    WIN_MOVE_NOT_LAST = -1, /* w is not the newest open window */
    WIN_MOVE_NO_MEMORY = -2 /* the working copy of the frame could not be had */
};

/* A stacked window: see win_set_stacking; it moves at any depth and the
 * call returns 0. Otherwise: moves the newest window still open (the one
 * opened last once those opened after it have closed), frame and contents,
 * so that its frame's corner is at (left, top): the cells it covered show
 * again what was under them, and its save-under now holds what lies under
 * the new place, so a later win_close leaves the screen as it would have
 * been had the window never opened. The window cursor stays (window
 * positions move with the window), the hardware cursor goes onto it, and
 * the cursor saved at open stays. To move a window that others cover,
 * close the windows opened after it, move it, then reopen them. Returns 0
 * when moved; WIN_MOVE_NOT_LAST for any other window (NULL too), or
 * WIN_MOVE_NO_MEMORY, with nothing changed. The frame takes (width + 2) x
 * (height + 2) cells of working memory from the allocator for the call. */
int16_t win_move(Window *w, int16_t left, int16_t top);

/* ---- stacking: windows in any order ---- */

/* The result of the stacking calls for a window they do not take (0 when
 * done). */
enum {
    WIN_NOT_STACKED = -3 /* w is not an open stacked window: NULL, closed, or
                            opened while stacking was off */
};

/* Turns stacking on (non-zero) or off for the windows opened from now on;
 * off from program start. A window opened while it is off acts as
 * described above for its whole life, and the stacking calls return
 * WIN_NOT_STACKED for it. A window opened while it is on is stacked for its
 * whole life, whatever is set later:
 * - it belongs to the page in scr_page at its opening, which all its cell
 *   accesses and its hardware cursor go to from then on;
 * - the windows of a page are kept in an order, the newest on top, each
 *   shown or hidden, and the page always shows the screen under all of them
 *   with every shown window drawn over it from the bottom up; what a
 *   window covers is kept in its save-under, and what a hidden window
 *   holds in its own;
 * - output, clearing, editing, cursor keys and reading back act on the
 *   window's own cells wherever they are (on the page where it shows, in a
 *   save-under where it is covered or hidden), so a covered window's text
 *   shows when it is uncovered and nothing of it lands on a window above;
 * - the hardware cursor goes where the unstacked rules put it only while
 *   the window is shown and no window above it covers that position;
 *   otherwise it stays where it is;
 * - the screen is the mode's columns (80 or 40) by its 25 rows, or the
 *   rows the display reports (28, 43 or 50 after a font load), at the first
 *   opening on the page, until its last window closes; frame cells outside
 *   it never show and are kept in the window's own save-under;
 * - win_open returns NULL when the page's order or its owner map (one
 *   pointer per cell of the screen) cannot be had, with nothing drawn and
 *   nothing held; it leaves the hardware cursor on the frame's bottom-right
 *   corner when that is on the screen, and where it was otherwise;
 * - win_close closes the window at any depth, shown or hidden: the screen
 *   shows what it would have shown had the window never opened. Closing the
 *   topmost shown window puts back the cursor it saved; closing the page's
 *   last window puts back the cursor as it was before the page's first
 *   opened; any other close leaves the cursor;
 * - win_raise, win_lower, win_hide and win_show leave the hardware cursor
 *   where it was; win_move places it as win_goto(w, 0, 0) does;
 * - win_move moves any stacked window, shown or hidden, keeping its place
 *   in the order, and never fails; left, top, width and height of a
 *   stacked window change through it only (col, row, hoffset and attr may
 *   be set as for any window).
 * Cells written to the page directly (scr_, int10_) over a stacked window
 * count as that window's (or the screen's, where no window shows), and are
 * carried with it: hidden with it, moved with it, put back under it. A
 * change of the mode number ends stacking for every page: the next window
 * call that reaches a stacked window's cells, the cursor or the order (any
 * but win_status and win_cursor_word) makes the windows unstacked ones (a
 * shown window keeps its save-under, so closing it puts back what lay under
 * it before the change; a hidden one closes without drawing); setting the
 * same mode again is a write of blanks to the page. */
void win_set_stacking(int on);

/* Brings w to the top of its page's order. A hidden window takes the place
 * and stays hidden. Returns 0 or WIN_NOT_STACKED. */
int16_t win_raise(Window *w);

/* Sends w to the bottom of its page's order, just above the screen, as
 * win_raise. */
int16_t win_lower(Window *w);

/* Takes w off the screen, its contents kept; the cells it covered show what
 * is under it. A hidden window stays as it is. Returns 0 or
 * WIN_NOT_STACKED. */
int16_t win_hide(Window *w);

/* Shows the hidden window w again, on top of its page's order. A shown
 * window stays as it is. Returns 0 or WIN_NOT_STACKED. */
int16_t win_show(Window *w);

/* The topmost shown stacked window on page scr_page whose frame rectangle
 * holds screen position (col, row), or NULL: none there, a position off the
 * screen, or no stacked window on the page. */
Window *win_window_at(int16_t col, int16_t row);

/* ---- cursor and status ---- */

/* The WinStatus of the window cursor; WS_OUT for NULL. Touches nothing. */
WinStatus win_status(const Window *w);

/* Moves the window cursor: both non-zero are absolute; a zero coordinate
 * stays and turns the other into a signed distance; (0, 0) only places the
 * hardware cursor. The hardware cursor always goes to (left + col,
 * top + row), unclipped. Returns the new status; WS_OUT for NULL. */
WinStatus win_goto(Window *w, int16_t col, int16_t row);

/* (row << 8) | col in window coordinates, both as 16-bit values; 0 for
 * NULL. */
uint16_t win_cursor_word(const Window *w);

/* ---- output ---- */

/* Writes the low byte of ch in attr at the cursor and advances col. Returns
 * 0, or the status before the advance when the cursor was outside (nothing
 * written, hardware cursor unmoved); WS_OUT for NULL. */
WinStatus win_put_glyph(Window *w, int16_t ch);

/* Writes ch with FF (clear), TAB (blanks to the next multiple of 8), DEL
 * (destructive backspace), BS, LF and CR (column 1 - hoffset) interpreted,
 * then places the hardware cursor on the window cursor. Returns its status;
 * after DEL left of column 1 the result is not meaningful. WS_OUT for a NULL
 * window. */
WinStatus win_putc(Window *w, int16_t ch);

/* win_putc for each character of s. Returns the final status; WS_OUT when
 * w or s is NULL. */
WinStatus win_puts(Window *w, const char *s);

/* win_put_glyph for each character of s, no control characters, then
 * places the hardware cursor on the window cursor. Returns its status;
 * WS_OUT when w or s is NULL. */
WinStatus win_put_text(Window *w, const char *s);

/* ---- formatted output ---- */

/* The formatting buffer shared by all windows; holds the text of the last
 * formatted call. */
extern char win_format_buffer[512];

/* Formats into win_format_buffer, truncated at 511 characters, and writes
 * it with win_puts. Returns its result. Not re-entrant. win_format_buffer
 * may itself be one of the values: the text is formatted apart and then
 * copied in, so the buffer holds the new text afterwards. WS_OUT when w or
 * format is NULL, the buffer untouched. */
WinStatus win_printf(Window *w, const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

/* win_printf with a va_list. */
WinStatus win_vprintf(Window *w, const char *format, va_list args);

/* win_goto(w, col, row), then win_printf; WS_OUT, the cursor unmoved, when
 * w or format is NULL. */
WinStatus win_printf_at(int16_t col, int16_t row, Window *w, const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 4, 5)))
#endif
    ;

/* ---- UTF-8 text ---- */

/* The glyph written for a character that code page 437 does not have, and
 * for each malformed piece of UTF-8: 0xFE, a small black square. */
enum { WIN_REPLACEMENT_GLYPH = 0xFE };

/* Writes UTF-8 text as code page 437 glyphs. ASCII goes through win_putc, so
 * FF, TAB, DEL, BS, LF and CR act as in win_puts and the other control codes
 * show as the PC's glyphs for them. Every other character is written as the
 * glyph that shows it (box drawing, accented letters, and the PC's symbols
 * such as U+263A, the smiley of 0x01, or U+266A, the note of 0x0D, written
 * as glyphs, never as controls), or as WIN_REPLACEMENT_GLYPH when there is
 * none; each malformed, overlong, surrogate or cut-off sequence becomes one
 * WIN_REPLACEMENT_GLYPH and reading never passes the NUL. The hardware
 * cursor follows each character, as with win_putc. Returns the final
 * status, as win_puts; WS_OUT when w or s is NULL. */
WinStatus win_puts_utf8(Window *w, const char *s);

/* win_printf for UTF-8 text: formats into win_format_buffer (at most 511
 * bytes, cut after the last whole character that fits) and writes it with
 * win_puts_utf8. Returns its result. Not re-entrant. WS_OUT when w or format
 * is NULL, the buffer untouched. */
WinStatus win_printf_utf8(Window *w, const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

/* win_printf_utf8 with a va_list. */
WinStatus win_vprintf_utf8(Window *w, const char *format, va_list args);

/* Reads the characters from the window cursor to the interior's right edge
 * as UTF-8, each cell as its code page 437 glyph (0x00 and 0x20 as a space,
 * 0xFF as U+00A0, 0x01-0x1F and 0x7F as the PC's symbols), into buffer of
 * size bytes, never writing past it: whole glyphs only, up to the first
 * that does not fit with the NUL, and always ended with NUL when size > 0
 * (a NULL buffer is written nothing, whatever size). Returns the length the
 * whole text needs without the NUL, as snprintf does: the text is complete
 * when the result is below size. The text holds no NUL, so its length is strlen.
 * With the cursor outside the interior nothing is read: the buffer holds
 * "" and the result is 0, as for a NULL window. The window cursor stays; the
 * hardware cursor ends on the last cell read, the interior's right edge. */
size_t win_read_text_utf8(Window *w, char *buffer, size_t size);

/* ---- reading back ---- */

/* Copies the characters from the cursor to the interior's right edge, at
 * most max of them (unsigned), into buffer and ends them with NUL. Returns
 * the count; 0 with buffer untouched when the cursor is outside, or w or
 * buffer is NULL. buffer holds min(max, width - col + 1) + 1 bytes. */
int16_t win_read_text(Window *w, char *buffer, uint16_t max);

/* The character (0 to 255) under the cursor, or the (negative) status when
 * the cursor is outside; WS_OUT for NULL. */
int16_t win_read_char(Window *w);

/* ---- line editing ---- */

/* Opens a blank line at the cursor row; the last row is lost. Returns 0, or
 * the status with nothing done when the cursor is outside; WS_OUT for
 * NULL. */
WinStatus win_insert_line(Window *w);

/* Removes the cursor row; the last row becomes blank. As win_insert_line. */
WinStatus win_delete_line(Window *w);

/* Removes the top row. Does nothing when col is outside 1 .. width, or for
 * NULL. */
void win_scroll_up(Window *w);

/* Blanks from the cursor through the right edge, places the hardware
 * cursor on the window cursor. As win_insert_line. */
WinStatus win_erase_eol(Window *w);

/* ---- character editing ---- */

/* Removes the character under the cursor, closes the gap, blanks the last
 * column. Returns 0; outside, steps col left and returns the status; WS_OUT
 * for NULL. */
WinStatus win_delete_char(Window *w);

/* Inserts ch at the cursor, pushing the line right (BS deletes before the
 * cursor, TAB inserts blanks to the next stop, LF splits the line, CR goes
 * to column 1 - hoffset). Returns the final status; outside, steps col
 * right and returns the status at the call; WS_OUT for NULL. */
WinStatus win_insert_char(Window *w, int16_t ch);

/* ---- cursor keys ---- */

/* Moves the cursor by scan code: Home 0x47, Up 0x48, Left 0x4B, Right 0x4D,
 * End 0x4F, Down 0x50, wrapping at the interior's edges. Returns the status
 * (0), or -1 with nothing changed for any other code or a NULL window. */
int16_t win_cursor_key(Window *w, uint16_t scan);

#ifdef __cplusplus
}
#endif

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#endif

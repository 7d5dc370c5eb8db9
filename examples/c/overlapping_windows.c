/* Two overlapping windows on the default simulated display: written to,
 * edited, then closed in reverse order so that the screen comes back.
 * The screen is printed as UTF-8 text after each step. */
#include <stdio.h>

#include <textwin/attributes.h>
#include <textwin/window.h>

enum { COLUMNS = 40, ROWS = 12 };

/* Prints the top-left COLUMNS x ROWS cells of the current page. */
static void print_screen(const char *title) {
    /* Each glyph takes at most 3 bytes of UTF-8, each row a line end. */
    static char text[ROWS * (COLUMNS * 3 + 1) + 1];
    scr_page_text_utf8(COLUMNS, ROWS, text, sizeof text);
    printf("-- %s\n%s", title, text);
}

int main(void) {
    const BorderSet single = tw_single_border(tw_attr(TW_LIGHT_GREY, TW_BLACK));

    for (int16_t row = 0; row < ROWS; ++row) {
        const Cell letter = (Cell)(tw_attr(TW_LIGHT_GREY, TW_BLACK) << 8 | ('a' + row));
        scr_put_cells(0, row, COLUMNS, letter);
    }
    print_screen("the screen before");

    Window *back = win_open(&single, 2, 1, 24, 6, tw_attr(TW_WHITE, TW_BLUE));
    Window *front = win_open(&single, 14, 4, 20, 4, tw_attr(TW_YELLOW, TW_RED));
    if (back == NULL || front == NULL) {
        fputs("out of memory\n", stderr);
        return 1;
    }
    win_puts_utf8(back, "Back window, caf\xC3\xA9\r\nsecond line\r\nthird line");
    win_printf(front, "Front %d of %d\r\n", 2, 2);
    win_puts(front, "Hello, world");
    print_screen("two windows");

    /* Edit the front window: insert a word, delete the comma, erase the
     * rest of the first line. */
    win_goto(front, 8, 2);
    for (const char *word = "dear "; *word != '\0'; ++word) {
        win_insert_char(front, *word);
    }
    win_goto(front, 6, 2);
    win_delete_char(front);
    win_goto(front, 6, 1);
    win_erase_eol(front);
    print_screen("after editing the front window");

    /* The front window was opened last: it moves with its contents, and
     * the back window shows again where it was. */
    win_move(front, 10, 5);
    print_screen("the front window moved");

    win_close(front);
    print_screen("front closed: the back window is whole again");
    win_close(back);
    print_screen("both closed: the screen is as it was");
    return 0;
}

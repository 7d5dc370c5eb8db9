/* Two overlapping windows on the default simulated display: written to,
 * edited, then closed in reverse order so that the screen comes back.
 * The screen is printed as text after each step. */
#include <stdio.h>

#include <textwin/attributes.h>
#include <textwin/window.h>

enum { COLUMNS = 40, ROWS = 12 };

/* Prints the top-left COLUMNS x ROWS cells of the current page, with the
 * single-line box characters as ASCII. */
static void print_screen(const char *title) {
    printf("-- %s\n", title);
    for (int16_t row = 0; row < ROWS; ++row) {
        for (int16_t col = 0; col < COLUMNS; ++col) {
            int ch = scr_get_cell(col, row) & 0xFF;
            switch (ch) {
            case 0xC4:
                ch = '-';
                break;
            case 0xB3:
                ch = '|';
                break;
            case 0xDA:
            case 0xBF:
            case 0xC0:
            case 0xD9:
                ch = '+';
                break;
            default:
                if (ch < 0x20 || ch > 0x7E)
                    ch = '.';
            }
            putchar(ch);
        }
        putchar('\n');
    }
}

int main(void) {
    const BorderSet single = tw_single_border(tw_attr(TW_LIGHT_GREY, TW_BLACK));

    for (int16_t row = 0; row < ROWS; ++row) {
        scr_put_cells(0, row, COLUMNS, 0x0700 | (Cell)('a' + row));
    }
    print_screen("the screen before");

    Window *back = win_open(&single, 2, 1, 24, 6, tw_attr(TW_WHITE, TW_BLUE));
    Window *front = win_open(&single, 14, 4, 20, 4, tw_attr(TW_YELLOW, TW_RED));
    if (back == NULL || front == NULL) {
        fputs("out of memory\n", stderr);
        return 1;
    }
    win_puts(back, "Back window\r\nsecond line\r\nthird line");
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

    win_close(front);
    print_screen("front closed: the back window is whole again");
    win_close(back);
    print_screen("both closed: the screen is as it was");
    return 0;
}

/* A C11 program on textwin: every C header, a window on the default
 * simulated display, written, read back and closed. Prints the version and
 * what it saw; exits 1 when the screen is not as expected. */
#include <stdio.h>
#include <string.h>

#include <textwin/attributes.h>
#include <textwin/int10.h>
#include <textwin/screen.h>
#include <textwin/version.h>
#include <textwin/window.h>

int main(void) {
    const BorderSet frame = tw_double_border(tw_attr(TW_YELLOW, TW_BLUE));
    Window *w = win_open(&frame, 2, 1, 12, 2, tw_attr(TW_WHITE, TW_BLUE));
    if (w == NULL) {
        return 1;
    }
    win_puts(w, "from C");
    char text[16] = "";
    win_goto(w, 1, 1);
    win_read_text(w, text, 6);
    const Cell corner = scr_get_cell(2, 1);
    win_close(w);
    const Cell after = scr_get_cell(2, 1);

    printf("textwin %d.%d.%d (%s), mode %d: read \"%s\", corner %04X, %04X after closing\n",
           TEXTWIN_VERSION_MAJOR, TEXTWIN_VERSION_MINOR, TEXTWIN_VERSION_PATCH,
           TEXTWIN_VERSION_STRING, int10_get_mode(), text, (unsigned)corner, (unsigned)after);
    return strcmp(text, "from C") == 0 && corner == 0x1EC9 && after == 0x0720 ? 0 : 1;
}

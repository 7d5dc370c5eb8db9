// A C++ program on textwin: a window on a small simulated display, printed
// with page_text; exits 1 when the page is not as expected. With
// --terminal (built with the front end) it hands the display to
// terminal_run instead, which refuses a standard input that is no terminal
// with status 2. It asks for its own POSIX level first, as a program may:
// textwin's compile flags must define none (a redefinition fails under
// -Werror).
#define _XOPEN_SOURCE 700

#include <cstdio>
#include <cstring>
#include <string>

#include <textwin/page_dump.h>
#include <textwin/simulated_display.h>
#include <textwin/window.h>
#ifdef CONSUMER_WITH_TERMINAL
#include <textwin/terminal.h>
#endif

int main(int argc, char **argv) {
    textwin::SimulatedDisplay display(3, 12, 3);
    display.install();

    if (argc > 1 && std::strcmp(argv[1], "--terminal") == 0) {
#ifdef CONSUMER_WITH_TERMINAL
        return textwin::terminal_run(display, [](textwin::Console &) { return 0; });
#else
        std::fputs("built without the terminal front end\n", stderr);
        return 64;
#endif
    }

    const BorderSet frame = {0x1EDA, 0x1EBF, 0x1EC0, 0x1ED9, 0x1EB3, 0x1EC4};
    Window *w = win_open(&frame, 0, 0, 10, 1, 0x1F);
    if (w == nullptr) {
        return 1;
    }
    win_puts(w, "from C++");
    const std::string page = textwin::page_text(display, 0);
    int attributes = 0;
    for (Cell cell : display.row_cells(0, 1)) { // a std::span of the row
        attributes |= cell >> 8;
    }
    win_close(w);

    std::fputs(page.c_str(), stdout);
    const char *expected = "┌──────────┐\n"
                           "│from C++  │\n"
                           "└──────────┘\n";
    return page == expected && attributes == 0x1F && display.cell(0, 1, 1) == 0x0720 ? 0 : 1;
}

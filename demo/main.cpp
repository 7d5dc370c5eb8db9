// textwin-demo: the demonstration program on a simulated display drawn in
// this terminal, or with --window in a window as the VGA draws it.
#include <cstdio>
#include <cstring>

#include "demo.h"
#include <textwin/simulated_display.h>
#include <textwin/terminal.h>
#ifdef TEXTWIN_DEMO_WINDOW
#include <textwin/sdl.h>
#endif

using namespace textwin;

int main(int argc, char **argv) {
    const bool window = argc == 2 && std::strcmp(argv[1], "--window") == 0;
    if (argc > 1 && !window) {
        std::fprintf(stderr, "usage: textwin-demo [--window]\n");
        return 2;
    }
    SimulatedDisplay display; // mode 3, 80 x 25, 8 pages
    display.install();
    if (window) {
#ifdef TEXTWIN_DEMO_WINDOW
        return sdl_run(display, demo_run, {"textwin-demo", 1});
#else
        std::fprintf(stderr, "textwin-demo: built without the window front end (SDL2)\n");
        return 2;
#endif
    }
    return terminal_run(display, demo_run);
}

// A program in a window that writes every press and release of the mouse's
// buttons, "P" or "R", the button and the driver's position ("P0 80 40"),
// one line each, to the file its argument names, after a first line
// "ready" once the mouse is reset, until Esc.
#include <cstdio>

#include <textwin/int33.h>
#include <textwin/keys.h>
#include <textwin/sdl.h>
#include <textwin/simulated_display.h>

using namespace textwin;

int main(int argc, char **argv) {
    if (argc != 2) {
        return 2;
    }
    SimulatedDisplay display;
    display.install();
    return sdl_run(display,
                   [&](Console &console) {
                       std::FILE *out = std::fopen(argv[1], "w");
                       if (out == nullptr || int33_reset(nullptr) != 0xFFFF) {
                           return 1;
                       }
                       int33_show_pointer();
                       std::fputs("ready\n", out);
                       std::fflush(out);
                       for (;;) {
                           const int what = console.wait_input(-1);
                           if (what == TW_INPUT_KEY && console.read_keystroke() == TW_KEY_ESC) {
                               std::fclose(out);
                               return 0;
                           }
                           if (what == TW_INPUT_RESIZE) {
                               console.terminal_size();
                           }
                           if (what != TW_INPUT_MOUSE) {
                               continue;
                           }
                           int33_get_position(nullptr, nullptr);
                           for (uint16_t button = 0; button < 3; ++button) {
                               uint16_t count = 0;
                               int16_t x = 0, y = 0;
                               int33_press_info(button, &count, &x, &y);
                               if (count > 0) {
                                   std::fprintf(out, "P%u %d %d\n", button, x, y);
                               }
                               int33_release_info(button, &count, &x, &y);
                               if (count > 0) {
                                   std::fprintf(out, "R%u %d %d\n", button, x, y);
                               }
                           }
                           std::fflush(out);
                       }
                   },
                   {"textwin-sdl-mouse", 1});
}

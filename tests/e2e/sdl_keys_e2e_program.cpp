// A program in a window that writes every keystroke word it reads, one
// "%04X" line each, to the file its argument names, until Esc.
#include <cstdio>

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
                       if (out == nullptr) {
                           return 1;
                       }
                       for (;;) {
                           const uint16_t word = console.read_keystroke();
                           std::fprintf(out, "%04X\n", word);
                           std::fflush(out);
                           if (word == TW_KEY_ESC) {
                               std::fclose(out);
                               return 0;
                           }
                       }
                   },
                   {"textwin-sdl-keys", 1});
}

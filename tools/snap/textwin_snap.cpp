// textwin-snap: a PNG picture of a text screen as the VGA shows it, from a
// page dump or from a run of the demonstration program.
//
//   textwin-snap [options] --dump FILE OUT.png
//   textwin-snap [options] --demo [--keys WORDS] [--type TEXT]... OUT.png
//
// --dump reads a page as page_text() or page_ansi() print it ("-" for
// standard input); the picture has no cursor. --demo runs the demo on an
// 80 x 25 simulated display with the keys given, in order (--keys: keystroke
// words in hexadecimal, "4800 1C0D"; --type: characters), and pictures the
// screen at the moment it waits for one key more, cursor included.
// Options: --mode N (the mode the dump is drawn in: 7 monochrome, 0 or 1
// for 40 columns doubled; default 3, or 1 for a dump 40 cells wide),
// --blink-hidden (blinking text in its hidden phase), --bright-background.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "demo.h"
#include "dump_reader.h"
#include "key_script.h"
#include <textwin/pixels.h>
#include <textwin/png.h>
#include <textwin/simulated_display.h>

using namespace textwin;

namespace {

int usage(const char *why) {
    std::fprintf(stderr,
                 "textwin-snap: %s\n"
                 "usage: textwin-snap [--mode N] [--blink-hidden] [--bright-background]\n"
                 "                    (--dump FILE | --demo [--keys WORDS] [--type TEXT]...) "
                 "OUT.png\n",
                 why);
    return 2;
}

bool read_all(const std::string &path, std::string &text) {
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

int snap_dump(const std::string &path, int mode, const PixelOptions &options,
              const std::string &out) {
    std::string dump, error;
    PageCells page;
    if (!read_all(path, dump)) {
        std::fprintf(stderr, "textwin-snap: cannot read %s\n", path.c_str());
        return 1;
    }
    if (!read_page_dump(dump, page, error)) {
        std::fprintf(stderr, "textwin-snap: %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    if (mode < 0) {
        mode = page.columns == 40 ? 1 : 3;
    }
    SimulatedDisplay display(mode, page.columns, page.rows);
    for (int row = 0; row < page.rows; row++) {
        for (int col = 0; col < page.columns; col++) {
            display.set_cell(0, col, row,
                             page.cells[static_cast<size_t>(row * page.columns + col)]);
        }
    }
    PixelOptions no_cursor = options;
    no_cursor.cursor_visible = false;
    if (!write_png(render_page(display, 0, no_cursor), out)) {
        std::fprintf(stderr, "textwin-snap: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

int snap_demo(KeyScriptConsole &console, const PixelOptions &options, const std::string &out) {
    SimulatedDisplay display;
    display.install();
    // The picture is taken where the demo waits for one key more, and the
    // program ends there, inside the key read: nothing unwinds, so the
    // windows the demo holds stay reachable to the end, as at a break key.
    console.add_check([&] {
        if (!write_png(render_page(display, display.active_page(), options), out)) {
            std::fprintf(stderr, "textwin-snap: cannot write %s\n", out.c_str());
            std::exit(1);
        }
        std::exit(0);
    });
    demo_run(console);
    std::fprintf(stderr, "textwin-snap: the demo ended before its keys were used up\n%s",
                 console.printed().c_str());
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    PixelOptions options;
    int mode = -1;
    std::string dump, out;
    bool demo = false;
    KeyScriptConsole console;
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--blink-hidden") {
            options.blink_visible = false;
        } else if (arg == "--bright-background") {
            options.bright_background = true;
        } else if (arg == "--demo") {
            demo = true;
        } else if (arg == "--mode" && has_value) {
            const std::string value = argv[++i];
            if (value.size() != 1 || value[0] < '0' || value[0] > '7') {
                return usage("--mode takes 0 to 7");
            }
            mode = value[0] - '0';
        } else if (arg == "--dump" && has_value) {
            dump = argv[++i];
        } else if (arg == "--keys" && has_value) {
            if (!console.add_words(argv[++i])) {
                return usage("--keys takes keystroke words in hexadecimal, such as \"4800 1C0D\"");
            }
        } else if (arg == "--type" && has_value) {
            console.add_text(argv[++i]);
        } else if (arg.starts_with("--") || !out.empty()) {
            return usage(("unexpected argument " + arg).c_str());
        } else {
            out = arg;
        }
    }
    if (out.empty() || demo == !dump.empty()) {
        return usage("give one of --dump FILE and --demo, and the picture's file");
    }
    return demo ? snap_demo(console, options, out) : snap_dump(dump, mode, options, out);
}

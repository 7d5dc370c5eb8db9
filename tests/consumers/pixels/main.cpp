// Writes the picture of a page with one framed window to the path given,
// then reads it back: 720 x 400 pixels, the frame's corner drawn.
#include <cstdio>

#include <textwin/attributes.h>
#include <textwin/pixels.h>
#include <textwin/png.h>
#include <textwin/simulated_display.h>
#include <textwin/window.h>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pixels_consumer PICTURE.png\n");
        return 2;
    }
    textwin::SimulatedDisplay display;
    display.install();
    const BorderSet border = tw_single_border(tw_attr(TW_YELLOW, TW_BLUE));
    Window *w = win_open(&border, 0, 0, 10, 4, tw_attr(TW_WHITE, TW_BLUE));
    win_puts(w, "pixels");
    win_close(w);
    win_open(&border, 2, 2, 12, 5, tw_attr(TW_WHITE, TW_BLUE));
    const textwin::RgbImage image = textwin::render_page(display, display.active_page());
    if (!textwin::write_png(image, argv[1])) {
        return 1;
    }
    textwin::RgbImage back;
    if (!textwin::read_png(argv[1], back) || back.width != 720 || back.height != 400 ||
        back.pixels != image.pixels) {
        std::fprintf(stderr, "the picture read back differs\n");
        return 1;
    }
    std::printf("%dx%d\n", back.width, back.height);
    return 0;
}

// Fuzz target: display changes of every kind (cells, blank rectangles,
// rows shifted by an insert or delete, the cursor and its shape, pages,
// modes, scrolling, the terminal's size up to 300 x 100) drawn by the front
// end's screen for one of the checked terminal descriptions (a synchronized
// one of our own and VT52's among them), with or without UTF-8, into a terminal
// emulator (libvterm), with its writes taking all, part or none of what
// they are given as the input says. After every update whose writes all
// got through the emulator must show the display's shown page cell for
// cell, colours, attributes and cursor included; any difference aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "faulty_screen.h"
#include "row_shift.h"
#include <textwin/simulated_display.h>
#include <textwin/video_modes.h>

using namespace textwin;
using namespace textwin::detail;

namespace {

// The input, read a byte at a time; zeros once it runs out.
class Input {
  public:
    Input(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    int below(int limit) { return limit > 0 ? byte() % limit : 0; }

  private:
    const uint8_t *data_;
    size_t size_;
    size_t at_ = 0;
};

void service(SimulatedDisplay &display, int ax, int bx = 0, int cx = 0, int dx = 0) {
    VideoRegisters regs{static_cast<uint16_t>(ax), static_cast<uint16_t>(bx),
                        static_cast<uint16_t>(cx), static_cast<uint16_t>(dx)};
    display.service(regs);
}

void change(SimulatedDisplay &display, Input &in) {
    const int page = display.active_page();
    const int columns = display.columns(), rows = display.rows();
    switch (in.below(8)) {
    case 0: { // a run of cells
        const int row = in.below(rows), col = in.below(columns), count = 1 + in.below(columns);
        const int attribute = in.byte();
        for (int i = 0; i < count && col + i < columns; ++i) {
            const int code = in.byte();
            display.set_cell(page, col + i, row, static_cast<Cell>(attribute << 8 | code));
        }
        break;
    }
    case 1: { // a blank rectangle
        const int left = in.below(columns), top = in.below(rows);
        const int right = left + in.below(columns - left), bottom = top + in.below(rows - top);
        const Cell blank = static_cast<Cell>(in.byte() << 8 | 0x20);
        for (int row = top; row <= bottom; ++row) {
            for (int col = left; col <= right; ++col) {
                display.set_cell(page, col, row, blank);
            }
        }
        break;
    }
    case 2: { // part of a row shifted right or left
        const int row = in.below(rows), first = in.below(columns);
        const int last = first + in.below(columns - first), by = 1 + in.below(4);
        const bool right = (in.byte() & 1) != 0;
        const Cell fresh = static_cast<Cell>(in.byte() << 8 | in.byte());
        shift_row(display, page, row, first, last, by, right, fresh);
        break;
    }
    case 3: // the cursor, on or off the grid
        service(display, 0x0200, page << 8, 0, in.byte() << 8 | in.byte());
        break;
    case 4: // the cursor's shape
        service(display, 0x0100, 0, in.byte() << 8 | in.byte());
        break;
    case 5: // the page shown
        service(display, 0x0500 | in.below(8));
        break;
    case 6: // scrolling a window up or down
        service(display, (in.byte() & 1 ? 0x0600 : 0x0700) | in.below(4), in.byte() << 8,
                in.below(rows) << 8 | in.below(columns), in.below(rows) << 8 | in.below(columns));
        break;
    default: // a mode 0 to 7, video memory kept (bit 7) or not
        service(display, in.byte() & (kModeKeepMemory | 0x07));
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    if (!use_test_terminfo()) {
        std::fprintf(stderr, "render_fuzz: tic could not compile the test descriptions\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Input in(data, size);
    const uint8_t setup = in.byte();
    const auto terms = checked_terms();
    const char *term = terms[setup % terms.size()];
    const bool utf8 = (setup & 0x80) != 0 || !emulated(term, false);
    int columns = 1 + in.below(300), rows = 1 + in.below(100);
    fit_addressing(term, columns, rows);
    // Each write takes a byte of the input: below 16 it fails, below 64 it
    // takes part of what it is given.
    const auto plan = [&in](size_t length) -> size_t {
        const uint8_t what = in.byte();
        return what < 16 ? 0 : what < 64 ? 1 + length * in.byte() / 256 : length;
    };
    FaultyScreen screen(term, utf8, columns, rows, plan);
    if (!screen.ok()) {
        std::fprintf(stderr, "render_fuzz: no terminfo description for %s\n", term);
        std::abort();
    }
    SimulatedDisplay display;
    for (int update = 0; !in.empty() && update < 64; ++update) {
        const uint8_t what = in.byte();
        if (what == 0xFF) { // the terminal is resized
            columns = 1 + in.below(300);
            rows = 1 + in.below(100);
            fit_addressing(term, columns, rows);
            screen.resize(columns, rows);
        }
        for (int i = 0; i <= (what & 3); ++i) {
            change(display, in);
        }
        if (!screen.draw(display)) {
            continue; // what the terminal shows is unknown until the next update
        }
        const std::string mismatch = screen.mismatch(display);
        if (!mismatch.empty()) {
            std::fprintf(stderr, "render_fuzz: %s on %s%s, %dx%d, after update %d\n",
                         mismatch.c_str(), term, utf8 ? " (UTF-8)" : "", columns, rows, update);
            std::abort();
        }
    }
    return 0;
}

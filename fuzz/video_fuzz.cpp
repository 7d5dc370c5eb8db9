// Fuzz target: any sequence of video services with any register values, and
// the int10_* and scr_* operations and the display's own accessors with any
// arguments, on simulated displays of any geometry, never touches memory
// outside the display's pages (AddressSanitizer watches every access). Off
// the grid a read gives the blank, and damage spans stay on the grid, where
// a front end indexes with them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "byte_reader.h"
#include <textwin/int10.h>
#include <textwin/screen.h>
#include <textwin/simulated_display.h>

using namespace textwin;

namespace {

void check(bool holds, const char *what) {
    if (!holds) {
        std::fprintf(stderr, "video_fuzz: %s\n", what);
        std::abort();
    }
}

int any_int(ByteReader &in) {
    const uint32_t high = in.word();
    return static_cast<int>(high << 16 | in.word());
}

// A size from below 1 to above 256 (the display clamps it); mostly small
// ones, which run fast.
int any_size(ByteReader &in) {
    const int b = in.byte();
    return b >= 0xF0 ? 250 + (b & 0x0F) : b % 90 - 4;
}

std::unique_ptr<SimulatedDisplay> any_display(ByteReader &in) {
    const int mode = static_cast<int8_t>(in.byte());
    int columns = any_size(in);
    int rows = any_size(in);
    // At most one long side: a display with two is slow to make and reaches
    // nothing that one long side does not.
    if (columns > 30 && rows > 30) {
        int &shorter = columns < rows ? columns : rows;
        shorter %= 31;
    }
    return std::make_unique<SimulatedDisplay>(mode, columns, rows);
}

ScrollRect any_rect(ByteReader &in) {
    return {in.any_int16(), in.any_int16(), in.any_int16(), in.any_int16()};
}

void call_service(ByteReader &in) {
    switch (in.between(0, 14)) {
    case 0:
        int10_get_mode();
        break;
    case 1:
        int10_set_mode(in.any_int16());
        break;
    case 2:
        int10_set_cursor_type(in.any_int16(), in.any_int16());
        break;
    case 3:
        int10_set_cursor_pos(in.any_int16(), in.any_int16(), in.any_int16());
        break;
    case 4:
        int10_get_cursor_pos(in.any_int16());
        break;
    case 5: {
        LightPenReading pen = {in.any_int16(), in.any_int16(), in.any_int16(), in.any_int16()};
        int10_read_light_pen(&pen);
        break;
    }
    case 6:
        int10_select_page(in.any_int16());
        break;
    case 7: {
        const ScrollRect rect = any_rect(in);
        int10_scroll_up(&rect, in.any_int16(), in.word());
        break;
    }
    case 8: {
        const ScrollRect rect = any_rect(in);
        int10_scroll_down(&rect, in.any_int16(), in.word());
        break;
    }
    case 9:
        int10_read_cell(in.any_int16());
        break;
    case 10:
        int10_write_cell(in.word(), in.any_int16(), in.any_int16());
        break;
    case 11:
        int10_write_char(in.word(), in.any_int16(), in.any_int16());
        break;
    case 12:
        int10_set_palette(in.any_int16(), in.any_int16());
        break;
    case 13:
        int10_write_pixel(in.any_int16(), in.any_int16(), in.any_int16());
        break;
    default:
        int10_read_pixel(in.any_int16(), in.any_int16(), in.any_int16());
        break;
    }
}

// Services that change nothing, for the built-in default display, which
// lives on from one input to the next.
void query_service(ByteReader &in) {
    switch (in.between(0, 3)) {
    case 0:
        int10_get_mode();
        break;
    case 1:
        int10_get_cursor_pos(in.any_int16());
        break;
    case 2:
        int10_read_cell(in.any_int16());
        break;
    default:
        int10_read_pixel(in.any_int16(), in.any_int16(), in.any_int16());
        break;
    }
}

void call_screen(ByteReader &in) {
    switch (in.between(0, 7)) {
    case 0:
        scr_put_cell(in.any_int16(), in.any_int16(), in.word());
        break;
    case 1:
        scr_put_cells(in.any_int16(), in.any_int16(), in.any_int16(), in.word());
        break;
    case 2:
        scr_get_cell(in.any_int16(), in.any_int16());
        break;
    case 3:
        scr_move_cursor(in.any_int16(), in.any_int16());
        break;
    case 4:
        scr_get_cursor();
        break;
    case 5:
        scr_get_page();
        break;
    case 6:
        scr_select_page(in.any_int16());
        break;
    default:
        // Callers leave scr_page to scr_select_page; the services must
        // take any page all the same.
        scr_page = in.any_int16();
        break;
    }
}

void use_accessors(SimulatedDisplay &display, ByteReader &in) {
    switch (in.between(0, 5)) {
    case 0:
        display.cell(any_int(in), any_int(in), any_int(in));
        break;
    case 1:
        display.set_cell(any_int(in), any_int(in), any_int(in), in.word());
        break;
    case 2:
        display.cursor_col(any_int(in));
        display.cursor_row(any_int(in));
        break;
    case 3:
        for (const SimulatedDisplay::DirtySpan &span : display.damage(any_int(in))) {
            check(span.empty() || (span.first >= 0 && span.last < display.columns()),
                  "a damage span runs off the grid");
        }
        break;
    case 4:
        display.clear_damage(any_int(in));
        break;
    default:
        display.trigger_light_pen(in.word(), in.byte(), in.byte(), in.byte());
        break;
    }
}

void check_display(const SimulatedDisplay &display) {
    const int columns = display.columns();
    const int rows = display.rows();
    check(columns >= 1 && columns <= 256 && rows >= 1 && rows <= 256, "a grid of no size");
    check(display.cell(0, -1, 0) == SimulatedDisplay::kBlank &&
              display.cell(0, columns, 0) == SimulatedDisplay::kBlank &&
              display.cell(0, 0, rows) == SimulatedDisplay::kBlank &&
              display.cell(display.pages(), 0, 0) == SimulatedDisplay::kBlank,
          "a read off the grid is no blank");
    check(display.active_page() >= 0 && display.active_page() < display.pages(),
          "the shown page is no page");
    for (int page = 0; page < display.pages(); ++page) {
        for (const SimulatedDisplay::DirtySpan &span : display.damage(page)) {
            check(span.empty() || (span.first >= 0 && span.last < columns),
                  "a damage span runs off the grid");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    ByteReader in({data, size});
    std::unique_ptr<SimulatedDisplay> display = any_display(in);
    display->install();
    scr_page = 0;
    while (!in.empty()) {
        // Shares of 128: the calls 32 each, the accessors 16, the default
        // display 15, a new display 1 (making one is slow).
        const int pick = in.between(0, 127);
        if (pick < 32) {
            VideoRegisters regs = {in.word(), in.word(), in.word(), in.word()};
            display->service(regs);
        } else if (pick < 64) {
            call_service(in);
        } else if (pick < 96) {
            call_screen(in);
        } else if (pick < 112) {
            use_accessors(*display, in);
        } else if (pick < 127) {
            int10_set_provider(nullptr, nullptr);
            query_service(in);
            display->install();
        } else {
            // The display in use goes away; its destructor gives the
            // default provider back before the new one is installed.
            display = any_display(in);
            display->install();
        }
        check_display(*display);
    }
    display.reset();
    scr_page = 0;
    return 0;
}

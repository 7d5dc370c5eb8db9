// Sixteen background colours with blinking off, a palette of its own and 50
// rows, through the VGA's services on a simulated display drawn in this
// terminal (in true colour where the terminal has it); Esc ends it.
#include <cstdint>
#include <cstdio>

#include <textwin/attributes.h>
#include <textwin/int10.h>
#include <textwin/keys.h>
#include <textwin/simulated_display.h>
#include <textwin/terminal.h>
#include <textwin/window.h>

using namespace textwin;

namespace {

// Colour registers 0-15 (red, green, blue, 6 bits each): dusk to dawn, from
// deep blue through violet and red to amber and a warm white.
constexpr uint8_t kDusk[16][3] = {
    {0x02, 0x02, 0x08}, {0x04, 0x04, 0x14}, {0x08, 0x05, 0x1C}, {0x0E, 0x06, 0x22},
    {0x16, 0x07, 0x24}, {0x1E, 0x08, 0x22}, {0x26, 0x0A, 0x1C}, {0x2C, 0x0E, 0x16},
    {0x32, 0x12, 0x10}, {0x36, 0x18, 0x0A}, {0x3A, 0x20, 0x06}, {0x3C, 0x28, 0x06},
    {0x3E, 0x30, 0x0C}, {0x3F, 0x36, 0x18}, {0x3F, 0x3B, 0x28}, {0x3F, 0x3F, 0x38},
};

// The VGA's services make the display: 50 rows from the 8 x 8 font, bit 7
// a bright background, attribute colour n shown by colour register n.
void set_up_display() {
    int10_set_mode(3);
    int10_load_rom_font(0x12, 0);
    int10_set_blink(0);
    uint8_t palette[17];
    for (uint8_t i = 0; i < 16; ++i) {
        palette[i] = i;
    }
    palette[16] = 0; // the border
    int10_set_all_palette(palette);
    int10_set_colour_registers(0, 16, &kDusk[0][0]);
}

int show_palette(Console &console) {
    set_up_display();
    const BorderSet frame = tw_single_border(tw_attr(TW_WHITE, TW_BLACK));
    Window *swatches = win_open(&frame, 4, 2, 38, 16, tw_attr(TW_WHITE, TW_BLACK));
    if (swatches == nullptr) {
        console.print("colour_palette: out of memory\n");
        return 1;
    }
    int10_set_cursor_type(15, 14); // no cursor
    for (int background = 0; background < 16; ++background) {
        // Backgrounds 8-15 are attribute bit 7, which no longer blinks.
        swatches->attr = static_cast<uint16_t>(background << 4 | (background < 8 ? 15 : 0));
        win_printf_at(1, static_cast<int16_t>(background + 1), swatches,
                      " background %2d: colour register %2d   ", background, background);
    }
    uint16_t combination = 0;
    char text[80];
    const int length =
        std::snprintf(text, sizeof text, "Display code %u, 50 rows of 8 x 8 cells; Esc ends it.",
                      int10_get_display_combination(&combination) != 0 ? combination & 0xFF : 0);
    int10_write_string(1, 0, 0x0F, 0, 49, text, static_cast<int16_t>(length));
    while (console.read_keystroke() != TW_KEY_ESC) {
    }
    win_close(swatches);
    return 0;
}

} // namespace

int main() {
    SimulatedDisplay display;
    display.install();
    return terminal_run(display, show_palette);
}

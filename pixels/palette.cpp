#include <textwin/pixels.h>

namespace textwin {

// The default DAC values of the 16 attribute colours, 6 bits widened to 8 by
// repeating their high bits (0x2A to 0xAA, 0x15 to 0x55). Brown is the one
// colour off the pattern: its green is halved.
uint32_t vga_colour(int colour) {
    static constexpr uint32_t kPalette[16] = {
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
    };
    return kPalette[colour & 0xF];
}

} // namespace textwin

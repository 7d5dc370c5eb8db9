// How the VGA shows one attribute byte: the colours of a cell's glyph, its
// background and its cursor, and whether the glyph and an underline show.
#ifndef TEXTWIN_PIXELS_CELL_LOOK_H
#define TEXTWIN_PIXELS_CELL_LOOK_H

#include <cstdint>

#include <textwin/pixels.h>

namespace textwin::detail {

struct CellLook {
    uint32_t foreground; // 0xRRGGBB
    uint32_t background;
    uint32_t cursor; // the attribute's foreground, whatever the blink phase
    bool underline;  // mode 7's underline, on scan line kUnderlineLine
};

inline constexpr int kUnderlineLine = 14;

// attr decoded as the colour modes or (monochrome) mode 7 show it, in the
// blink phase and with the bit 7 meaning of options.
CellLook cell_look(uint8_t attr, bool monochrome, const PixelOptions &options);

} // namespace textwin::detail

#endif

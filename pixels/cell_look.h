// How the VGA shows one attribute byte: the colours of a cell's glyph, its
// background and its cursor, and whether the glyph and an underline show.
#ifndef TEXTWIN_PIXELS_CELL_LOOK_H
#define TEXTWIN_PIXELS_CELL_LOOK_H

#include <array>
#include <cstdint>

#include <textwin/pixels.h>

namespace textwin::detail {

struct CellLook {
    uint32_t foreground; // 0xRRGGBB
    uint32_t background;
    uint32_t cursor; // the attribute's foreground, whatever the blink phase
    bool underline;  // mode 7's underline, two lines above the cell's bottom
    bool operator==(const CellLook &) const = default;
};

// What the looks of all attributes depend on besides the attribute: the 16
// attribute colours as the display resolves them (0xRRGGBB; the colour
// modes only), the blink phase, and bit 7 as a bright background.
struct LookState {
    std::array<uint32_t, 16> colours{};
    bool blink_visible = true;
    bool bright_background = false;
    bool operator==(const LookState &) const = default;
};

// attr decoded as the colour modes or (monochrome) mode 7 show it.
CellLook cell_look(uint8_t attr, bool monochrome, const LookState &state);

} // namespace textwin::detail

#endif

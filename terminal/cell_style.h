// How a cell attribute looks on a terminal: the CGA colours mapped to what
// the terminal offers, or the monochrome display's underline, intense and
// reverse. Pure functions over numbers, no terminal needed.
#ifndef TEXTWIN_TERMINAL_CELL_STYLE_H
#define TEXTWIN_TERMINAL_CELL_STYLE_H

#include <array>
#include <cstdint>

namespace textwin::detail {

// The colours a terminal can show, best first.
enum class ColorTier {
    kTrueColor, // any RGB value (colour numbers are 0xRRGGBB)
    k256,       // the xterm 256-colour palette
    k16,        // the ANSI colours 0-15
    k8,         // the ANSI colours 0-7, bright foreground by bold
    kNone,      // no colour: attributes only
};

// The tier of a terminal with `colors` colours (terminfo's colors, which is
// 0x1000000 for a direct-colour terminal).
ColorTier color_tier(int colors);

// The 16 attribute colours as 0xRRGGBB, by colour number.
using ColourTable = std::array<uint32_t, 16>;

// The CGA's (IRGB; 6 is brown, 0xAA5500), which a display shows until its
// colour registers change.
inline constexpr ColourTable kCgaColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The RGB value of CGA colour 0-15.
uint32_t cga_rgb(int cga);

// The terminal's colour number for CGA colour 0-15 in a tier with colours.
int terminal_color(int cga, ColorTier tier);

// The terminal's colour number for attribute colour cga (0-15) shown as
// rgb: as terminal_color where rgb is the CGA's colour, else rgb itself in
// true colour, the nearest of the 256-colour cube and grey ramp, or the
// nearest of the 16 (8) colours.
int terminal_color(int cga, uint32_t rgb, ColorTier tier);

// What to draw for one attribute.
struct CellStyle {
    int foreground = -1; // terminal colour numbers; -1 for the terminal's default
    int background = -1;
    bool bold = false;
    bool blink = false;
    bool underline = false;
    bool reverse = false;
    bool invisible = false; // draw a blank
};

// The style for attribute (foreground bits 0-3, background bits 4-6, bit 7
// blink). can_blink says whether the terminal blinks; where it cannot, bit 7
// brightens the background instead (not possible in the 8-colour tier).
// monochrome selects the monochrome display's meaning (mode 7, or a terminal
// without colours): foreground 1 underlines, background 7 with foreground 0
// reverses, foreground and background 0 hide the character, bit 3 is intense.
// colours are the attribute colours as the display shows them (not used
// in the monochrome meaning).
CellStyle cell_style(uint8_t attribute, ColorTier tier, bool can_blink, bool monochrome,
                     const ColourTable &colours = kCgaColours);

} // namespace textwin::detail

#endif

#include "terminal/cell_style.h"

#include <textwin/attributes.h>

namespace textwin::detail {

namespace {

constexpr uint32_t kCgaRgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The nearest entries of the xterm 256-colour palette (its 6x6x6 cube and
// grey ramp), fixed so that the user's 16 ANSI colours do not matter.
constexpr int kXterm256[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                               240, 63, 83, 87, 203, 207, 227, 231};

// The colour without its intensity bit: one of the eight dim colours.
int dim(int colour) {
    return tw_colour_is_bright(colour) ? colour - TW_DARK_GREY : colour;
}

CellStyle monochrome_style(uint8_t attribute, bool can_blink) {
    CellStyle style;
    const int foreground = dim(tw_attr_foreground(attribute));
    const int background = tw_attr_background(attribute);
    style.bold = tw_colour_is_bright(tw_attr_foreground(attribute));
    style.blink = tw_attr_blinks(attribute) && can_blink;
    style.underline = foreground == TW_BLUE && background == TW_BLACK;
    style.reverse = background == TW_LIGHT_GREY && foreground == TW_BLACK;
    style.invisible = foreground == TW_BLACK && background == TW_BLACK;
    return style;
}

} // namespace

ColorTier color_tier(int colors) {
    if (colors >= 0x1000000) {
        return ColorTier::kTrueColor;
    }
    if (colors >= 256) {
        return ColorTier::k256;
    }
    if (colors >= 16) {
        return ColorTier::k16;
    }
    return colors >= 8 ? ColorTier::k8 : ColorTier::kNone;
}

uint32_t cga_rgb(int cga) {
    return kCgaRgb[cga & 0x0F];
}

int terminal_color(int cga, ColorTier tier) {
    cga &= 0x0F;
    switch (tier) {
    case ColorTier::kTrueColor:
        return static_cast<int>(kCgaRgb[cga]);
    case ColorTier::k256:
        return kXterm256[cga];
    case ColorTier::k16:
        return tw_ansi_colour(cga);
    case ColorTier::k8:
        return tw_ansi_colour(dim(cga));
    case ColorTier::kNone:
        break;
    }
    return -1;
}

CellStyle cell_style(uint8_t attribute, ColorTier tier, bool can_blink, bool monochrome) {
    if (monochrome || tier == ColorTier::kNone) {
        return monochrome_style(attribute, can_blink);
    }
    CellStyle style;
    const int foreground = tw_attr_foreground(attribute);
    int background = tw_attr_background(attribute);
    if (tw_attr_blinks(attribute)) {
        if (can_blink) {
            style.blink = true;
        } else {
            background += TW_DARK_GREY; // the bright form of the colour
        }
    }
    style.foreground = terminal_color(foreground, tier);
    style.background = terminal_color(background, tier);
    style.bold = tier == ColorTier::k8 && tw_colour_is_bright(foreground);
    return style;
}

} // namespace textwin::detail

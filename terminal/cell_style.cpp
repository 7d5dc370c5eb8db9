/*
 * Turns a cell's attribute byte into the colours and effects to draw it with. cell_style() takes
 * the attribute apart and either reads it by the monochrome rules or sends both colours, with
 * their current RGB values, through terminal_color(). That keeps to a fixed mapping while a colour
 * has its CGA value and looks for a near match once it has changed. No state is kept between
 * calls.
 */
#include "cell_style.h"

#include <algorithm>

#include <textwin/attributes.h>

namespace textwin::detail {

namespace {

// The nearest entries of the xterm 256-colour palette (its 6x6x6 cube and
// grey ramp), fixed so that the user's 16 ANSI colours do not matter.
constexpr int kXterm256[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                               240, 63, 83, 87, 203, 207, 227, 231};

// The colour without its intensity bit: one of the eight dim colours.
int dim(int colour) {
    return tw_colour_is_bright(colour) ? colour - TW_DARK_GREY : colour;
}

// The squared distance of two 0xRRGGBB colours.
int distance(uint32_t a, uint32_t b) {
    int sum = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

// The nearest of the first count CGA colours.
int nearest_cga(uint32_t rgb, int count) {
    int best = 0;
    for (int i = 1; i < count; ++i) {
        // Strictly less keeps the lower number on a tie: 0x550000 is 7225 from both black and red
        // and gives black.
        if (distance(rgb, kCgaColours[static_cast<size_t>(i)]) <
            distance(rgb, kCgaColours[static_cast<size_t>(best)])) {
            best = i;
        }
    }
    return best;
}

// The nearest entry of the xterm 256-colour cube (levels 0, 95, 135, ...,
// 255) or of its grey ramp (8, 18, ..., 238).
int nearest_xterm256(uint32_t rgb) {
    // The limits lie midway between the levels: 114 goes to 95, while 115 gives (115 - 35) / 40 =
    // 2, which is 135.
    const auto level = [](int v) { return v < 48 ? 0 : v < 115 ? 1 : (v - 35) / 40; };
    const auto value = [](int step) { return step == 0 ? 0 : 55 + 40 * step; };
    const int r = static_cast<int>(rgb >> 16 & 0xFF), g = static_cast<int>(rgb >> 8 & 0xFF),
              b = static_cast<int>(rgb & 0xFF);
    const int cube = 16 + 36 * level(r) + 6 * level(g) + level(b);
    const auto cube_rgb =
        static_cast<uint32_t>(value(level(r)) << 16 | value(level(g)) << 8 | value(level(b)));
    // Adding 5 rounds to the nearest step. For 0x808080 the mean 128 gives step 12, exactly grey
    // 128, against 135 in the cube, so the result is 244.
    const int grey_step = std::clamp(((r + g + b) / 3 - 8 + 5) / 10, 0, 23);
    const auto grey = static_cast<uint32_t>(8 + 10 * grey_step);
    return distance(rgb, grey << 16 | grey << 8 | grey) < distance(rgb, cube_rgb) ? 232 + grey_step
                                                                                  : cube;
}

CellStyle monochrome_style(uint8_t attribute, bool can_blink) {
    CellStyle style;
    // The intensity bit is taken off before the tests, so attribute 0x09 is underlined as 0x01 is,
    // and bold as well.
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
    // A count between two tiers falls to the lower one: 88 colours are used as 16.
    if (colors >= 16) {
        return ColorTier::k16;
    }
    return colors >= 8 ? ColorTier::k8 : ColorTier::kNone;
}

uint32_t cga_rgb(int cga) {
    return kCgaColours[cga & 0x0F];
}

int terminal_color(int cga, ColorTier tier) {
    cga &= 0x0F;
    switch (tier) {
    case ColorTier::kTrueColor:
        return static_cast<int>(kCgaColours[cga]);
    case ColorTier::k256:
        return kXterm256[cga];
    case ColorTier::k16:
        return tw_ansi_colour(cga);
    case ColorTier::k8:
        // The tier has no bright numbers; cell_style() makes up for a bright foreground with bold.
        return tw_ansi_colour(dim(cga));
    case ColorTier::kNone:
        break;
    }
    return -1;
}

int terminal_color(int cga, uint32_t rgb, ColorTier tier) {
    cga &= 0x0F;
    // An unchanged colour must not reach the search: among the first 8 colours, light red 0xFF5555
    // is nearer to brown (14450) than to red (21675) and would change its hue.
    if (rgb == kCgaColours[static_cast<size_t>(cga)]) {
        return terminal_color(cga, tier);
    }
    switch (tier) {
    case ColorTier::kTrueColor:
        return static_cast<int>(rgb & 0xFFFFFF);
    case ColorTier::k256:
        return nearest_xterm256(rgb);
    case ColorTier::k16:
        return tw_ansi_colour(nearest_cga(rgb, 16));
    case ColorTier::k8:
        return tw_ansi_colour(nearest_cga(rgb, 8));
    case ColorTier::kNone:
        break;
    }
    return -1;
}

CellStyle cell_style(uint8_t attribute, ColorTier tier, bool can_blink, bool monochrome,
                     const ColourTable &colours) {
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
            // Done before the table lookup, so that the bright colour's own RGB value is used:
            // 0x9E has background 1 and takes entry 9.
            background += TW_DARK_GREY; // the bright form of the colour
        }
    }
    style.foreground =
        terminal_color(foreground, colours[static_cast<size_t>(foreground & 0x0F)], tier);
    style.background =
        terminal_color(background, colours[static_cast<size_t>(background & 0x0F)], tier);
    // The larger tiers have numbers for the bright colours and need no bold.
    style.bold = tier == ColorTier::k8 && tw_colour_is_bright(foreground);
    return style;
}

} // namespace textwin::detail

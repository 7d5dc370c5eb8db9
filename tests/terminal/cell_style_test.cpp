/*
 * Checks how a CGA text attribute byte becomes the colours and flags a terminal can show. The path
 * starts with a colour count, which gives a tier; the tier, the attribute and two switches (can
 * the terminal blink, is the display monochrome) then give a style. The tests share no state. They
 * run tables of cases whose names go into the failure trace, and the two helpers rebuild palette
 * colours so that indices can be compared as RGB.
 */
#include "terminal/cell_style.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace textwin;
using namespace textwin::detail;

namespace {

// The RGB value of an entry of the xterm 256-colour palette.
uint32_t xterm_rgb(int index) {
    if (index >= 232) {
        // The grey ramp climbs in steps of 10 from 8 at entry 232 to 238 at entry 255, with the
        // same level in all three channels.
        const uint32_t level = static_cast<uint32_t>(8 + 10 * (index - 232));
        return level << 16 | level << 8 | level;
    }
    static constexpr uint32_t kCube[6] = {0, 95, 135, 175, 215, 255};
    // The 6 x 6 x 6 cube starts at 16, so a smaller index would make i negative and must not be
    // passed. Entry 227 gives i = 211, which splits into 5, 5, 1 and so into 255, 255, 95.
    const int i = index - 16;
    return kCube[i / 36] << 16 | kCube[i / 6 % 6] << 8 | kCube[i % 6];
}

// The largest difference in a single channel, so one channel that is far off cannot hide behind
// two that match.
int channel_distance(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        // Both bytes become int before the subtraction, since an unsigned difference would wrap
        // when b's channel is the larger.
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                         static_cast<int>((b >> shift) & 0xFF)));
    }
    return worst;
}

TEST(CellStyleTest, TierFromTheTerminalsColourCount) {
    // A count between two tiers falls to the lower one: 88 colours are treated as 16. Both 0 and
    // -1 mean no colour.
    static const struct {
        const char *what;
        int colors;
        ColorTier expected;
    } kCases[] = {
        {"direct colour", 0x1000000, ColorTier::kTrueColor},
        {"256 colours", 256, ColorTier::k256},
        {"88 colours", 88, ColorTier::k16},
        {"16 colours", 16, ColorTier::k16},
        {"8 colours", 8, ColorTier::k8},
        {"monochrome", 0, ColorTier::kNone},
        {"no colours reported", -1, ColorTier::kNone},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(color_tier(c.colors), c.expected);
    }
}

TEST(CellStyleTest, OneAttributeThroughEachTier) {
    // 0x1E: yellow (14) on blue (1); 0x6C: light red (12) on brown (6).
    static const struct {
        const char *what;
        uint8_t attribute;
        ColorTier tier;
        // Direct RGB values in the true colour tier, palette indices in the others.
        int foreground, background;
        bool bold;
    } kCases[] = {
        {"true colour", 0x1E, ColorTier::kTrueColor, 0xFFFF55, 0x0000AA, false},
        {"256 colours", 0x1E, ColorTier::k256, 227, 19, false},
        {"16 colours: red and blue swap", 0x1E, ColorTier::k16, 11, 4, false},
        {"8 colours: bright by bold", 0x1E, ColorTier::k8, 3, 4, true},
        {"true colour brown", 0x6C, ColorTier::kTrueColor, 0xFF5555, 0xAA5500, false},
        {"256 colours brown", 0x6C, ColorTier::k256, 203, 130, false},
        {"16 colours brown is ANSI yellow", 0x6C, ColorTier::k16, 9, 3, false},
        {"8 colours light red", 0x6C, ColorTier::k8, 1, 3, true},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        // Blinking is allowed here, but neither attribute has bit 7 set, so no flag except bold
        // may appear. CGA keeps blue in bit 0 and red in bit 2, ANSI the reverse: yellow 14 is 8 +
        // 6 and becomes 8 + 3 = 11, blue 1 becomes 4.
        const CellStyle style = cell_style(c.attribute, c.tier, true, false);
        EXPECT_EQ(style.foreground, c.foreground);
        EXPECT_EQ(style.background, c.background);
        EXPECT_EQ(style.bold, c.bold);
        EXPECT_FALSE(style.blink || style.underline || style.reverse || style.invisible);
    }
}

TEST(CellStyleTest, PaletteEntriesAreCloseToTheCgaColours) {
    for (int cga = 0; cga < 16; ++cga) {
        SCOPED_TRACE(cga);
        // Blue (1) maps to entry 19, which is 0x0000AF and thus 5 away from 0x0000AA. The limit of
        // 40 applies to each channel separately.
        EXPECT_LE(channel_distance(xterm_rgb(terminal_color(cga, ColorTier::k256)), cga_rgb(cga)),
                  40);
    }
    EXPECT_EQ(cga_rgb(6), 0xAA5500u) << "brown, not dark yellow";
}

TEST(CellStyleTest, BlinkBit) {
    static const struct {
        const char *what;
        ColorTier tier;
        bool can_blink;
        bool blink;
        int background;
    } kCases[] = {
        {"terminal blinks", ColorTier::k16, true, true, 4},
        {"no blink: bright background", ColorTier::k16, false, false, 12},
        {"no blink, 256 colours", ColorTier::k256, false, false, 63},
        {"8 colours cannot brighten", ColorTier::k8, false, false, 4},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        // 0x9F is blink bit, background 1, foreground 15. Where blinking is impossible the bit
        // brightens the background instead: 1 becomes 9, which is ANSI 12 or cube entry 63. With 8
        // colours there is no brighter background to move to, so it stays 4.
        const CellStyle style =
            cell_style(0x9F, c.tier, c.can_blink, false); // white on blue, blink
        EXPECT_EQ(style.blink, c.blink);
        EXPECT_EQ(style.background, c.background);
    }
}

TEST(CellStyleTest, MonochromeAttributes) {
    static const struct {
        const char *what;
        uint8_t attribute;
        bool bold, underline, reverse, invisible, blink;
    } kCases[] = {
        {"normal", 0x07, false, false, false, false, false},
        {"intense", 0x0F, true, false, false, false, false},
        {"underline", 0x01, false, true, false, false, false},
        {"intense underline", 0x09, true, true, false, false, false},
        {"reverse", 0x70, false, false, true, false, false},
        {"hidden", 0x00, false, false, false, true, false},
        {"blinking normal", 0x87, false, false, false, false, true},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        // The monochrome reading is reached in two ways: by the last argument on a terminal that
        // has colours, and by the tier alone on one that has none, where that argument is false.
        // Both must give the same flags.
        for (const ColorTier tier : {ColorTier::k256, ColorTier::kNone}) {
            const CellStyle style = cell_style(c.attribute, tier, true, tier != ColorTier::kNone);
            EXPECT_EQ(style.foreground, -1) << "terminal's own colours";
            EXPECT_EQ(style.bold, c.bold);
            EXPECT_EQ(style.underline, c.underline);
            EXPECT_EQ(style.reverse, c.reverse);
            EXPECT_EQ(style.invisible, c.invisible);
            EXPECT_EQ(style.blink, c.blink);
        }
    }
}

} // namespace

// Colours, attribute bytes and the stock frames by name.
#include <textwin/attributes.h>

#include <gtest/gtest.h>

#include <string>

#include "display_fixture.h"
#include <textwin/cp437.h>

using namespace textwin;

namespace {

// The foreground keeps four bits and the background three, moved up to bits 4 to 6. For 0x1F on
// 0x17 that leaves 0x0F and 0x70, together 0x7F. Bit 7 stays free for blink: yellow on brown is
// 0x6E, and 0xEE with blink.
TEST(AttributeTest, ForegroundLowNibbleBackgroundBitsFourToSix) {
    static const struct {
        const char *what;
        uint16_t attr;
        uint16_t expected;
    } cases[] = {
        {"yellow on blue", tw_attr(TW_YELLOW, TW_BLUE), 0x1E},
        {"light grey on black, the PC's normal", tw_attr(TW_LIGHT_GREY, TW_BLACK), 0x07},
        {"black on light grey, inverse", tw_attr(TW_BLACK, TW_LIGHT_GREY), 0x70},
        {"white on red", tw_attr(TW_WHITE, TW_RED), 0x4F},
        {"a bright background loses its intensity bit", tw_attr(TW_WHITE, TW_LIGHT_BLUE), 0x1F},
        {"out-of-range colours keep their low bits", tw_attr(0x1F, 0x17), 0x7F},
        {"blink sets bit 7", tw_attr_blink(TW_LIGHT_RED, TW_BLACK), 0x8C},
        {"blink on a background", tw_attr_blink(TW_YELLOW, TW_BROWN), 0xEE},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.attr, c.expected);
    }
}

class StockFrameTest : public DisplayTest {
  protected:
    // The frame of a 2 x 1 window opened with border, as UTF-8 rows.
    std::string framed(const BorderSet &border) {
        // The frame's corner is at column 1, row 1 and adds one cell on each side, so the 2 x 1
        // interior gives a picture of 4 x 3 cells.
        Window *w = win_open(&border, 1, 1, 2, 1, 0x07);
        // EXPECT and not ASSERT, because the ASSERT macros need a function that returns void.
        EXPECT_NE(w, nullptr);
        std::string text;
        for (int row = 1; row <= 3; ++row) {
            for (int col = 1; col <= 4; ++col) {
                // The low byte of a cell is its character. Converting it to UTF-8 lets the
                // expected pictures stand in the table as they look.
                text += cp437_to_utf8(static_cast<uint8_t>(display.cell(0, col, row) & 0xFF));
            }
            text += '\n';
        }
        win_close(w);
        return text;
    }
};

TEST_F(StockFrameTest, EachFrameDrawsItsCornersAndEdgesInItsAttribute) {
    static const struct {
        const char *what;
        BorderSet border;
        const char *picture;
    } cases[] = {
        {"single", tw_single_border(0x1E), "┌──┐\n│  │\n└──┘\n"},
        {"double", tw_double_border(0x1E), "╔══╗\n║  ║\n╚══╝\n"},
        {"double top and bottom", tw_double_horizontal_border(0x1E), "╒══╕\n│  │\n╘══╛\n"},
        {"double sides", tw_double_vertical_border(0x1E), "╓──╖\n║  ║\n╙──╜\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(framed(c.border), c.picture);
        // The picture compares characters without their attributes, so the high byte of each
        // border cell is checked apart.
        for (Cell cell : {c.border.top_left, c.border.top_right, c.border.bottom_left,
                          c.border.bottom_right, c.border.vertical, c.border.horizontal}) {
            EXPECT_EQ(cell >> 8, 0x1E);
        }
    }
}

TEST(StockFrameAttributeTest, OnlyTheLowByteOfTheAttributeCounts) {
    // The horizontal line is 0xC4 in code page 437. The attribute's low byte 4F moves above it and
    // the AB is dropped, which gives 0x4FC4.
    EXPECT_EQ(tw_single_border(0xAB4F).horizontal, 0x4FC4);
}

} // namespace

// The palette and colour registers (10h): what a mode set loads, each
// function and its read-back, and the colour each attribute colour shows.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include <textwin/int10.h>
#include <textwin/simulated_display.h>

using namespace textwin;

namespace {

// The display is a member, so it outlives the test body and stays the provider behind every int10_
// call there. GoogleTest builds a new fixture for each test, so changed registers do not carry
// over.
class PaletteTest : public ::testing::Test {
  protected:
    void SetUp() override { display.install(); }
    SimulatedDisplay display;
};

// Entry 6 breaks the pattern of the dark colours: it is brown, 0xAA5500, with half the green of a
// plain dark yellow.
TEST_F(PaletteTest, AModeSetGivesTheCgaColoursAndBlinking) {
    static const uint32_t kCga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                      0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                      0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    // Palette register 1 and the blink switch are moved off their defaults first; otherwise the
    // checks would pass even if the mode set loaded nothing.
    int10_set_palette_register(1, 0x3F);
    int10_set_blink(0);
    int10_set_mode(0x83); // the palette comes back even without the clear
    for (int colour = 0; colour < 16; ++colour) {
        SCOPED_TRACE(colour);
        EXPECT_EQ(display.attribute_rgb(colour), kCga[colour]);
    }
    EXPECT_TRUE(display.blink());
    EXPECT_EQ(display.attribute_rgb(SimulatedDisplay::kBorder), 0x000000u);
}

TEST_F(PaletteTest, MonochromeModeShowsGreys) {
    int10_set_mode(7);
    EXPECT_EQ(display.attribute_rgb(0), 0x000000u);
    EXPECT_EQ(display.attribute_rgb(7), 0xAAAAAAu);
    EXPECT_EQ(display.attribute_rgb(15), 0xFFFFFFu);
    EXPECT_EQ(int10_get_palette_register(8), 0x10);
}

// Palette registers keep 6 bits, so 0xFF reads back as 0x3F, while the border keeps its whole
// byte, as 0x9C and 0xE1 show.
TEST_F(PaletteTest, PaletteRegistersAndTheBorderReadBackAsSet) {
    int10_set_palette_register(3, 0xFF);  // 6 bits kept
    int10_set_palette_register(16, 0x11); // no such register: nothing
    int10_set_border(0x9C);
    EXPECT_EQ(int10_get_palette_register(3), 0x3F);
    EXPECT_EQ(int10_get_border(), 0x9C);
    // Entry 10 carries a bit above the 6 kept and must come back as plain 10. The 17th entry is
    // the border.
    const uint8_t all[17] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0x40 | 10, 11, 12, 13, 14, 15, 0xE1};
    int10_set_all_palette(all);
    std::array<uint8_t, 17> back{};
    int10_get_all_palette(back.data());
    EXPECT_EQ(back, (std::array<uint8_t, 17>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 10, 11, 12, 13, 14, 15,
                                             0xE1}));
    EXPECT_EQ(display.palette_register(0), 9);
    EXPECT_EQ(display.palette_register(SimulatedDisplay::kBorder), 0xE1);
    // Attribute colour 0 now shows colour register 9: both thirds of blue.
    EXPECT_EQ(display.attribute_rgb(0), 0x0000FFu);
}

TEST_F(PaletteTest, ColourRegistersSetOneOrABlockAndReadBack) {
    // Components hold 6 bits: 0x50 becomes 0x10. The display widens them to 8 bits by repeating
    // the top bits at the bottom, so 0x3F, 0x10 and 0x20 show as 0xFF, 0x41 and 0x82.
    int10_set_colour_register(7, 0x3F, 0x50, 0x20); // green's top bits dropped
    uint8_t rgb[3] = {};
    int10_get_colour_register(7, rgb);
    EXPECT_EQ(rgb[0], 0x3F);
    EXPECT_EQ(rgb[1], 0x10);
    EXPECT_EQ(rgb[2], 0x20);
    EXPECT_EQ(display.attribute_rgb(7), 0xFF4182u);

    const uint8_t block[6] = {1, 2, 3, 0x10, 0x20, 0x30};
    // The first triple lands in register 255. The second is dropped and does not wrap round to
    // register 0, whose first component stays 0 below.
    int10_set_colour_registers(255, 2, block); // stops at the last register
    uint8_t got[9] = {};
    int10_get_colour_registers(254, 3, got);
    EXPECT_EQ(got[3], 1);
    EXPECT_EQ(got[4], 2);
    EXPECT_EQ(got[5], 3);
    EXPECT_EQ(got[6], 0) << "nothing read past register 255";
    EXPECT_EQ(display.colour_register(0).at(0), 0);
}

TEST_F(PaletteTest, TheBlinkSwitchTakesZeroOrOne) {
    int10_set_blink(0);
    EXPECT_FALSE(display.blink());
    // The 2 arrives while blinking is off, so treating every non-zero value as on would fail here.
    int10_set_blink(2);
    EXPECT_FALSE(display.blink());
    int10_set_blink(1);
    EXPECT_TRUE(display.blink());
}

TEST_F(PaletteTest, ColourPagingPicksTheHighBitsOfTheColourRegister) {
    int10_set_colour_register(0x34, 0x3F, 0, 0); // page 3 of 16, colour 4
    int10_set_colour_register(0x84, 0, 0x3F, 0); // page 2 of 64, colour 4
    // Selector 0 sets the page size and selector 1 the page. The read-back word has the page in
    // its high byte and the size switch in its low byte. Page 3 of 16 registers gives 3 * 16 + 4 =
    // 0x34; page 2 of 64 gives 2 * 64 + 4 = 0x84.
    int10_set_colour_paging(0, 1);
    int10_set_colour_paging(1, 3);
    EXPECT_EQ(int10_get_colour_paging(), 0x0301);
    EXPECT_EQ(display.attribute_rgb(4), 0xFF0000u);
    int10_set_colour_paging(0, 0);
    int10_set_colour_paging(1, 2);
    EXPECT_EQ(int10_get_colour_paging(), 0x0200);
    EXPECT_EQ(display.attribute_rgb(4), 0x00FF00u);
}

TEST(PalettePacking, TablesGoAsTheBufferAndResultsComeFromTheirRegisters) {
    struct Seen {
        VideoRegisters regs{};
    } seen;
    int10_set_provider(
        [](VideoRegisters *regs, void *c) {
            // The request is copied before the answers overwrite the same registers.
            static_cast<Seen *>(c)->regs = *regs;
            regs->bx = 0x2A07;
            regs->cx = 0x1122;
            regs->dx = 0x33FF;
        },
        &seen);
    const uint8_t table[17] = {};
    int10_set_all_palette(table);
    EXPECT_EQ(seen.regs.ax, 0x1002);
    EXPECT_EQ(seen.regs.buffer, static_cast<const void *>(table));
    int10_set_colour_register(0x0105, 0x0A, 0x0B, 0x0C);
    EXPECT_EQ(seen.regs.ax, 0x1010);
    EXPECT_EQ(seen.regs.bx, 0x0105);
    // Green and blue travel in the two halves of CX and red in the high half of DX; the read-back
    // below unpacks them the same way.
    EXPECT_EQ(seen.regs.cx, 0x0B0C);
    EXPECT_EQ(seen.regs.dx, 0x0A00);
    int10_set_palette_register(0x0102, 0x0203);
    EXPECT_EQ(seen.regs.ax, 0x1000);
    EXPECT_EQ(seen.regs.bx, 0x0302);
    EXPECT_EQ(int10_get_palette_register(5), 0x2A);
    EXPECT_EQ(int10_get_border(), 0x2A);
    uint8_t rgb[3] = {};
    int10_get_colour_register(1, rgb);
    EXPECT_EQ(rgb[0], 0x33);
    EXPECT_EQ(rgb[1], 0x11);
    EXPECT_EQ(rgb[2], 0x22);
    EXPECT_EQ(int10_get_colour_paging(), 0x2A07);
    // The provider holds the address of a local, so it must go before seen does.
    int10_set_provider(nullptr, nullptr);
}

} // namespace

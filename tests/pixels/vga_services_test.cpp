// The renderer on the display's EGA and VGA state: the colours its palette
// and colour registers make, its blink switch, its fonts' cell heights and a
// program's own glyphs, and redraws of only the cells those changes touch.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include <textwin/int10.h>
#include <textwin/pixels.h>

using namespace textwin;

namespace {

// A display of its own behind the video services for each test.
class VgaPixels : public ::testing::Test {
  protected:
    // The int10_ functions reach this display only once it is installed as their provider.
    void SetUp() override { display.install(); }
    // The provider is cleared while the display still exists; left in place, it would point at a
    // destroyed member in the next test.
    void TearDown() override { int10_set_provider(nullptr, nullptr); }
    SimulatedDisplay display;
};

// The glyph and background colours of a cell: the pixel of its glyph's
// first set bit, and its top-left pixel (blank in every glyph used here).
struct CellColours {
    uint32_t glyph, background;
    bool operator==(const CellColours &) const = default;
};

CellColours colours_of(const RgbImage &image, int col, int row, int cell_lines = 16) {
    // 'H': its left stem is set on line 4 of every font here.
    const int y = row * cell_lines + 4;
    // The glyph colour comes from the cell's first column. The background comes from the ninth
    // column of its top line, which is blank because 'H' is not one of the codes that repeat the
    // eighth. The 9-pixel step holds for 80-column modes only.
    return {image.pixel(col * 9, y), image.pixel(col * 9 + 8, row * cell_lines)};
}

TEST_F(VgaPixels, AttributeColoursAreWhatTheRegistersResolveThemTo) {
    struct Case {
        const char *what;
        std::function<void()> change;
        uint8_t attr;
        CellColours colours;
    };
    // A colour goes through two tables: the attribute's nibble picks a palette register, whose
    // value picks a colour register. By default palette register 14 holds 62 and register 1 holds
    // 1, which is why the cases for 0x1E change registers 62 and 1.
    const Case cases[] = {
        {"after a mode set: the default 16", [] {}, 0x1E, {0xFFFF55, 0x0000AA}},
        {"colour register 1 (blue) to pure red",
         [] { int10_set_colour_register(1, 0x3F, 0, 0); },
         0x1E,
         {0xFFFF55, 0xFF0000}},
        {"six bits widened to eight",
         [] { int10_set_colour_register(62, 0x15, 0x2A, 0x01); },
         0x1E,
         {0x55AA04, 0x0000AA}},
        {"palette register 14 to colour register 1",
         [] { int10_set_palette_register(14, 0x01); },
         0x1E,
         {0x0000AA, 0x0000AA}},
        {"palette register to an unloaded colour register (black)",
         [] { int10_set_palette_register(1, 0x00); },
         0x1E,
         {0xFFFF55, 0x000000}},
        {"all palette registers at once, background 0 to colour register 4",
         [] {
             // Sixteen palette values and a seventeenth for the border. Attribute 0x0F uses entry
             // 15, which is 63 and white, on entry 0, which is now 4 and red.
             const uint8_t values[17] = {4,  1,  2,  3,  4,  5,  20, 7, 56,
                                         57, 58, 59, 60, 61, 62, 63, 0};
             int10_set_all_palette(values);
         },
         0x0F,
         {0xFFFFFF, 0xAA0000}},
        {"colour page 1 of 4 pages of 64: registers 64 up, black",
         [] { int10_set_colour_paging(1, 1); },
         0x1E,
         {0x000000, 0x000000}},
        {"colour page 1 of 16 pages of 16",
         [] {
             // The first call chooses pages of 16 registers and the second selects page 1. Only
             // the low four bits of a palette value then count, so foreground 1 is register 0x11
             // and background 6, whose palette value is 0x14, is register 16 + 4.
             int10_set_colour_paging(0, 1);
             int10_set_colour_paging(1, 1);
             int10_set_colour_register(0x11, 0x3F, 0x3F, 0); // 16 + 1: blue's
             int10_set_colour_register(0x14, 0, 0x3F, 0);    // 16 + (0x14 & 15): brown's
         },
         0x61,
         {0xFFFF00, 0x00FF00}},
        {"blinking off: bit 7 the background's high bit",
         [] { int10_set_blink(0); },
         0x9E,
         {0xFFFF55, 0x5555FF}},
        {"blinking off after a palette change",
         [] {
             int10_set_blink(0);
             int10_set_colour_register(57, 0x3F, 0, 0x3F); // palette 9 is register 57
         },
         0x9E,
         {0xFFFF55, 0xFF00FF}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The mode set restores the default registers and blinking, so no case inherits what the
        // one before it changed.
        int10_set_mode(3);
        c.change();
        display.set_cell(0, 1, 0, static_cast<Cell>(c.attr << 8 | 'H'));
        // The hidden blink phase: a blinking cell would lose its glyph.
        const RgbImage image = render_page(display, 0, {false, false, false});
        EXPECT_EQ(colours_of(image, 1, 0), c.colours);
    }
}

TEST_F(VgaPixels, ModeSevenKeepsItsGreysWhateverTheRegistersHold) {
    int10_set_mode(7);
    display.set_cell(0, 0, 0, 0x0748);
    display.set_cell(0, 1, 0, 0x7048);
    display.set_cell(0, 2, 0, 0xF048);
    const RgbImage before = render_page(display, 0);
    // Sixty-four registers turn red and palette register 7 is moved, yet the picture must stay the
    // same: this mode takes no colours from either table.
    for (int i = 0; i < 64; i++) {
        int10_set_colour_register(static_cast<int16_t>(i), 0x3F, 0, 0);
    }
    int10_set_palette_register(7, 0x3F);
    EXPECT_EQ(render_page(display, 0), before);
    EXPECT_EQ(colours_of(before, 0, 0), (CellColours{0xAAAAAA, 0x000000}));
    // The blink switch still counts in this mode, though the colour tables do not.
    int10_set_blink(0);
    EXPECT_EQ(colours_of(render_page(display, 0), 2, 0), (CellColours{0x000000, 0xFFFFFF}))
        << "blinking off: 0xF0 reversed on the bright background";
}

TEST_F(VgaPixels, RedrawsOnlyTheCellsWhoseColoursAChangeTouched) {
    // 2000 cells: 10 with blue backgrounds, 5 in red, the rest grey on black.
    for (int col = 0; col < 10; col++) {
        display.set_cell(0, col, 3, 0x1F41);
    }
    for (int col = 0; col < 5; col++) {
        display.set_cell(0, col, 7, 0x0C42);
    }
    display.set_cell(0, 40, 9, 0x8E43); // blinking yellow on black
    PixelRenderer renderer;
    // The first render draws everything, so each count after it is the effect of one change alone.
    ASSERT_EQ(renderer.render(display, 0), 2000);

    int10_set_colour_register(1, 0x3F, 0, 0);
    EXPECT_EQ(renderer.render(display, 0), 10) << "colour register 1: the blue backgrounds";
    EXPECT_EQ(renderer.changed().y, 3 * 16);
    EXPECT_EQ(renderer.changed().height, 16);
    // The same value is written again. Redraws follow from the colours cells resolve to, not from
    // a register having been written.
    int10_set_colour_register(1, 0x3F, 0, 0);
    EXPECT_EQ(renderer.render(display, 0), 0) << "the same colour again";
    int10_set_colour_register(40, 0x3F, 0x3F, 0x3F);
    EXPECT_EQ(renderer.render(display, 0), 0) << "a register no palette register names";
    // Palette register 12 moves from 60 to 4, bright red to dark red, which touches only the five
    // cells with foreground 12.
    int10_set_palette_register(12, 0x04);
    EXPECT_EQ(renderer.render(display, 0), 5) << "palette register 12: the red text";
    int10_set_colour_register(0, 0, 0, 0x10);
    // Foreground colours do not matter here: the red and yellow text stands on black too. Only the
    // ten cells with blue backgrounds keep their pixels.
    EXPECT_EQ(renderer.render(display, 0), 2000 - 10) << "black: every black background";
    EXPECT_EQ(renderer.image(), render_page(display, 0));
    // Just one cell has bit 7 set, but the switch changes how all attributes are read, so the
    // whole page is drawn again.
    int10_set_blink(0);
    EXPECT_EQ(renderer.render(display, 0), 2000) << "bit 7's meaning: everything";
    EXPECT_EQ(renderer.image(), render_page(display, 0));
}

TEST_F(VgaPixels, FontsMakeCellsOfTheirHeight) {
    struct Case {
        const char *what;
        std::function<void()> set_up;
        // Rows are the scan lines divided by the cell height, rounded down: 400 / 14 is 28 and
        // gives 392 lines, 350 / 8 is 43 and gives 344.
        int rows, cell_lines, width, height;
        std::vector<uint8_t> glyph_of_h; // 'H' in that font
    };
    const auto glyph = [](auto span) { return std::vector<uint8_t>(span.begin(), span.end()); };
    const Case cases[] = {
        {"mode set, 400 lines", [] {}, 25, 16, 720, 400, glyph(font_8x16('H'))},
        {"8 x 14 on 400 lines", [] { int10_load_rom_font(0x11, 0); }, 28, 14, 720, 392,
         glyph(font_8x14('H'))},
        {"8 x 8 on 400 lines", [] { int10_load_rom_font(0x12, 0); }, 50, 8, 720, 400,
         glyph(font_8x8('H'))},
        {"8 x 16 again",
         [] {
             // The first load makes 50 rows; the second must bring back 25 rows of 16 lines.
             int10_load_rom_font(0x12, 0);
             int10_load_rom_font(0x14, 0);
         },
         25, 16, 720, 400, glyph(font_8x16('H'))},
        {"mode set on 350 lines",
         [] {
             // The choice of scan lines takes effect at the next mode set, so these two calls must
             // stay in this order.
             int10_select_scan_lines(1);
             int10_set_mode(3);
         },
         25, 14, 720, 350, glyph(font_8x14('H'))},
        {"8 x 8 on 350 lines",
         [] {
             int10_select_scan_lines(1);
             int10_set_mode(3);
             int10_load_rom_font(0x12, 0);
         },
         43, 8, 720, 344, glyph(font_8x8('H'))},
        {"mode set on 200 lines: each line twice",
         [] {
             // At 200 lines the cells are 8 lines high and each is drawn twice, which gives 25 * 8
             // * 2 = 400. The empty glyph at the end of this case selects the doubled comparison
             // below.
             int10_select_scan_lines(0);
             int10_set_mode(3);
         },
         25,
         16,
         720,
         400,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Back to 400 lines before every case, since a choice of scan lines outlasts the case that
        // made it.
        int10_select_scan_lines(2);
        int10_set_mode(3);
        c.set_up();
        ASSERT_EQ(display.rows(), c.rows);
        // The cell is on the last row, where an error in the cell height adds up and shows most.
        display.set_cell(0, 1, c.rows - 1, 0x1E48);
        PixelRenderer renderer;
        renderer.render(display, 0, {true, false, false});
        const RgbImage &image = renderer.image();
        ASSERT_EQ(image.width, c.width);
        ASSERT_EQ(image.height, c.height);
        // The last row's cell, line by line.
        const int top = (c.rows - 1) * c.cell_lines;
        std::vector<uint8_t> drawn;
        for (int line = 0; line < c.cell_lines; line++) {
            uint8_t bits = 0;
            for (int x = 0; x < 8; x++) {
                // Builds the font byte from the pixels, the leftmost ending in bit 7. Column 1
                // starts at pixel 9, hence 9 + x; yellow is the foreground of 0x1E.
                bits = static_cast<uint8_t>(bits << 1 |
                                            (image.pixel(9 + x, top + line) == 0xFFFF55 ? 1 : 0));
            }
            drawn.push_back(bits);
        }
        if (c.glyph_of_h.empty()) {
            // The 8 x 8 glyph, every line drawn twice.
            std::vector<uint8_t> doubled;
            for (uint8_t line : font_8x8('H')) {
                doubled.insert(doubled.end(), 2, line);
            }
            EXPECT_EQ(drawn, doubled);
        } else {
            EXPECT_EQ(drawn, c.glyph_of_h);
        }
        // Only the code changes, from 'H' to 'I', so one cell is redrawn and the changed area is
        // one cell of the current height.
        display.set_cell(0, 1, c.rows - 1, 0x1E49);
        EXPECT_EQ(renderer.render(display, 0, {true, false, false}), 1);
        EXPECT_EQ(renderer.changed().y, top);
        EXPECT_EQ(renderer.changed().height, c.cell_lines);
    }
}

TEST_F(VgaPixels, AProgramsGlyphsAreDrawnWhereItLoadedThem) {
    // Two glyphs of 16 lines for 'A' and 'B', then one of 8 lines making
    // the font 8 high, for 'C'.
    std::vector<uint8_t> two(32);
    for (int line = 0; line < 16; line++) {
        two[static_cast<size_t>(line)] = static_cast<uint8_t>(line % 2 ? 0xF0 : 0x0F);
        two[static_cast<size_t>(16 + line)] = static_cast<uint8_t>(1u << (line % 8));
    }
    display.set_cell(0, 0, 0, 0x0741);
    display.set_cell(0, 1, 0, 0x0742);
    display.set_cell(0, 2, 0, 0x0743);
    display.set_cell(0, 3, 1, 0x0741);
    PixelRenderer renderer;
    renderer.render(display, 0, {true, false, false});
    // Packs eight pixels of one line into a byte to compare with font data. It counts light grey
    // as set, so it suits cells of attribute 0x07, and it leaves out the ninth column.
    const auto line_of = [&](int col, int row, int line, int cell_lines) {
        uint8_t bits = 0;
        for (int x = 0; x < 8; x++) {
            const uint32_t p = renderer.image().pixel(col * 9 + x, row * cell_lines + line);
            bits = static_cast<uint8_t>(bits << 1 | (p == 0xAAAAAA ? 1 : 0));
        }
        return bits;
    };

    // The arguments after the data are bytes per glyph, block, first code and number of glyphs.
    // Function 0x00 replaces glyphs and keeps the cell height. 'A' stands in two cells and 'B' in
    // one, hence three redraws though no cell was written.
    int10_load_user_font(0x00, two.data(), 16, 0, 'A', 2);
    EXPECT_EQ(renderer.render(display, 0, {true, false, false}), 3) << "the cells of A and B";
    for (int line = 0; line < 16; line++) {
        SCOPED_TRACE(line);
        EXPECT_EQ(line_of(0, 0, line, 16), two[static_cast<size_t>(line)]);
        EXPECT_EQ(line_of(3, 1, line, 16), two[static_cast<size_t>(line)]);
        EXPECT_EQ(line_of(1, 0, line, 16), two[static_cast<size_t>(16 + line)]);
        EXPECT_EQ(line_of(2, 0, line, 16), font_8x16('C')[static_cast<size_t>(line)]);
    }
    int10_load_user_font(0x00, two.data(), 16, 1, 'C', 1);
    EXPECT_EQ(renderer.render(display, 0, {true, false, false}), 0) << "block 1 is not shown";

    const uint8_t c8[8] = {0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF};
    // Function 0x10 also sets the cell height from the glyph's 8 bytes, so 400 lines now hold 50
    // rows.
    int10_load_user_font(0x10, c8, 8, 0, 'C', 1);
    ASSERT_EQ(display.rows(), 50);
    renderer.render(display, 0, {true, false, false});
    for (int line = 0; line < 8; line++) {
        SCOPED_TRACE(line);
        EXPECT_EQ(line_of(2, 0, line, 8), c8[line]);
        // The glyph loaded earlier for 'A' keeps its 16 lines, of which an 8-line cell shows the
        // first 8.
        EXPECT_EQ(line_of(0, 0, line, 8), two[static_cast<size_t>(line)]) << "the top 8 lines";
        EXPECT_EQ(line_of(4, 0, line, 8), 0) << "a blank";
    }
    // This reloads the 8 x 8 font's glyphs into block 0; the cells stay 8 lines high, so line_of
    // is still asked with 8.
    int10_load_rom_font(0x02, 0);
    renderer.render(display, 0, {true, false, false});
    EXPECT_EQ(line_of(2, 0, 1, 8), font_8x8('C')[1]) << "the ROM font takes the glyphs away";
}

TEST(VgaCursorLines, ScaleToTheCellsHeight) {
    struct Case {
        int start, end, cell_lines;
        CursorLines lines;
    };
    // Short bottom shapes go to the third and second lines from the end: 11..12 of 14, 29..30 of
    // 32. 4..7 runs from half the height to the last line, 7..13 of 14. In 8-line cells lines are
    // kept and the end is cut at 7, so 4..13 gives 4..7; a start below the cell, as in 9..12,
    // gives no cursor.
    const Case cases[] = {
        {6, 7, 14, {true, 11, 12}},
        {11, 12, 14, {true, 11, 12}},
        {0, 7, 14, {true, 0, 13}},
        {4, 7, 14, {true, 7, 13}},
        {0, 2, 14, {true, 0, 2}},
        {6, 7, 8, {true, 6, 7}},
        {0, 7, 8, {true, 0, 7}},
        {4, 13, 8, {true, 4, 7}},
        {9, 12, 8, {}},
        {7, 6, 8, {}},
        {6, 7, 32, {true, 29, 30}},
        {4, 7, 32, {true, 16, 31}},
        {6, 7, 16, {true, 13, 14}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + ".." + std::to_string(c.end) + " in " +
                     std::to_string(c.cell_lines));
        EXPECT_EQ(vga_cursor_lines(c.start, c.end, c.cell_lines), c.lines);
    }
}

TEST_F(VgaPixels, TheCursorIsDrawnOnTheLinesOfItsCell) {
    int10_load_rom_font(0x11, 0); // 14 lines
    // The cursor has not been moved and stands at (0, 0) in its starting shape, 6..7. A yellow
    // space under it makes each yellow pixel the cursor's.
    display.set_cell(0, 0, 0, 0x1E20);
    std::string lines;
    const RgbImage image = render_page(display, 0);
    // One column of pixels is enough, as the cursor runs across the full width.
    for (int y = 0; y < 14; y++) {
        lines += image.pixel(4, y) == 0xFFFF55 ? '#' : '.';
    }
    EXPECT_EQ(lines, "...........##.") << "6..7 on lines 11 and 12";
}

// After any changes of cells, registers, fonts and glyphs the kept picture
// equals one drawn afresh.
TEST_F(VgaPixels, KeptPictureEqualsAFreshOneAfterRandomRegisterAndFontChanges) {
    std::mt19937 random(25);
    PixelRenderer renderer;
    // Gives 0 to n - 1 in the type the int10_ functions take.
    const auto pick = [&](unsigned n) { return static_cast<int16_t>(random() % n); };
    for (int step = 0; step < 200; step++) {
        SCOPED_TRACE(step);
        switch (random() % 8) {
        case 0:
            int10_set_colour_register(pick(64), pick(64), pick(64), pick(64));
            break;
        case 1:
            int10_set_palette_register(pick(16), pick(64));
            break;
        case 2:
            int10_set_blink(pick(2));
            break;
        case 3: {
            // The first three set a new cell height and so change the number of rows; 0x01 loads
            // glyphs without doing so. Glyph and cell heights can thus differ during the run.
            const int16_t functions[] = {0x11, 0x12, 0x14, 0x01};
            int10_load_rom_font(functions[random() % 4], 0);
            break;
        }
        case 4: {
            uint8_t glyphs[3 * 14];
            for (uint8_t &line : glyphs) {
                line = static_cast<uint8_t>(random());
            }
            // About one load in four uses 0x10 and makes the cells 14 lines high. The others put
            // 14-line glyphs into whatever height is current.
            int10_load_user_font(random() % 4 == 0 ? 0x10 : 0x00, glyphs, 14, 0, pick(256), 3);
            break;
        }
        default:
            for (int i = pick(20); i >= 0; i--) {
                // The row limit is read from the display each time because earlier steps may have
                // changed it.
                display.set_cell(0, pick(80), pick(static_cast<unsigned>(display.rows())),
                                 static_cast<Cell>(random()));
            }
        }
        // Bright backgrounds stay off in the options, so here the meaning of bit 7 changes only
        // through the display's blink switch.
        const PixelOptions options{random() % 2 == 0, false, true};
        renderer.render(display, 0, options);
        // The size is compared along with the pixels, so a picture left at its old height after a
        // font change fails too.
        ASSERT_EQ(renderer.image(), render_page(display, 0, options));
    }
}

} // namespace

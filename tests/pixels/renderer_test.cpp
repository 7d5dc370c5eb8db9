// The pixel renderer: cells as the VGA draws them, and redraws of only what
// changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <set>

#include <textwin/pixels.h>

using namespace textwin;

namespace {

// The colours are 0xRRGGBB and match entries of the default palette that the VgaColour test
// checks: kBlue is entry 1, kLightGrey 7, kLightBlue 9, kYellow 14 and kWhite 15. Attribute 0x1E
// therefore reads as kYellow on kBlue.
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kBlue = 0x0000AA;
constexpr uint32_t kLightGrey = 0xAAAAAA;
constexpr uint32_t kLightBlue = 0x5555FF;
constexpr uint32_t kYellow = 0xFFFF55;
constexpr uint32_t kWhite = 0xFFFFFF;

// The colours of one cell's pixels, line by line, as a picture: '#' for
// `on`, '.' for `off`, '?' for anything else; scale pixels across are one.
std::string cell_picture(const RgbImage &image, int col, int row, uint32_t on, uint32_t off,
                         int scale = 1) {
    std::string picture;
    // Rows are taken as 16 lines high, so this helper fits pictures drawn with 16-line cells only.
    for (int y = row * 16; y < row * 16 + 16; y++) {
        // Only the first of each group of `scale` pixels is sampled. For column 39 at scale 2, x
        // runs from 702 to 718 in steps of 2, which gives nine samples. That the skipped pixels
        // are equal has to be checked separately.
        for (int x = col * 9 * scale; x < (col + 1) * 9 * scale; x += scale) {
            const uint32_t p = image.pixel(x, y);
            // `on` is tested before `off`, so when both are the same colour the whole cell comes
            // out as '#'. The tests of hidden glyphs rely on that.
            picture += p == on ? '#' : p == off ? '.' : '?';
        }
        picture += '\n';
    }
    return picture;
}

// The glyph of code as cell_picture draws it, with the ninth column given.
std::string glyph_picture(uint8_t code, bool ninth_repeats) {
    std::string picture;
    for (uint8_t line : font_8x16(code)) {
        for (int x = 0; x < 8; x++) {
            // Bit 7 is the leftmost pixel: a line of 0x81 becomes "#......#" before the ninth
            // column is added.
            picture += (line >> (7 - x) & 1) != 0 ? '#' : '.';
        }
        // Bit 0 is the eighth column, so a repeating glyph copies it to the ninth; otherwise the
        // ninth is background.
        picture += ninth_repeats && (line & 1) != 0 ? '#' : '.';
        picture += '\n';
    }
    return picture;
}

// The range is inclusive. A first line after the last one matches nothing, so blank_lines(1, 0,
// '#') is a wholly blank cell and blank_lines(0, 15, '#') a full one.
std::string blank_lines(int first, int last, char on) {
    std::string picture;
    for (int line = 0; line < 16; line++) {
        picture += std::string(9, line >= first && line <= last ? on : '.') + '\n';
    }
    return picture;
}

void set_cursor_shape(SimulatedDisplay &display, int start, int end) {
    VideoRegisters regs{0x0100, 0, static_cast<uint16_t>(start << 8 | end), 0};
    display.service(regs);
}

// Function 0x02 takes the page in a high byte and packs row over column, so column 5 of row 5 is
// 0x0505. Positions are not checked here, which lets tests put the cursor off the grid.
void set_cursor(SimulatedDisplay &display, int page, int col, int row) {
    VideoRegisters regs{0x0200, static_cast<uint16_t>(page << 8), 0,
                        static_cast<uint16_t>(row << 8 | col)};
    display.service(regs);
}

TEST(VgaColour, IsTheDefaultPalette) {
    const uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                   0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (int colour = 0; colour < 16; colour++) {
        EXPECT_EQ(vga_colour(colour), expected[colour]) << colour;
        // Colours 16 to 31 must give the first sixteen again, so only the low four bits of the
        // number count.
        EXPECT_EQ(vga_colour(colour + 16), expected[colour]) << colour + 16;
    }
}

TEST(PixelRenderer, PicturesAre720By400InEveryTextModeAndGrowWithTheGrid) {
    struct Case {
        int mode, columns, rows, width, height;
    };
    // Width is columns times 9, doubled in modes 0 and 1, and height is rows times 16: 20 columns
    // in mode 1 give 20 * 9 * 2 = 360, and 12 rows give 192.
    const Case cases[] = {
        {3, 80, 25, 720, 400}, {1, 40, 25, 720, 400}, {0, 40, 25, 720, 400},
        {7, 80, 25, 720, 400}, {3, 24, 12, 216, 192}, {1, 20, 5, 360, 80},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        const SimulatedDisplay display(c.mode, c.columns, c.rows);
        const RgbImage image = render_page(display, 0);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        // Three bytes for each pixel, with no padding at the end of a line.
        EXPECT_EQ(image.pixels.size(), static_cast<size_t>(c.width * c.height * 3));
    }
}

// The ninth column is blank but for 0xC0-0xDF, which repeat the eighth.
TEST(PixelRenderer, DrawsTheGlyphInNineColumnsInTheAttributesColours) {
    // The codes stand on both sides of the repeating range's edges: 0xBF and 0xC0 at its start,
    // 0xDF and 0xE0 at its end.
    const uint8_t codes[] = {'A', 'g', 0xB3, 0xBF, 0xC0, 0xC4, 0xCD, 0xDB, 0xDD, 0xDF, 0xE0, 0xB2};
    for (uint8_t code : codes) {
        SCOPED_TRACE(static_cast<int>(code));
        SimulatedDisplay display(3, 4, 2);
        display.set_cell(0, 2, 1, static_cast<Cell>(0x1E00 | code));
        set_cursor_shape(display, 0x20, 0); // no cursor
        const RgbImage image = render_page(display, 0);
        EXPECT_EQ(cell_picture(image, 2, 1, kYellow, kBlue),
                  glyph_picture(code, code >= 0xC0 && code <= 0xDF));
    }
}

TEST(PixelRenderer, FortyColumnModesDrawEveryPixelTwiceAcross) {
    SimulatedDisplay display(1, 40, 25);
    // The last cell of the grid, so a wrong doubled offset would show. Code 0xC5 lies in the
    // repeating range, which brings the doubled ninth column into the check as well.
    display.set_cell(0, 39, 24, 0x1EC5);
    display.set_cell(0, 0, 0, 0x4F41);
    const RgbImage image = render_page(display, 0);
    EXPECT_EQ(cell_picture(image, 39, 24, kYellow, kBlue, 2), glyph_picture(0xC5, true));
    // cell_picture samples every other pixel here, so this loop compares the two halves of each
    // pair across the whole picture.
    for (int y = 0; y < image.height; y++) {
        for (int x = 0; x < image.width; x += 2) {
            ASSERT_EQ(image.pixel(x, y), image.pixel(x + 1, y)) << x << "," << y;
        }
    }
}

TEST(PixelRenderer, BitSevenBlinksInThePhaseAskedForOrBrightensTheBackground) {
    struct Case {
        const char *what;
        PixelOptions options;
        uint32_t glyph, background;
    };
    // The options are, in order, whether blinking text is in its shown phase, whether bit 7
    // brightens the background, and whether the cursor is in its shown phase. With the second one
    // set, the first has no effect on these cells.
    const Case cases[] = {
        {"blink, shown phase", {true, false, true}, kYellow, kBlue},
        {"blink, hidden phase", {false, false, true}, kBlue, kBlue},
        {"bright background", {true, true, true}, kYellow, kLightBlue},
        {"bright background, hidden phase", {false, true, true}, kYellow, kLightBlue},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedDisplay display(3, 4, 2);
        // 0x9E has bit 7 set, background 1 and foreground 14. As a blink bit it leaves yellow on
        // blue; as a background bit it makes background 9, light blue.
        display.set_cell(0, 1, 0, 0x9E41);
        display.set_cell(0, 2, 0, 0x1E41); // no blink: the same in every phase
        const RgbImage image = render_page(display, 0, c.options);
        const std::string a = glyph_picture('A', false);
        // A glyph in its background colour leaves the cell one colour.
        EXPECT_EQ(cell_picture(image, 1, 0, c.glyph, c.background),
                  c.glyph == c.background ? blank_lines(0, 15, '#') : a);
        EXPECT_EQ(cell_picture(image, 2, 0, kYellow, kBlue), a);
    }
}

TEST(VgaCursorLines, ScaleTheShapesAsTheVideoBiosEmulationDoes) {
    struct Case {
        int start, end;
        CursorLines lines;
    };
    const Case cases[] = {
        {6, 7, {true, 13, 14}},
        {7, 7, {true, 14, 14}},
        {5, 7, {true, 12, 14}},
        {11, 12, {true, 13, 14}},
        {10, 11, {true, 13, 14}},
        {0, 7, {true, 0, 15}},
        {2, 7, {true, 2, 15}},
        {0, 11, {true, 0, 15}},
        {4, 7, {true, 8, 15}},
        {0, 2, {true, 0, 2}},
        {1, 3, {true, 1, 3}},
        {15, 14, {}},
        {8, 7, {}},
        {0x20, 0x07, {}},
        {0x26, 0x27, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + ".." + std::to_string(c.end));
        EXPECT_EQ(vga_cursor_lines(c.start, c.end), c.lines);
    }
}

TEST(PixelRenderer, DrawsTheCursorOnItsLinesInTheCellsForegroundAcrossNineColumns) {
    SimulatedDisplay display(3, 4, 2);
    // A space has no pixels of its own, so every yellow pixel in this cell belongs to the cursor.
    display.set_cell(0, 1, 1, 0x1E20);
    set_cursor(display, 0, 1, 1);
    set_cursor_shape(display, 4, 7);
    EXPECT_EQ(cell_picture(render_page(display, 0), 1, 1, kYellow, kBlue), blank_lines(8, 15, '#'));
    set_cursor_shape(display, 15, 14);
    // 15..14 starts after its end, which hides the cursor although it still stands on this cell.
    EXPECT_EQ(cell_picture(render_page(display, 0), 1, 1, kYellow, kBlue), blank_lines(1, 0, '#'));
    set_cursor_shape(display, 6, 7);
    EXPECT_EQ(cell_picture(render_page(display, 0, {true, false, false}), 1, 1, kYellow, kBlue),
              blank_lines(1, 0, '#'))
        << "cursor in its hidden phase";
    // The cursor follows the third option alone: hiding blinking text leaves it drawn.
    EXPECT_EQ(cell_picture(render_page(display, 0, {false, false, true}), 1, 1, kYellow, kBlue),
              blank_lines(13, 14, '#'))
        << "text blink in its hidden phase";

    // A page that is not shown has no cursor; nor has a cursor off the grid.
    set_cursor(display, 1, 1, 1);
    display.set_cell(1, 1, 1, 0x1E20);
    EXPECT_EQ(cell_picture(render_page(display, 1), 1, 1, kYellow, kBlue), blank_lines(1, 0, '#'));
    // Column 4 is one past the last of four columns. Comparing with a picture drawn in the
    // cursor's hidden phase shows that no pixel anywhere belongs to it.
    set_cursor(display, 0, 4, 1);
    EXPECT_EQ(render_page(display, 0), render_page(display, 0, {true, false, false}));
}

TEST(PixelRenderer, ModeSevenShowsTheMonochromeAttributes) {
    struct Case {
        uint8_t attr;
        PixelOptions options;
        uint32_t glyph, background;
        bool underline;
    };
    // Only a few attributes differ in this mode. Bit 3 brightens, a foreground of 1 underlines,
    // 0x70 reverses and 0x00 and 0x08 show nothing; the background of 0x1E is ignored, giving
    // white on black. For 0x81 in the hidden phase the underline goes with the glyph, so the cell
    // is all black.
    const Case cases[] = {
        {0x07, {}, kLightGrey, kBlack, false},
        {0x0F, {}, kWhite, kBlack, false},
        {0x70, {}, kBlack, kLightGrey, false},
        {0x00, {}, kBlack, kBlack, false},
        {0x08, {}, kBlack, kBlack, false},
        {0x01, {}, kLightGrey, kBlack, true},
        {0x09, {}, kWhite, kBlack, true},
        {0x1E, {}, kWhite, kBlack, false},
        {0x81, {false, false, true}, kBlack, kBlack, false},
        {0xF0, {true, true, true}, kBlack, kWhite, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.attr));
        SimulatedDisplay display(7, 4, 2);
        display.set_cell(0, 1, 0, static_cast<Cell>(c.attr << 8 | 'g'));
        const RgbImage image = render_page(display, 0, c.options);
        std::string expected = glyph_picture('g', false);
        if (c.glyph == c.background) {
            expected = blank_lines(0, 15, '#');
        } else if (c.underline) {
            expected.replace(14 * 10, 9, "#########");
        }
        EXPECT_EQ(cell_picture(image, 1, 0, c.glyph, c.background), expected);
    }
}

// The display's damage is the terminal front end's; the renderer keeps its
// own copy of what it drew.
TEST(PixelRenderer, RedrawsOnlyWhatChangedAndLeavesTheDisplaysDamage) {
    SimulatedDisplay display;
    display.set_cell(0, 0, 0, 0x9F41);
    display.set_cell(0, 79, 24, 0x9F42);
    // Clearing first means that damage found later on row 3 can come only from the change made
    // below.
    display.clear_damage(0);
    PixelRenderer renderer;
    // The first render has nothing to compare with and draws all 80 * 25 cells; the second finds
    // no difference.
    EXPECT_EQ(renderer.render(display, 0), 2000);
    EXPECT_EQ(renderer.render(display, 0), 0);
    EXPECT_TRUE(renderer.changed().empty());

    display.set_cell(0, 10, 3, 0x1E41);
    EXPECT_EQ(renderer.render(display, 0), 1);
    // The changed area is in pixels: column 10 starts at 10 * 9 = 90 and row 3 at 3 * 16 = 48.
    EXPECT_EQ(renderer.changed().x, 90);
    EXPECT_EQ(renderer.changed().y, 48);
    EXPECT_EQ(renderer.changed().width, 9);
    EXPECT_EQ(renderer.changed().height, 16);
    // Rendering must not clear the damage, or the other reader of it would miss this cell.
    EXPECT_FALSE(display.damage(0)[3].empty());

    set_cursor(display, 0, 5, 5); // leaves (0, 0), enters (5, 5)
    EXPECT_EQ(renderer.render(display, 0), 2);
    // A new shape touches only the cell under the cursor.
    set_cursor_shape(display, 0, 7);
    EXPECT_EQ(renderer.render(display, 0), 1);
    // Options are compared with those of the previous render. Text now hides, which changes the
    // two cells set with bit 7 at the start; the next call changes only the cursor's phase.
    EXPECT_EQ(renderer.render(display, 0, {false, false, true}), 2) << "the blinking cells";
    EXPECT_EQ(renderer.render(display, 0, {false, false, false}), 1) << "the cursor's cell";
    // Giving bit 7 its other meaning redraws every cell, even those without the bit.
    EXPECT_EQ(renderer.render(display, 0, {false, true, false}), 2000);
    EXPECT_EQ(renderer.render(display, 1, {false, true, false}), 2000) << "another page";
    EXPECT_EQ(renderer.image(), render_page(display, 1, {false, true, false}));
}

// After any changes the kept picture equals one drawn afresh.
TEST(PixelRenderer, KeptPictureEqualsAFreshOneAfterRandomChanges) {
    // The fixed seed repeats the same changes on each run, so a failing step can be found again.
    std::mt19937 random(24);
    SimulatedDisplay display(3, 20, 6);
    PixelRenderer renderer;
    for (int step = 0; step < 300; step++) {
        SCOPED_TRACE(step);
        switch (random() % 4) {
        case 0:
            // Columns reach 21 and rows 6 on a grid of 20 by 6, so the cursor is sometimes off it.
            set_cursor(display, 0, static_cast<int>(random() % 22), static_cast<int>(random() % 7));
            break;
        case 1:
            // Start and end are drawn independently, so some shapes start after their end and show
            // no cursor.
            set_cursor_shape(display, static_cast<int>(random() % 16),
                             static_cast<int>(random() % 16));
            break;
        // Half of the steps come here and write one to five cells with random codes and
        // attributes.
        default:
            for (int i = static_cast<int>(random() % 5); i >= 0; i--) {
                display.set_cell(0, static_cast<int>(random() % 20), static_cast<int>(random() % 6),
                                 static_cast<Cell>(random()));
            }
        }
        // Bright backgrounds come on at step 201 and stay on, so the run crosses one full redraw
        // and then goes on with partial ones under the new meaning of bit 7.
        const PixelOptions options{random() % 2 == 0, step > 200, random() % 2 == 0};
        renderer.render(display, 0, options);
        ASSERT_EQ(renderer.image(), render_page(display, 0, options));
    }
}

} // namespace

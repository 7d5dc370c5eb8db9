// Whole screens drawn by the renderer, compared pixel for pixel with the
// pictures under golden/ (looked at and committed). TEXTWIN_UPDATE_GOLDEN=1
// in the environment writes the pictures anew instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <textwin/attributes.h>
#include <textwin/int10.h>
#include <textwin/pixels.h>
#include <textwin/png.h>
#include <textwin/window.h>

using namespace textwin;

namespace {

void set_cursor_shape(SimulatedDisplay &display, int start, int end) {
    VideoRegisters regs{0x0100, 0, static_cast<uint16_t>(start << 8 | end), 0};
    display.service(regs);
}

// Compares image with golden/<name>.png, or writes it there when asked.
void expect_golden(const RgbImage &image, const std::string &name) {
    const std::string path = std::string(TEXTWIN_GOLDEN_DIR) + "/" + name + ".png";
    if (std::getenv("TEXTWIN_UPDATE_GOLDEN") != nullptr) {
        ASSERT_TRUE(write_png(image, path));
        return;
    }
    RgbImage golden;
    ASSERT_TRUE(read_png(path, golden)) << path;
    ASSERT_EQ(image.width, golden.width);
    ASSERT_EQ(image.height, golden.height);
    for (int y = 0; y < image.height; y++) {
        for (int x = 0; x < image.width; x++) {
            if (image.pixel(x, y) != golden.pixel(x, y)) {
                const std::string actual = ::testing::TempDir() + name + ".png";
                write_png(image, actual);
                FAIL() << "first difference at (" << x << ", " << y << ") of " << path
                       << "; the picture drawn now is " << actual;
            }
        }
    }
}

// The four stock frames, overlapping, with text; under them the line
// drawing that joins across cells.
TEST(Golden, Frames) {
    SimulatedDisplay display;
    display.install();
    const BorderSet borders[] = {
        tw_single_border(tw_attr(TW_WHITE, TW_BLUE)),
        tw_double_border(tw_attr(TW_YELLOW, TW_RED)),
        tw_double_horizontal_border(tw_attr(TW_LIGHT_GREEN, TW_BLACK)),
        tw_double_vertical_border(tw_attr(TW_BLACK, TW_LIGHT_GREY)),
    };
    const char *titles[] = {" single lines", " double lines", " double across", " double down"};
    Window *windows[4];
    for (int i = 0; i < 4; i++) {
        Window *w =
            win_open(&borders[i], static_cast<int16_t>(3 + i * 14), static_cast<int16_t>(2 + i * 5),
                     28, 6, static_cast<uint16_t>(borders[i].top_left >> 8));
        ASSERT_NE(w, nullptr);
        win_put_text(w, titles[i]);
        windows[i] = w;
    }
    display.set_cell(0, 0, 24, 0x0FC4);
    display.set_cell(0, 1, 24, 0x0FC5);
    display.set_cell(0, 2, 24, 0x0FCD);
    display.set_cell(0, 3, 24, 0x0FCE);
    display.set_cell(0, 4, 24, 0x0FD8);
    expect_golden(render_page(display, 0), "frames");
    for (int i = 3; i >= 0; i--) {
        win_close(windows[i]);
    }
    int10_set_provider(nullptr, nullptr);
}

// All 256 codes in four attributes: grey on black, yellow on blue, black on
// grey and blinking white on red, in both blink phases and as bright
// backgrounds.
TEST(Golden, AllGlyphsInSeveralAttributes) {
    SimulatedDisplay display;
    const uint8_t attrs[] = {0x07, 0x1E, 0x70, 0xCF};
    for (int block = 0; block < 4; block++) {
        for (int code = 0; code < 256; code++) {
            display.set_cell(0, 1 + block * 20 + code % 16, 1 + code / 16,
                             static_cast<Cell>(attrs[block] << 8 | code));
        }
    }
    set_cursor_shape(display, 0x20, 0);
    expect_golden(render_page(display, 0), "glyphs");
    expect_golden(render_page(display, 0, {false, false, true}), "glyphs-blink-hidden");
    expect_golden(render_page(display, 0, {true, true, true}), "glyphs-bright-background");
}

// One strip per cursor shape, under a letter in yellow on blue.
TEST(Golden, CursorShapes) {
    const std::pair<int, int> shapes[] = {{6, 7},  {0, 7},   {4, 7},   {0, 2},   {10, 11},
                                          {0, 11}, {11, 12}, {15, 14}, {0x20, 7}};
    RgbImage strips;
    for (const auto &[start, end] : shapes) {
        SimulatedDisplay display(3, 3, 1);
        display.set_cell(0, 0, 0, 0x1E41);
        display.set_cell(0, 1, 0, 0x1E67);
        display.set_cell(0, 2, 0, 0x1EC4);
        VideoRegisters to_middle{0x0200, 0, 0, 0x0001};
        display.service(to_middle);
        set_cursor_shape(display, start, end);
        const RgbImage strip = render_page(display, 0);
        strips.width = strip.width;
        strips.height += strip.height;
        strips.pixels.insert(strips.pixels.end(), strip.pixels.begin(), strip.pixels.end());
    }
    expect_golden(strips, "cursor-shapes");
}

// Mode 7: 'g' (its descender meets the underline) in all 256 attributes.
TEST(Golden, MonochromeAttributes) {
    SimulatedDisplay display(7, 80, 25);
    for (int attr = 0; attr < 256; attr++) {
        display.set_cell(0, 2 + attr % 16 * 2, 2 + attr / 16, static_cast<Cell>(attr << 8 | 'g'));
    }
    expect_golden(render_page(display, 0), "mode7");
    expect_golden(render_page(display, 0, {false, false, true}), "mode7-blink-hidden");
}

// A frame and text in mode 1, every pixel doubled across.
TEST(Golden, FortyColumns) {
    SimulatedDisplay display;
    display.install();
    VideoRegisters set_mode{0x0001, 0, 0, 0};
    display.service(set_mode);
    const BorderSet border = tw_double_border(tw_attr(TW_LIGHT_CYAN, TW_BLUE));
    Window *w = win_open(&border, 3, 3, 30, 8, tw_attr(TW_WHITE, TW_BLUE));
    ASSERT_NE(w, nullptr);
    win_put_text(w, " 40 columns, doubled across");
    win_goto(w, 2, 3);
    win_put_text(w, "\x01 \x03 \x04 \x05 \x06 \xB0\xB1\xB2\xDB \xC9\xCD\xCB\xCD\xBB");
    expect_golden(render_page(display, 0), "forty-columns");
    win_close(w);
    int10_set_provider(nullptr, nullptr);
}

// Frames and text in the 16 background colours (blinking off) on colour
// registers of our own: a ramp from deep blue to orange, and white made
// pale yellow.
TEST(Golden, PaletteChanged) {
    SimulatedDisplay display;
    display.install();
    int10_set_blink(0);
    const uint8_t palette[17] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};
    int10_set_all_palette(palette);
    uint8_t rgb[16 * 3];
    for (int i = 0; i < 15; i++) {
        rgb[i * 3] = static_cast<uint8_t>(i * 4);
        rgb[i * 3 + 1] = static_cast<uint8_t>(i * 2);
        rgb[i * 3 + 2] = static_cast<uint8_t>(0x30 - i * 3);
    }
    rgb[45] = 0x3F, rgb[46] = 0x3F, rgb[47] = 0x30;
    int10_set_colour_registers(0, 16, rgb);
    Window *windows[16];
    for (int colour = 0; colour < 16; colour++) {
        const BorderSet border = tw_single_border(static_cast<uint16_t>(colour << 4 | TW_WHITE));
        Window *w = win_open(&border, static_cast<int16_t>(2 + colour % 8 * 9),
                             static_cast<int16_t>(2 + colour / 8 * 11), 9, 8,
                             static_cast<uint16_t>(colour << 4 | (colour ^ 15)));
        ASSERT_NE(w, nullptr);
        win_put_text(w, " colour");
        windows[colour] = w;
    }
    expect_golden(render_page(display, 0), "palette-changed");
    for (int colour = 15; colour >= 0; colour--) {
        win_close(windows[colour]);
    }
    int10_set_provider(nullptr, nullptr);
}

// All 256 codes in four blinking attributes with the blink switch off, in
// the phase where blinking text would be hidden: bright backgrounds, and
// every glyph shown.
TEST(Golden, BlinkingOff) {
    SimulatedDisplay display;
    display.install();
    int10_set_blink(0);
    const uint8_t attrs[] = {0x87, 0x9E, 0xF0, 0xCF};
    for (int block = 0; block < 4; block++) {
        for (int code = 0; code < 256; code++) {
            display.set_cell(0, 1 + block * 20 + code % 16, 1 + code / 16,
                             static_cast<Cell>(attrs[block] << 8 | code));
        }
    }
    set_cursor_shape(display, 0x20, 0);
    expect_golden(render_page(display, 0, {false, false, true}), "blinking-off");
    int10_set_provider(nullptr, nullptr);
}

// The stock frames and text at 28, 43 and 50 rows, the cursor on the last
// row's text.
void fonts_screen(const char *name, const std::function<void()> &set_font) {
    SimulatedDisplay display;
    display.install();
    set_font();
    const BorderSet borders[] = {
        tw_single_border(tw_attr(TW_WHITE, TW_BLUE)),
        tw_double_border(tw_attr(TW_YELLOW, TW_RED)),
    };
    Window *windows[2];
    for (int i = 0; i < 2; i++) {
        windows[i] =
            win_open(&borders[i], static_cast<int16_t>(4 + i * 30), static_cast<int16_t>(2 + i * 8),
                     40, display.rows() - 14, static_cast<uint16_t>(borders[i].top_left >> 8));
        ASSERT_NE(windows[i], nullptr);
        win_put_text(windows[i], " \x01 line drawing \xC4\xC5\xCD\xCE\xB0\xB1\xB2\xDB gjpqy");
    }
    for (int col = 0; col < 80; col++) {
        display.set_cell(0, col, display.rows() - 1, static_cast<Cell>(0x3000 | (0x40 + col % 64)));
    }
    VideoRegisters to_last_row{0x0200, 0, 0, static_cast<uint16_t>((display.rows() - 1) << 8 | 3)};
    display.service(to_last_row);
    expect_golden(render_page(display, 0), name);
    for (int i = 1; i >= 0; i--) {
        win_close(windows[i]);
    }
    int10_set_provider(nullptr, nullptr);
}

TEST(Golden, TwentyEightFortyThreeAndFiftyRows) {
    fonts_screen("rows-28", [] { int10_load_rom_font(0x11, 0); });
    fonts_screen("rows-43", [] {
        int10_select_scan_lines(1);
        int10_set_mode(3);
        int10_load_rom_font(0x12, 0);
    });
    fonts_screen("rows-50", [] { int10_load_rom_font(0x12, 0); });
}

// A program's glyphs for four codes (a wedge, a diagonal and the two
// halves of an arrow) among the tree's own, on 25 rows.
TEST(Golden, UserGlyph) {
    SimulatedDisplay display;
    display.install();
    uint8_t glyphs[4 * 16] = {};
    for (int line = 0; line < 16; line++) {
        glyphs[line] = static_cast<uint8_t>(0xFF << (7 - line / 2));
        glyphs[16 + line] = static_cast<uint8_t>(line >= 4 && line < 12 ? 1 << (11 - line) : 0);
        glyphs[32 + line] = static_cast<uint8_t>(line >= 6 && line < 10 ? 0xFF : 0);
        glyphs[48 + line] = static_cast<uint8_t>(
            line >= 2 && line < 14 ? 0xFF << (line < 8 ? line - 2 : 13 - line) : 0);
    }
    int10_load_user_font(0x00, glyphs, 16, 0, 0x80, 4);
    const BorderSet border = tw_single_border(tw_attr(TW_LIGHT_CYAN, TW_BLUE));
    Window *w = win_open(&border, 10, 5, 40, 6, tw_attr(TW_WHITE, TW_BLUE));
    ASSERT_NE(w, nullptr);
    win_put_text(w, " own glyphs: \x80 \x81 \x82\x83 among \x84\x85\x86");
    expect_golden(render_page(display, 0), "user-glyph");
    win_close(w);
    int10_set_provider(nullptr, nullptr);
}

} // namespace

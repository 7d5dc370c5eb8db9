// Whole screens drawn by the renderer, compared pixel for pixel with the
// pictures under golden/ (looked at and committed). TEXTWIN_UPDATE_GOLDEN=1
// in the environment writes the pictures anew instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <textwin/attributes.h>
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

} // namespace

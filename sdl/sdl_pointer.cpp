/*
 * Draws one character cell as RGB pixels, for the pointer's look in the picture. pointer_pixels()
 * splits the cell into character and attribute, settles the two colours through colour(), then
 * walks the pixels row by row, taking each row's bits from glyph_line(). The display is read and
 * not changed.
 */
#include "sdl_pointer.h"

#include <algorithm>
#include <span>

namespace textwin::detail {

namespace {

constexpr int kMonochromeMode = 7;

// Scan line line of code's glyph in the display's font of char_height
// lines: the program's glyph where it loaded one, else the tallest of the
// tree's fonts that fits, top-aligned.
uint8_t glyph_line(const SimulatedDisplay &display, uint8_t code, int line) {
    const std::span<const uint8_t> own = display.user_glyph(0, code);
    if (!own.empty()) {
        return static_cast<size_t>(line) < own.size() ? own[static_cast<size_t>(line)] : 0;
    }
    const int height = display.char_height();
    const auto pick = [line](std::span<const uint8_t> font) -> uint8_t {
        return static_cast<size_t>(line) < font.size() ? font[static_cast<size_t>(line)] : 0;
    };
    if (height >= 16) {
        return pick(font_8x16(code));
    }
    if (height >= 14) {
        return pick(font_8x14(code));
    }
    return pick(font_8x8(code));
}

uint32_t colour(const SimulatedDisplay &display, int index) {
    if (display.mode() == kMonochromeMode) {
        return index == 0 ? 0x000000 : (index & 0x08) != 0 ? 0xFFFFFF : 0xAAAAAA;
    }
    return display.attribute_rgb(index);
}

} // namespace

std::vector<uint8_t> pointer_pixels(const SimulatedDisplay &display, Cell cell,
                                    const PixelOptions &options, int width, int height) {
    const auto code = static_cast<uint8_t>(cell & 0xFF);
    const auto attr = static_cast<uint8_t>(cell >> 8);
    const bool blinks = display.blink() && !options.bright_background;
    // With blinking on, bit 7 is no part of the background: attribute 0x9E has background 1 and
    // blinks. With it off, the background is 9.
    const int background_index = blinks ? (attr >> 4) & 0x07 : attr >> 4;
    const uint32_t background = colour(display, background_index);
    const bool hidden = blinks && (attr & 0x80) != 0 && !options.blink_visible;
    const uint32_t foreground = hidden ? background : colour(display, attr & 0x0F);
    const int lines = std::max(display.char_height(), 1);
    const int line_repeat = std::max(height / lines, 1);
    const int column_repeat = std::max(width / kCellPixelWidth, 1);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int y = 0; y < height; ++y) {
        const uint8_t bits = glyph_line(display, code, y / line_repeat);
        for (int x = 0; x < width; ++x) {
            const int column = x / column_repeat;
            // The ninth column repeats the eighth for the line-drawing codes.
            const bool on = column < 8 ? (bits & (0x80 >> column)) != 0
                                       : code >= 0xC0 && code <= 0xDF && (bits & 0x01) != 0;
            const uint32_t rgb = on ? foreground : background;
            const size_t at =
                (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
            pixels[at] = static_cast<uint8_t>(rgb >> 16);
            pixels[at + 1] = static_cast<uint8_t>(rgb >> 8);
            pixels[at + 2] = static_cast<uint8_t>(rgb);
        }
    }
    return pixels;
}

} // namespace textwin::detail

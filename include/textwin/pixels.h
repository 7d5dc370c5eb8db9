// The PC screen as pixels: a page of a SimulatedDisplay drawn as the VGA
// draws its text modes, into an RGB picture.
//
// Every cell is 9 x 16 pixels: the glyph's 8 columns from the font (code
// page 437 at 8 x 16, font_8x16()), and a ninth that is blank except for
// the codes 0xC0 to 0xDF, which repeat their eighth column there so that
// line drawing joins. A page of 80 columns is 720 x 400 pixels; the
// 40-column modes (0, 1, 4, 5) draw every pixel twice across, as the VGA
// does, and are 720 x 400 too. The colours are the VGA's default 16
// (vga_colour()). Mode 7 is drawn as the monochrome display shows its
// attributes: light grey or, with bit 3, white on black; 0x70 reversed,
// black on light grey; 0x00 and 0x08 nothing at all; a foreground of 1
// underlined on scan line 14. The graphics modes are drawn as their text
// cells, since the display keeps no pixels.
//
// Bit 7 of an attribute is blink: a still picture shows one phase of it
// (PixelOptions::blink_visible), in which blinking text shows or is drawn in
// its background colour. With PixelOptions::bright_background, bit 7 makes
// the background one of the 16 colours instead and nothing blinks.
#ifndef TEXTWIN_PIXELS_H
#define TEXTWIN_PIXELS_H

#include <cstdint>
#include <span>
#include <vector>

#include <textwin/simulated_display.h>

// The declarations below are the shared library's exports.
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

namespace textwin {

inline constexpr int kCellPixelWidth = 9;
inline constexpr int kCellPixelHeight = 16;

// A picture of width x height pixels, 3 bytes each (red, green, blue), the
// rows top to bottom without padding.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    // The pixel at (x, y), which must lie in the picture, as 0xRRGGBB.
    uint32_t pixel(int x, int y) const {
        const uint8_t *p =
            &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                    3];
        return static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
    }
    bool operator==(const RgbImage &) const = default;
};

// A rectangle of pixels; empty when width or height is 0.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// The colour (0-15, bits above 3 ignored) as the VGA's default palette shows
// it, 0xRRGGBB: 0 black 0x000000, 1 blue 0x0000AA, ..., 6 brown 0xAA5500,
// 7 light grey 0xAAAAAA, 8 dark grey 0x555555, ..., 15 white 0xFFFFFF.
uint32_t vga_colour(int colour);

// The glyph of a code: 16 scan lines top to bottom, bit 7 the leftmost
// pixel.
std::span<const uint8_t, 16> font_8x16(uint8_t code);

// The scan lines (0-15) of the 16-line cell that a cursor shape of start..end
// covers, as the VGA's video BIOS scales a shape meant for the 8-line cell
// of the colour modes or the 14-line cell of mode 7 (its cursor
// emulation): hidden when start is 0x20 or above or start lies below end
// (as the terminal front end hides it); a shape ending on line 3 or above
// kept as it is; a shape of at most three lines moved down to end on line 14
// (6..7 becomes 13..14, 11..12 too); a shape starting on line 2 or above
// drawn from start to line 15 (0..7 becomes 0..15); any other the lower
// half, 8..15.
struct CursorLines {
    bool shown = false;
    int first = 0;
    int last = 0;
    bool operator==(const CursorLines &) const = default;
};
CursorLines vga_cursor_lines(int start, int end);

struct PixelOptions {
    // The phase of blinking text: shown, or drawn in its background colour.
    bool blink_visible = true;
    // Bit 7 of an attribute as the high bit of the background colour
    // instead of blink.
    bool bright_background = false;
    // The phase of the cursor's blink: false draws no cursor.
    bool cursor_visible = true;
    bool operator==(const PixelOptions &) const = default;
};

// Draws a page into a picture it keeps, redrawing at each call only what
// changed since the last: the cells whose code or attribute differ from the
// ones it drew (it keeps its own copy of them, so the display's damage is
// left to the terminal front end), blinking cells when the blink phase
// changes, and the cells the cursor leaves and enters. The cursor is drawn
// on the shown page only, on its cell's scan lines (vga_cursor_lines) in the
// cell's foreground colour, across all nine columns; a cursor off the grid
// is not drawn. A new page, mode or grid size, or a change of
// bright_background, redraws everything.
class PixelRenderer {
  public:
    // Brings image() up to date with page (0 .. pages() - 1; another page is
    // drawn as blank cells) of display and returns the number of cells drawn.
    int render(const SimulatedDisplay &display, int page, const PixelOptions &options = {});
    const RgbImage &image() const { return image_; }
    // The pixels the last render() changed: the smallest rectangle around
    // the cells it drew.
    PixelRect changed() const { return changed_; }

  private:
    struct Geometry {
        int mode = -1;
        int page = -1;
        int columns = 0;
        int rows = 0;
        bool operator==(const Geometry &) const = default;
    };
    struct CursorPlace {
        CursorLines lines;
        int col = -1;
        int row = -1;
        bool operator==(const CursorPlace &) const = default;
    };

    void start(const Geometry &geometry);
    void draw(int col, int row, Cell cell, const CursorLines &cursor);

    Geometry geometry_;
    PixelOptions options_;
    bool monochrome_ = false;
    int scale_ = 1; // pixels across per font pixel: 2 in the 40-column modes
    CursorPlace cursor_;
    std::vector<Cell> drawn_; // the cells as last drawn, row by row
    RgbImage image_;
    PixelRect changed_;
};

// A picture of page drawn afresh.
RgbImage render_page(const SimulatedDisplay &display, int page, const PixelOptions &options = {});

} // namespace textwin

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#endif

// The PC screen as pixels: a page of a SimulatedDisplay drawn as the VGA
// draws its text modes, into an RGB picture.
//
// A cell is 9 pixels wide and as high as the display's font
// (SimulatedDisplay::char_height()): 16 after a mode set, 14 or 8 after a
// font service or a mode set on 350 or 200 scan lines. The glyph's 8
// columns come from the font the screen shows: a program's own glyphs
// where it loaded them into font block 0 (SimulatedDisplay::user_glyph),
// else the tree's code page 437 font of the cell's height (font_8x16(),
// font_8x14(), font_8x8(); a height without a font of its own takes the
// tallest that fits, top-aligned, and a height under 8 the top lines of
// the 8 x 8 glyphs). The ninth column is blank except for the codes 0xC0
// to 0xDF, which repeat their eighth column there so that line drawing
// joins. So 80 columns of 25 rows are 720 x 400 pixels, 28 rows of 14 lines
// 720 x 392, 43 rows of 8 lines 720 x 344 and 50 rows of 8 lines 720 x 400;
// the 200-line modes (8-line cells) draw every line twice, as the VGA's
// double scan does, and the 40-column modes (0, 1, 4, 5) every pixel twice
// across, so both are 720 x 400 too. The graphics modes are drawn as their
// text cells, 9 x 16, since the display keeps no pixels.
//
// The 16 attribute colours are the display's (SimulatedDisplay::
// attribute_rgb(): its palette and colour registers), which after a mode
// set are the VGA's default 16 (vga_colour()). Mode 7 is drawn as the
// monochrome display shows its attributes, in two greys of its own whatever
// the registers hold: light grey or, with bit 3, white on black; 0x70
// reversed, black on light grey; 0x00 and 0x08 nothing at all; a
// foreground of 1 underlined two lines above the cell's bottom (line 14 of
// 16).
//
// Bit 7 of an attribute is blink: a still picture shows one phase of it
// (PixelOptions::blink_visible), in which blinking text shows or is drawn in
// its background colour. With the display's blink switch off
// (SimulatedDisplay::blink() false, service 1003h) or
// PixelOptions::bright_background, bit 7 makes the background one of the
// 16 colours instead and nothing blinks.
#ifndef TEXTWIN_PIXELS_H
#define TEXTWIN_PIXELS_H

#include <array>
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
// The cell's height with the font of a mode set on 400 scan lines.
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

// The glyph of a code: 16, 14 or 8 scan lines top to bottom, bit 7 the
// leftmost pixel.
std::span<const uint8_t, 16> font_8x16(uint8_t code);
std::span<const uint8_t, 14> font_8x14(uint8_t code);
std::span<const uint8_t, 8> font_8x8(uint8_t code);

// The scan lines of a cell of cell_lines lines (last = cell_lines - 1) that
// a cursor shape of start..end covers, as the VGA's video BIOS scales a
// shape meant for the 8-line cell of the colour modes or the 14-line cell
// of mode 7 (its cursor emulation): hidden when start is 0x20 or above or
// start lies below end (as the terminal front end hides it). A cell of 8
// lines or fewer takes the shape as it is, cut at its last line (hidden when
// start lies below it). In a taller cell: a shape ending on line 3 or above
// kept as it is; a shape of at most three lines moved down to end on line
// last - 1 (6..7 becomes 13..14 in 16 lines, 11..12 in 14); a shape
// starting on line 2 or above drawn from start to the last line (0..7
// becomes 0..15); any other the lower half, cell_lines / 2 .. last.
struct CursorLines {
    bool shown = false;
    int first = 0;
    int last = 0;
    bool operator==(const CursorLines &) const = default;
};
CursorLines vga_cursor_lines(int start, int end, int cell_lines = kCellPixelHeight);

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
// left to the terminal front end), the cells whose attribute now looks
// otherwise (a colour or palette register changed one of its two colours,
// or the blink phase changed its blinking), the cells whose code's glyph
// changed (a program loaded glyphs), and the cells the cursor leaves and
// enters. The cursor is drawn on the shown page only, on its cell's scan
// lines (vga_cursor_lines) in the cell's foreground colour, across all nine
// columns; a cursor off the grid is not drawn. A new page, mode, grid size,
// cell height or double scan, or a change of bit 7's meaning (the blink
// switch or bright_background), redraws everything.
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
    static constexpr int kGlyphLines = 32; // the tallest cell the VGA has
    struct Geometry {
        int mode = -1;
        int page = -1;
        int columns = 0;
        int rows = 0;
        int cell_lines = kCellPixelHeight; // the font's scan lines
        int line_repeat = 1;               // 2 where the VGA scans each line twice
        bool operator==(const Geometry &) const = default;
    };
    struct CursorPlace {
        CursorLines lines;
        int col = -1;
        int row = -1;
        bool operator==(const CursorPlace &) const = default;
    };
    // The colours of an attribute as last drawn: 0xRRGGBB of its glyph, its
    // background and its cursor, and its underline.
    struct Look {
        uint32_t foreground = 0;
        uint32_t background = 0;
        uint32_t cursor = 0;
        bool underline = false;
        bool operator==(const Look &) const = default;
    };

    void start(const Geometry &geometry);
    // Brings looks_ and glyphs_ up to date; true for each attribute and code
    // whose picture changed. False where nothing did.
    bool update_looks(const SimulatedDisplay &display, const PixelOptions &options,
                      std::array<bool, 256> &changed);
    bool update_glyphs(const SimulatedDisplay &display, std::array<bool, 256> &changed);
    void draw(int col, int row, Cell cell, const CursorLines &cursor);

    Geometry geometry_;
    bool monochrome_ = false;
    int scale_ = 1; // pixels across per font pixel: 2 in the 40-column modes
    CursorPlace cursor_;
    std::vector<Cell> drawn_; // the cells as last drawn, row by row
    // What the looks were made of: the 16 colours, the blink phase and bit
    // 7's meaning; and the looks of the 256 attributes.
    std::array<uint32_t, 16> colours_{};
    bool blink_visible_ = true;
    bool bright_background_ = false;
    std::array<Look, 256> looks_{};
    bool looks_made_ = false;
    // The glyphs as last drawn, kGlyphLines bytes a code, and whether each
    // is the tree's own (for the cell height) rather than a program's.
    std::array<uint8_t, 256 * kGlyphLines> glyphs_{};
    std::array<bool, 256> own_glyphs_{};
    uint32_t font_changes_ = 0; // the display's font_changes() at the last render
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

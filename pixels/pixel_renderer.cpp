/*
 * Turns a page of a SimulatedDisplay into an RGB image, redrawing only cells that may look
 * different from last time. render() compares the geometry, then has update_looks and
 * update_glyphs refresh their tables and mark which attributes and codes changed. It then walks
 * the cells, and draw() paints each one that needs it from those tables. drawn_, cursor_ and the
 * tables describe what the image now shows, so they must change together with it.
 */
#include <textwin/pixels.h>

#include <algorithm>

#include "cell_look.h"
#include "font_8x14.h"
#include "font_8x16.h"
#include "font_8x8.h"
#include <textwin/video_modes.h>

namespace textwin {

namespace {

struct Rgb {
    uint8_t r, g, b;
};

// Splits 0xRRGGBB: 0xAA5500 becomes 0xAA, 0x55, 0x00.
Rgb rgb(uint32_t colour) {
    return {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
            static_cast<uint8_t>(colour)};
}

// Codes whose eighth column the VGA repeats in the ninth: the line drawing
// that reaches the right edge of its cell.
bool repeats_eighth_column(uint8_t code) {
    return code >= 0xC0 && code <= 0xDF;
}

} // namespace

// The span views the font table itself, which lives as long as the program.
std::span<const uint8_t, 16> font_8x16(uint8_t code) {
    return std::span<const uint8_t, 16>(detail::kFont8x16[code], 16);
}

std::span<const uint8_t, 14> font_8x14(uint8_t code) {
    return std::span<const uint8_t, 14>(detail::kFont8x14[code], 14);
}

std::span<const uint8_t, 8> font_8x8(uint8_t code) {
    return std::span<const uint8_t, 8>(detail::kFont8x8[code], 8);
}

namespace {

// The tree's glyph of code for a cell of cell_lines: the tallest font that
// fits, or the top lines of the 8 x 8 one.
std::span<const uint8_t> own_glyph(uint8_t code, int cell_lines) {
    if (cell_lines >= 16) {
        return font_8x16(code);
    }
    if (cell_lines >= 14) {
        return font_8x14(code);
    }
    // A 12-line cell gets 8 lines here, and update_glyphs blanks the other four; a 6-line cell
    // gets the top six.
    return font_8x8(code).first(static_cast<size_t>(std::min(cell_lines, 8)));
}

} // namespace

// Begins again for a new geometry. Everything remembered about the old image is dropped, as cell
// positions and sizes no longer match.
void PixelRenderer::start(const Geometry &geometry) {
    geometry_ = geometry;
    const VideoMode *mode = video_mode(video_mode_number(geometry.mode));
    monochrome_ = mode != nullptr && mode->monochrome;
    // 40-column modes draw each pixel twice across, so they come out as wide as 80 columns: 40 * 9
    // * 2 = 80 * 9 = 720.
    scale_ = mode != nullptr && mode->columns == 40 ? 2 : 1;
    image_.width = geometry.columns * kCellPixelWidth * scale_;
    image_.height = geometry.rows * geometry.cell_lines * geometry.line_repeat;
    image_.pixels.assign(static_cast<size_t>(image_.width) * static_cast<size_t>(image_.height) * 3,
                         0);
    // An empty drawn_ also tells render() that it has to size the array again.
    drawn_.clear();
    cursor_ = {};
    looks_made_ = false;
    // The built-in font depends on the cell height, so every code has to fetch its glyph again.
    own_glyphs_ = {};
}

// Recomputes the look of all 256 attributes and marks those that differ. A blink flip thus touches
// 0x87 but not 0x07, and only cells with marked attributes are redrawn.
bool PixelRenderer::update_looks(const SimulatedDisplay &display, const PixelOptions &options,
                                 std::array<bool, 256> &changed) {
    detail::LookState state;
    for (int colour = 0; colour < 16; colour++) {
        state.colours[static_cast<size_t>(colour)] = display.attribute_rgb(colour);
    }
    state.blink_visible = options.blink_visible;
    // With blinking off in the display, bit 7 selects a bright background even if the options do
    // not ask for it.
    state.bright_background = options.bright_background || !display.blink();
    // The looks follow from these three values alone, so equal values allow an early return.
    // changed is then left untouched and must come in all false.
    if (looks_made_ && state.colours == colours_ && state.blink_visible == blink_visible_ &&
        state.bright_background == bright_background_) {
        return false;
    }
    bool any = false;
    for (int attr = 0; attr < 256; attr++) {
        const detail::CellLook look =
            detail::cell_look(static_cast<uint8_t>(attr), monochrome_, state);
        const Look now{look.foreground, look.background, look.cursor, look.underline};
        Look &kept = looks_[static_cast<size_t>(attr)];
        // The first pass after start() marks everything, since the kept looks may belong to
        // another mode.
        changed[static_cast<size_t>(attr)] = !looks_made_ || now != kept;
        any = any || changed[static_cast<size_t>(attr)];
        kept = now;
    }
    colours_ = state.colours;
    blink_visible_ = state.blink_visible;
    bright_background_ = state.bright_background;
    looks_made_ = true;
    return any;
}

// The screen shows font block 0: a program's glyph where it loaded one.
// The tree's own glyphs do not change under a cell height, so a code that
// showed one and shows it still costs one look at the display.
bool PixelRenderer::update_glyphs(const SimulatedDisplay &display, std::array<bool, 256> &changed) {
    const bool text = video_mode_is_text(geometry_.mode);
    const size_t lines = static_cast<size_t>(geometry_.cell_lines);
    bool any = false;
    for (int code = 0; code < 256; code++) {
        // Outside text modes no program glyph is asked for, and the built-in fonts serve.
        std::span<const uint8_t> glyph =
            text ? display.user_glyph(0, code) : std::span<const uint8_t>{};
        const bool own = glyph.empty();
        if (own) {
            // This code had a built-in glyph before and has one now, so its kept lines still hold.
            if (own_glyphs_[static_cast<size_t>(code)]) {
                changed[static_cast<size_t>(code)] = false;
                continue;
            }
            glyph = own_glyph(static_cast<uint8_t>(code), geometry_.cell_lines);
        }
        own_glyphs_[static_cast<size_t>(code)] = own;
        // Lines of a program's glyph below the cell's bottom are cut off.
        glyph = glyph.first(std::min(glyph.size(), lines));
        uint8_t *kept = &glyphs_[static_cast<size_t>(code) * kGlyphLines];
        const bool same =
            std::equal(glyph.begin(), glyph.end(), kept) &&
            std::all_of(kept + glyph.size(), kept + lines, [](uint8_t line) { return line == 0; });
        changed[static_cast<size_t>(code)] = !same;
        if (!same) {
            // Blanks the rest of the slot, so no line of a taller, earlier glyph shows under a
            // shorter one.
            std::fill(std::copy(glyph.begin(), glyph.end(), kept), kept + kGlyphLines, uint8_t{0});
            any = true;
        }
    }
    return any;
}

// Paints one cell into the image from looks_ and glyphs_, which must be up to date. The cell's
// high byte is the attribute and its low byte the code. geometry_.cell_lines may not exceed
// kGlyphLines, as every cell line indexes the glyph.
void PixelRenderer::draw(int col, int row, Cell cell, const CursorLines &cursor) {
    const uint8_t code = static_cast<uint8_t>(cell & 0xFF);
    // Locals throughout: the pixel stores could alias any member.
    const Look look = looks_[cell >> 8];
    const Rgb background = rgb(look.background);
    const Rgb foreground = rgb(look.foreground);
    const Rgb cursor_colour = rgb(look.cursor);
    const bool ninth = repeats_eighth_column(code);
    // With equal colours the glyph cannot be seen, so its bits stay 0 and the copy is saved.
    const bool glyph_shows = look.foreground != look.background;
    const int cell_lines = geometry_.cell_lines;
    const int line_repeat = geometry_.line_repeat;
    const int underline_line = look.underline ? cell_lines - 2 : -1;
    const bool wide = scale_ != 1;
    const size_t stride = static_cast<size_t>(image_.width) * 3;
    const size_t cell_bytes = static_cast<size_t>(kCellPixelWidth * scale_) * 3;
    std::array<uint8_t, kGlyphLines> glyph{};
    if (glyph_shows) {
        std::copy_n(&glyphs_[static_cast<size_t>(code) * kGlyphLines], kGlyphLines, glyph.begin());
    }
    // First byte of the cell's top scan line: whole rows of cells above it, then the cells to its
    // left.
    uint8_t *line_start =
        image_.pixels.data() +
        static_cast<size_t>(row) * static_cast<size_t>(cell_lines * line_repeat) * stride +
        static_cast<size_t>(col) * cell_bytes;

    for (int line = 0; line < cell_lines; line++) {
        unsigned bits = glyph[static_cast<size_t>(line)];
        // 0xFF becomes 0x1FF for code 0xC4, so horizontal lines join across cells, but 0x1FE for a
        // letter, which leaves a gap.
        bits = bits << 1 | (ninth ? bits & 1u : 0u); // bit 8 the leftmost of nine
        Rgb on = foreground;
        if (line == underline_line) {
            bits = 0x1FF;
        }
        // Tested after the underline so that the cursor's colour wins. That colour ignores the
        // blink phase, so the cursor shows over a hidden character.
        if (cursor.shown && line >= cursor.first && line <= cursor.last) {
            bits = 0x1FF;
            on = cursor_colour;
        }
        const Rgb colours[2] = {background, on};
        uint8_t *p = line_start;
        if (!wide) {
            for (int x = 8; x >= 0; x--, p += 3) {
                // Bit 0 picks the background and bit 1 the colour of this line.
                const Rgb &colour = colours[bits >> x & 1u];
                p[0] = colour.r;
                p[1] = colour.g;
                p[2] = colour.b;
            }
        } else {
            // The same nine pixels, each stored twice, six bytes at a time.
            for (int x = 8; x >= 0; x--, p += 6) {
                const Rgb &colour = colours[bits >> x & 1u];
                p[0] = p[3] = colour.r;
                p[1] = p[4] = colour.g;
                p[2] = p[5] = colour.b;
            }
        }
        line_start += stride;
        // line_start is already one scan line further, so each repeat copies the line just above
        // it.
        for (int again = 1; again < line_repeat; again++, line_start += stride) {
            std::copy_n(line_start - stride, cell_bytes, line_start);
        }
    }
}

// Brings the image up to date and returns the number of cells drawn, 0 if nothing changed. The
// steps depend on order: the comparisons with the last call come before start() and update_looks,
// which overwrite the values compared.
int PixelRenderer::render(const SimulatedDisplay &display, int page, const PixelOptions &options) {
    // The page is part of the geometry, so showing another page redraws everything.
    Geometry geometry{display.mode(), page, display.columns(), display.rows()};
    if (video_mode_is_text(display.mode())) {
        // The VGA scans each line of a 200-line mode twice.
        geometry.cell_lines = display.char_height();
        geometry.line_repeat = display.scan_lines() <= 200 ? 2 : 1;
    }
    // Bit 7's meaning changes the look of half the attributes: everything.
    const bool bright_background = options.bright_background || !display.blink();
    const bool everything =
        geometry != geometry_ || drawn_.empty() || bright_background != bright_background_;
    // The glyphs are asked for again only where the font may have changed.
    const bool same_font = !everything && display.font_changes() == font_changes_;
    if (geometry != geometry_) {
        start(geometry);
    }
    std::array<bool, 256> attr_changed{};
    std::array<bool, 256> glyph_changed{};
    const bool looks_changed = update_looks(display, options, attr_changed);
    // When the font is unchanged update_glyphs is skipped, and glyph_changed stays all false.
    const bool glyphs_changed = !same_font && update_glyphs(display, glyph_changed);
    font_changes_ = display.font_changes();

    CursorPlace cursor;
    if (page == display.active_page() && options.cursor_visible) {
        cursor.lines =
            vga_cursor_lines(display.cursor_start(), display.cursor_end(), geometry.cell_lines);
        cursor.col = display.cursor_col(page);
        cursor.row = display.cursor_row(page);
        // A hidden or off-screen cursor becomes the default value, so moving one while it is
        // hidden compares equal and redraws nothing.
        if (!cursor.lines.shown || cursor.col >= geometry.columns || cursor.row >= geometry.rows) {
            cursor = {};
        }
    }
    const bool cursor_changed = cursor != cursor_;
    // The old place is kept because the cell there must be redrawn without its cursor.
    const CursorPlace old_cursor = cursor_;
    cursor_ = cursor;

    const size_t cells = static_cast<size_t>(geometry.columns) * static_cast<size_t>(geometry.rows);
    if (drawn_.size() != cells) {
        // The zeros are not taken for drawn cells: the array is resized only when everything is
        // redrawn anyway.
        drawn_.assign(cells, 0);
    }
    int drawn_count = 0;
    // Starts inside out, so the first cell drawn sets all four edges.
    int left = geometry.columns, top = geometry.rows, right = -1, bottom = -1;
    for (int row = 0; row < geometry.rows; row++) {
        const std::span<const Cell> cells_of_row = display.row_cells(page, row);
        Cell *kept = &drawn_[static_cast<size_t>(row) * static_cast<size_t>(geometry.columns)];
        // Most rows are as drawn: one comparison of the whole row passes them.
        const bool cursor_row = cursor_changed && (row == cursor.row || row == old_cursor.row);
        // A row without cells skips this test and is handled below, where each of its cells counts
        // as kBlank.
        if (!everything && !looks_changed && !glyphs_changed && !cursor_row &&
            !cells_of_row.empty() && std::equal(cells_of_row.begin(), cells_of_row.end(), kept)) {
            continue;
        }
        for (int col = 0; col < geometry.columns; col++) {
            const Cell cell = cells_of_row.empty() ? SimulatedDisplay::kBlank
                                                   : cells_of_row[static_cast<size_t>(col)];
            const bool is_cursor = col == cursor.col && row == cursor.row;
            const bool was_cursor = col == old_cursor.col && row == old_cursor.row;
            // A cell stays as it is only if its word, the look of its attribute, the glyph of its
            // code and its part in a cursor change are all as before.
            if (!everything && cell == kept[col] && !attr_changed[cell >> 8] &&
                !glyph_changed[cell & 0xFF] && !(cursor_changed && (is_cursor || was_cursor))) {
                continue;
            }
            // Recorded together with the drawing, so kept matches the image at the next call.
            kept[col] = cell;
            draw(col, row, cell, is_cursor ? cursor.lines : CursorLines{});
            drawn_count++;
            left = std::min(left, col);
            right = std::max(right, col);
            top = std::min(top, row);
            bottom = std::max(bottom, row);
        }
    }
    changed_ = {};
    if (drawn_count > 0) {
        const int cell_width = kCellPixelWidth * scale_;
        const int cell_height = geometry.cell_lines * geometry.line_repeat;
        // One pixel rectangle around all drawn cells, unchanged ones between them included.
        // Columns 3 to 5 of row 2 with 9 x 16 cells give x 27, y 32, width 27, height 16.
        changed_ = {left * cell_width, top * cell_height, (right - left + 1) * cell_width,
                    (bottom - top + 1) * cell_height};
    }
    return drawn_count;
}

RgbImage render_page(const SimulatedDisplay &display, int page, const PixelOptions &options) {
    // A new renderer remembers nothing, so each call draws the whole page; keeping a PixelRenderer
    // saves that work for repeated frames.
    PixelRenderer renderer;
    renderer.render(display, page, options);
    return renderer.image();
}

} // namespace textwin

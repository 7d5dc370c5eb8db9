#include <textwin/pixels.h>

#include <algorithm>

#include "cell_look.h"
#include "font_8x16.h"
#include <textwin/video_modes.h>

namespace textwin {

namespace {

struct Rgb {
    uint8_t r, g, b;
};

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

std::span<const uint8_t, 16> font_8x16(uint8_t code) {
    return std::span<const uint8_t, 16>(detail::kFont8x16[code], 16);
}

void PixelRenderer::start(const Geometry &geometry) {
    geometry_ = geometry;
    const VideoMode *mode = video_mode(video_mode_number(geometry.mode));
    monochrome_ = mode != nullptr && mode->monochrome;
    scale_ = mode != nullptr && mode->columns == 40 ? 2 : 1;
    image_.width = geometry.columns * kCellPixelWidth * scale_;
    image_.height = geometry.rows * kCellPixelHeight;
    image_.pixels.assign(static_cast<size_t>(image_.width) * static_cast<size_t>(image_.height) * 3,
                         0);
    drawn_.clear();
    cursor_ = {};
}

void PixelRenderer::draw(int col, int row, Cell cell, const CursorLines &cursor) {
    const uint8_t code = static_cast<uint8_t>(cell & 0xFF);
    const detail::CellLook look =
        detail::cell_look(static_cast<uint8_t>(cell >> 8), monochrome_, options_);
    const Rgb background = rgb(look.background);
    const Rgb foreground = rgb(look.foreground);
    const Rgb cursor_colour = rgb(look.cursor);
    const bool ninth = repeats_eighth_column(code);
    const bool glyph_shows = look.foreground != look.background;
    const size_t stride = static_cast<size_t>(image_.width) * 3;
    uint8_t *line_start =
        image_.pixels.data() + static_cast<size_t>(row) * kCellPixelHeight * stride +
        static_cast<size_t>(col) * kCellPixelWidth * static_cast<size_t>(scale_) * 3;

    for (int line = 0; line < kCellPixelHeight; line++, line_start += stride) {
        unsigned bits = glyph_shows ? detail::kFont8x16[code][line] : 0u;
        bits = bits << 1 | (ninth ? bits & 1u : 0u); // bit 8 the leftmost of nine
        Rgb on = foreground;
        if (look.underline && line == detail::kUnderlineLine) {
            bits = 0x1FF;
        }
        if (cursor.shown && line >= cursor.first && line <= cursor.last) {
            bits = 0x1FF;
            on = cursor_colour;
        }
        const Rgb colours[2] = {background, on};
        uint8_t *p = line_start;
        if (scale_ == 1) {
            for (int x = 8; x >= 0; x--, p += 3) {
                const Rgb &colour = colours[bits >> x & 1u];
                p[0] = colour.r;
                p[1] = colour.g;
                p[2] = colour.b;
            }
            continue;
        }
        for (int x = 8; x >= 0; x--, p += 6) {
            const Rgb &colour = colours[bits >> x & 1u];
            p[0] = p[3] = colour.r;
            p[1] = p[4] = colour.g;
            p[2] = p[5] = colour.b;
        }
    }
}

int PixelRenderer::render(const SimulatedDisplay &display, int page, const PixelOptions &options) {
    const Geometry geometry{display.mode(), page, display.columns(), display.rows()};
    const bool everything = geometry != geometry_ || drawn_.empty() ||
                            options.bright_background != options_.bright_background;
    if (geometry != geometry_) {
        start(geometry);
    }
    const bool blink_changed = options.blink_visible != options_.blink_visible;
    options_ = options;

    CursorPlace cursor;
    if (page == display.active_page() && options.cursor_visible) {
        cursor.lines = vga_cursor_lines(display.cursor_start(), display.cursor_end());
        cursor.col = display.cursor_col(page);
        cursor.row = display.cursor_row(page);
        if (!cursor.lines.shown || cursor.col >= geometry.columns || cursor.row >= geometry.rows) {
            cursor = {};
        }
    }
    const bool cursor_changed = cursor != cursor_;
    const CursorPlace old_cursor = cursor_;
    cursor_ = cursor;

    const size_t cells = static_cast<size_t>(geometry.columns) * static_cast<size_t>(geometry.rows);
    if (drawn_.size() != cells) {
        drawn_.assign(cells, 0);
    }
    int drawn_count = 0;
    int left = geometry.columns, top = geometry.rows, right = -1, bottom = -1;
    for (int row = 0; row < geometry.rows; row++) {
        const std::span<const Cell> cells_of_row = display.row_cells(page, row);
        Cell *kept = &drawn_[static_cast<size_t>(row) * static_cast<size_t>(geometry.columns)];
        // Most rows are as drawn: one comparison of the whole row passes them.
        const bool cursor_row = cursor_changed && (row == cursor.row || row == old_cursor.row);
        if (!everything && !blink_changed && !cursor_row && !cells_of_row.empty() &&
            std::equal(cells_of_row.begin(), cells_of_row.end(), kept)) {
            continue;
        }
        for (int col = 0; col < geometry.columns; col++) {
            const Cell cell = cells_of_row.empty() ? SimulatedDisplay::kBlank
                                                   : cells_of_row[static_cast<size_t>(col)];
            const bool is_cursor = col == cursor.col && row == cursor.row;
            const bool was_cursor = col == old_cursor.col && row == old_cursor.row;
            const bool blinks = !options.bright_background && (cell & 0x8000) != 0;
            if (!everything && cell == kept[col] && !(blink_changed && blinks) &&
                !(cursor_changed && (is_cursor || was_cursor))) {
                continue;
            }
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
        changed_ = {left * cell_width, top * kCellPixelHeight, (right - left + 1) * cell_width,
                    (bottom - top + 1) * kCellPixelHeight};
    }
    return drawn_count;
}

RgbImage render_page(const SimulatedDisplay &display, int page, const PixelOptions &options) {
    PixelRenderer renderer;
    renderer.render(display, page, options);
    return renderer.image();
}

} // namespace textwin

// An in-memory PC character display that performs the video services the
// way a PC's video BIOS does: a mode, pages of cells with a cursor each, a
// shown page and a cursor shape. The reference (docs/reference.md, "What
// the simulated display does where the PC leaves it to the BIOS") is the
// authority on this behaviour; the modes' facts are the table of
// <textwin/video_modes.h>.
//
// In short: video memory is one linear store of 32 KB, each page its grid
// rounded up to 256 bytes (8 pages at 25 rows, fewer at 43 or 50: pages());
// a position off the grid, or a count past the row end, reaches the next
// cells of that store and stops at its end; a page past the last is no
// page. Teletype output writes at the shown page's cursor, wraps only from
// exactly the last column and scrolls only on a line feed on exactly the
// last row; set mode takes modes 0 to 7, bit 7 keeping memory. The EGA and
// VGA services write strings, keep the palette and colour registers and the
// blink switch (attribute_rgb() resolves a colour through them), and load
// the fonts that give 28, 43 or 50 rows. Pixels and the bell do nothing.
#ifndef TEXTWIN_SIMULATED_DISPLAY_H
#define TEXTWIN_SIMULATED_DISPLAY_H

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <textwin/int10.h>

// The declarations below are the shared library's exports.
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

namespace textwin {

class SimulatedDisplay {
  public:
    static constexpr int kPages = 8;
    static constexpr Cell kBlank = 0x0720;
    // Video memory unless 8 pages of the grid need more.
    static constexpr int kMemoryCells = 16384;

    // The columns changed on one row since the damage was last cleared;
    // empty when first > last.
    struct DirtySpan {
        int first = 1 << 30;
        int last = -1;
        bool empty() const { return first > last; }
    };

    // Mode 3, 80 x 25, 8 pages of 0x0720, cursors at (0, 0), page 0 shown,
    // cursor shape 6..7.
    SimulatedDisplay();
    // A display that reports mode (any number, not tested) with a grid of
    // columns x rows, each clamped to 1 .. 256, every cell 0x0720, for
    // programs that decide by the mode the display reports. Pages and
    // memory are laid out as above; cursor shape 6..7.
    SimulatedDisplay(int mode, int columns, int rows);
    ~SimulatedDisplay();
    SimulatedDisplay(const SimulatedDisplay &) = delete;
    SimulatedDisplay &operator=(const SimulatedDisplay &) = delete;

    // Gives the display a text grid of columns x rows, each clamped to
    // 1 .. 256, as a mode set would: video memory cleared to 0x0720 and laid
    // out for the new grid, every cursor at (0, 0), page 0 shown; the mode
    // number (without bit 7) and the cursor shape stay. For a display that
    // follows its terminal's size. Windows open on it keep their places and
    // their save-unders, which hold cells of the old grid: close them first
    // and open them again on the new grid.
    void set_text_size(int columns, int rows);

    // Makes this display the provider of the video services. A display that
    // is destroyed while installed gives the default provider back.
    void install();
    // The provider install() installs: the service on the display context
    // points to. The video services call a display behind it directly.
    static void provide(VideoRegisters *regs, void *context);
    // Performs one service on regs, AH the service number.
    void service(VideoRegisters &regs);
    // As count pairs of services on page, for i from 0: the cursor placed on
    // (col + i, row) (02h), then the cell there read into cells[i] (08h) or
    // cells[i] written (09h, a count of 1). The page, column and row are
    // taken as the services take them, a byte each, so the columns wrap past
    // 255; the cells, the damage and the cursor of page end as those calls
    // leave them. The screen layer's rows take this path to a display it
    // reaches inline, a run of memory at a time.
    void read_cells(int page, int col, int row, Cell *cells, size_t count);
    void write_cells(int page, int col, int row, const Cell *cells, size_t count);

    // The mode as get mode reports it (bit 7 kept from a no-clear set).
    int mode() const { return mode_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // The pages that fit whole in video memory: 8, fewer with more rows.
    int pages() const { return pages_; }
    int active_page() const { return active_page_; }
    // Cells of one page in video memory: its grid and its tail.
    int page_cells() const { return page_cells_; }
    // The whole video memory, page 0 first.
    std::span<const Cell> memory() const { return memory_; }

    // A cell of a page's grid. Off the grid (any column, row or page outside
    // it, a page from pages() on) cell gives 0x0720 and set_cell does nothing: the tails and the
    // memory behind the pages are read through memory().
    Cell cell(int page, int col, int row) const;
    void set_cell(int page, int col, int row, Cell c);
    // The cells of one row of page's grid, left to right; empty off the
    // grid.
    std::span<const Cell> row_cells(int page, int row) const;

    // The cursor of page; (0, 0) for a page outside 0 .. 7.
    int cursor_col(int page) const;
    int cursor_row(int page) const;
    int cursor_start() const { return cursor_start_; }
    int cursor_end() const { return cursor_end_; }

    // The BEL characters teletype output and write string have met since
    // the display was made.
    long bells() const { return bells_; }

    // The palette registers 0 .. 15 (6 bits each) and the border (16).
    static constexpr int kBorder = 16;
    int palette_register(int index) const {
        return index >= 0 && index <= kBorder ? palette_[static_cast<size_t>(index)] : 0;
    }
    // Attribute bit 7 blinks (true, after a mode set) or selects a bright
    // background (false).
    bool blink() const { return blink_; }
    // One colour register: red, green and blue, 6 bits each.
    using Rgb6 = std::array<uint8_t, 3>;
    Rgb6 colour_register(int index) const {
        return index >= 0 && index < 256 ? dac_[static_cast<size_t>(index)] : Rgb6{};
    }
    // Attribute colour 0 .. 15 as the display shows it, 0xRRGGBB with 8 bits
    // each: through its palette register, the colour paging and the colour
    // register. Any other colour is the border's.
    uint32_t attribute_rgb(int colour) const;
    // A count that moves on whenever the colours may have changed (any
    // palette service, a mode set), so that a renderer reads them again
    // only then.
    uint32_t colour_changes() const { return colour_changes_; }

    // The height of the character cells in scan lines, and the scan lines
    // of the display; the rows are the one over the other.
    int char_height() const { return char_height_; }
    int scan_lines() const { return scan_lines_; }
    // The glyph a program loaded for code in font block 0 .. 7 (service
    // 1100h or 1110h): 32 bytes, one per scan line from the top, a bit per
    // pixel, bit 7 leftmost; empty where the block holds the font of the
    // ROM for that code (none here: the pixel renderer draws its own).
    std::span<const uint8_t> user_glyph(int block, int code) const;
    // A count that moves on whenever a font block's glyphs may have changed
    // (a program's glyphs loaded, the ROM font loaded, a mode set), so that
    // a renderer asks for the glyphs again only then.
    uint32_t font_changes() const { return font_changes_; }

    // The next light-pen read reports these values once.
    void trigger_light_pen(uint16_t pixel_col, uint8_t raster_line, uint8_t char_col,
                           uint8_t char_row);

    // One span per row of page's grid: the cells changed since
    // clear_damage(page), whether by a cell on the grid, a long count or an
    // off-grid position that reached them. Empty for a page outside 0 .. 7;
    // the tails and the memory behind the pages keep no damage.
    std::span<const DirtySpan> damage(int page) const;
    void clear_damage(int page);

  private:
    // A cursor as the service takes it in DX: row high, column low.
    using CursorWord = uint16_t;
    struct LightPen {
        bool triggered = false;
        uint16_t pixel_col = 0;
        uint8_t raster_line = 0, char_col = 0, char_row = 0;
    };

    bool on_grid(int page, int col, int row) const;
    // Where (col, row) of page lies in video memory, on the grid or not.
    // For a page below 8 and a column and row up to 255 it never overflows,
    // but it may lie past the end of memory.
    size_t address(unsigned page, unsigned col, unsigned row) const {
        return page * static_cast<size_t>(page_cells_) + row * static_cast<size_t>(columns_) + col;
    }
    size_t cursor_address(unsigned page) const {
        return address(page, cursors_[page] & 0xFFu, cursors_[page] >> 8);
    }
    void mark(int page, int col, int row, int count) {
        DirtySpan &span = damage_[static_cast<size_t>(page * rows_ + row)];
        span.first = std::min(span.first, col);
        span.last = std::max(span.last, col + count - 1);
    }
    void mark_memory(size_t start, size_t count);
    void reset(int mode, int columns, int rows, bool clear);
    void set_mode(uint8_t al);
    void write(int page, Cell cell, unsigned count, bool keep_attributes);
    // The cell at the cursor of page (below 8).
    Cell read(unsigned page) const {
        const size_t at = cursor_address(page);
        return at < memory_cells_ ? memory_[at] : kBlank;
    }
    // One cell at the cursor of page (below 8), the most frequent write.
    void write_one(unsigned page, Cell cell) {
        const unsigned col = cursors_[page] & 0xFFu;
        const unsigned row = cursors_[page] >> 8;
        if (col >= static_cast<unsigned>(columns_) || row >= static_cast<unsigned>(rows_) ||
            page >= static_cast<unsigned>(pages_)) {
            write(static_cast<int>(page), cell, 1, false);
            return;
        }
        memory_[address(page, col, row)] = cell; // on a whole page's grid: inside memory
        mark(static_cast<int>(page), static_cast<int>(col), static_cast<int>(row), 1);
    }
    void scroll_grid(int page, int left, int top, int right, int bottom, int lines, Cell blank,
                     bool up);
    void scroll(const VideoRegisters &regs, bool up);
    // Teletype output on page (below pages()): ch in the attribute attr, or
    // with the attribute already in its cell for attr < 0.
    void put_char(int page, uint8_t ch, int attr);
    void teletype(uint8_t ch) { put_char(active_page_, ch, -1); }
    void write_string(VideoRegisters &regs);
    void other_service(VideoRegisters &regs);
    // The palette and colour registers (service 0x10, video/palette_services.cpp).
    void palette_service(VideoRegisters &regs);
    void load_default_colours();
    // The fonts, the scan lines and what the display is (services 0x11,
    // 0x12, 0x1A, video/font_services.cpp).
    void font_service(VideoRegisters &regs);
    void alternate_select(VideoRegisters &regs);
    void display_combination(VideoRegisters &regs);
    void load_default_font();
    // Lays the pages out anew for rows of the present columns; memory,
    // cursors and the cursor shape stay.
    void set_rows(int rows);

    int mode_ = 3;
    int columns_ = 80;
    int rows_ = 25;
    int page_cells_ = 2048;
    int pages_ = kPages;      // pages that fit whole in memory
    size_t memory_cells_ = 0; // memory_.size(), kept at hand for every access
    int active_page_ = 0;
    uint8_t cursor_start_ = 6;
    uint8_t cursor_end_ = 7;
    CursorWord cursors_[kPages] = {};
    LightPen pen_;
    long bells_ = 0;
    std::vector<Cell> memory_;      // video memory, kPages x page_cells_ or more
    std::vector<DirtySpan> damage_; // kPages x rows
    // Palette registers 0 .. 15 and the border; colour registers.
    std::array<uint8_t, 17> palette_{};
    std::array<Rgb6, 256> dac_{};
    bool blink_ = true;
    bool colour_pages_of_16_ = false; // colour paging: 16 pages of 16, else 4 of 64
    uint8_t colour_select_ = 0;       // the colour page, as the VGA keeps it
    // The font and the scan lines.
    static constexpr int kFontBlocks = 8;
    static constexpr int kGlyphBytes = 32;
    int char_height_ = 16;
    int scan_lines_ = 400;
    int next_scan_lines_ = 400;     // for the next mode set
    std::vector<uint8_t> glyphs_;   // kFontBlocks x 256 x kGlyphBytes
    std::vector<bool> user_glyphs_; // kFontBlocks x 256: loaded by a program
    uint32_t font_changes_ = 0;
    uint32_t colour_changes_ = 0;
};

// Every cell a window reads or writes costs a cursor placement and a read or
// a write: those three are here, always inlined, so that each video service
// operation, which knows its service number, keeps only its own case. The
// rest is other_service.
[[gnu::always_inline]] inline void SimulatedDisplay::service(VideoRegisters &regs) {
    const unsigned page = regs.bx >> 8;
    switch (regs.ax >> 8) {
    case INT10_SET_CURSOR_POS:
        if (page < kPages) {
            cursors_[page] = regs.dx;
        }
        return;
    case INT10_READ_CELL:
        regs.ax = page < kPages ? read(page) : kBlank;
        return;
    case INT10_WRITE_CELL:
        if (regs.cx == 1 && page < kPages) {
            write_one(page, static_cast<Cell>((regs.bx & 0xFFu) << 8 | (regs.ax & 0xFFu)));
            return;
        }
        break;
    default:
        break;
    }
    other_service(regs);
}

// The display the video services act on until a provider is installed and
// after int10_set_provider(NULL, NULL): mode 3 as SimulatedDisplay() makes
// it, at the first service or call of this function.
SimulatedDisplay &default_simulated_display();

} // namespace textwin

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#endif

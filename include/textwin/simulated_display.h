// An in-memory PC character display that performs the video services the
// way a PC's video BIOS does: a mode, pages of cells with a cursor each, a
// shown page and a cursor shape. The reference (docs/reference.md, "What
// the simulated display does where the PC leaves it to the BIOS") is the
// authority on this behaviour and the account below agrees with it; the
// modes' facts are the table of <textwin/video_modes.h>.
//
// Video memory. The pages are one linear store of cells, as on a PC: cell
// (col, row) of page p lies at p * page_cells() + row * columns() + col. A
// page is its grid rounded up to a whole 256 bytes (128 cells), which makes
// the PC's 4096-byte pages of the 80-column modes (2000 cells on the grid
// and a tail of 48 that no page shows) and 2048-byte pages of the
// 40-column modes (1000 and 24). The store holds 32 KB (16,384 cells), the
// text window of a VGA: in the 80-column modes exactly the 8 pages, in the
// 40-column modes the 8 pages and 16 KB behind them that no page shows. A
// display made with a grid whose 8 pages need more holds just the 8 pages.
//
// What the services do with any register values:
// - A position is the cursor of a page, any byte values (0 to 255). Off the
//   grid it addresses the same linear memory (column 85 of row 0 in an
//   80-column mode is column 5 of row 1; row 25 of page 0 is the tail and
//   then page 1). A read past the end of memory gives 0x0720 and a write
//   there is dropped.
// - Write cell / write character (0x09, 0x0A) with a count CX (0 to 65535)
//   go on past the row end into the next rows, the page's tail and the next
//   pages, and stop at the end of memory. A count of 0 writes nothing. No
//   code is a control: every character is stored as it is.
// - Scroll up / down (0x06, 0x07) act on the shown page's grid: the
//   rectangle is clipped to the grid, an inverted one does nothing, and 0
//   lines or more lines than the rectangle has blank it.
// - Teletype (0x0E) writes at the cursor of the shown page, whatever page BH
//   names: CR (0x0D) goes to column 0, LF (0x0A) one row down, BS (0x08)
//   one column left but not past column 0, BEL (0x07) only counts a bell
//   (bells()); every other code is stored in the attribute already in its
//   cell, and the cursor moves one column on. As on a PC, only a cursor on
//   exactly the last column wraps, to column 0 of the next row, and only a
//   line feed on exactly the last row scrolls the page up by one line: the
//   new bottom row blanks in the attribute of the cell the cursor then
//   stands on (its column of the last row), and the cursor stays on the
//   last row. An off-grid cursor is written through the linear memory like
//   any other write and moves on off the grid: column 85 of an 80-column
//   mode goes to 86, a line feed on row 30 to row 31, and a column or row
//   of 255 to 0, since both are bytes.
// - Set mode (0x00) takes modes 0 to 7 in AL: 40 columns in 0, 1, 4, 5 and
//   80 in the rest, 25 rows. It clears video memory to 0x0720 unless AL bit
//   7 is set (0x83: mode 3 without the clear); either way every cursor goes
//   to (0, 0), page 0 is shown and the cursor shape becomes the mode's
//   (6..7, in mode 7 11..12). Every other mode number changes nothing. Get
//   mode (0x0F) reports the mode in AL, bit 7 as the last mode set gave it,
//   the columns in AH and the shown page in BH.
// - Pages are 0 to 7. A higher page, in AL of select page (0x05) or in BH
//   of the others, is no page: a write to it is dropped, a read gives
//   0x0720, its cursor reads as (0, 0), and it is never shown. With more
//   rows fewer pages fit whole in memory (pages()): select page takes only
//   those, and a page past them keeps its cursor, through which the
//   services reach what memory is there; cell() and row_cells() give only
//   the whole pages.
//
// Where this display still differs from a PC's video BIOS:
// - There is always room for 8 pages, as on a VGA, in every mode; a CGA has
//   4 pages in the 80-column modes and an MDA one.
// - Memory stops at its end: a PC addresses what lies beyond (ROM, or the
//   start of the segment again past 64 KB), and a page number above 7
//   reaches memory and BIOS data beyond the pages.
// - The graphics modes 4 to 6 keep pages of text cells like the text modes
//   of their width, with 8 pages, and clear to 0x0720; a PC draws text in
//   them as pixels on one page, in the colour BL gives. Pixels are not kept:
//   a pixel write does nothing and every pixel reads as colour 0.
// - BEL makes no sound, the CGA palette service (0x0B) does nothing, and
//   the light pen reports only what trigger_light_pen() gives it.
//
// The EGA and VGA services (docs/vga.md has each in full):
// - Write string (0x13), AL 0 to 3, writes on page BH from DH, DL as
//   teletype output does (CR, LF, BS, BEL, wrap and scroll of that page),
//   each character in BL or in the attribute that follows it; AL bit 0
//   leaves the cursor after the string, else where it was.
// - Palette and colour registers (0x10): the 16 palette registers and the
//   border, the blink switch, 256 colour registers of 6-bit red, green and
//   blue, the colour paging; a mode set loads the VGA's defaults.
//   attribute_rgb() resolves an attribute colour through all of them.
// - Fonts (0x11, text part) and the scan lines (0x12, BL 30h): the rows are
//   the scan lines over the font's height (400 lines: 25, 28 or 50 rows; 350
//   lines: 25 or 43), each page then takes its grid rounded up to 256 bytes
//   and the 32 KB of memory hold fewer pages (pages()). Cursors, memory and
//   the cursor shape stay, as the BIOS leaves them. A program's own glyphs
//   are kept for the pixel renderer (user_glyph()).
// - What the display is (0x12 BL 10h, 0x1A): a VGA with a colour display
//   and 256 KB.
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

    // Makes this display the provider of the video services. A display that
    // is destroyed while installed gives the default provider back.
    void install();
    // The provider install() installs: the service on the display context
    // points to. The video services call a display behind it directly.
    static void provide(VideoRegisters *regs, void *context);
    // Performs one service on regs, AH the service number.
    void service(VideoRegisters &regs);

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

    // The height of the character cells in scan lines, and the scan lines
    // of the display; the rows are the one over the other.
    int char_height() const { return char_height_; }
    int scan_lines() const { return scan_lines_; }
    // The glyph a program loaded for code in font block 0 .. 7 (service
    // 1100h or 1110h): 32 bytes, one per scan line from the top, a bit per
    // pixel, bit 7 leftmost; empty where the block holds the font of the
    // ROM for that code (none here: the pixel renderer draws its own).
    std::span<const uint8_t> user_glyph(int block, int code) const;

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

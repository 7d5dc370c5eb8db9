// An in-memory PC character display that performs the video services:
// pages of cells with a cursor each, a shown page, a cursor shape and a mode.
//
// Any register values are safe: a position off the grid drops a write and
// reads as a blank 0x0720, a write count is clipped at the end of its row,
// scroll rectangles are clipped to the grid and inverted ones do nothing.
#ifndef TEXTWIN_SIMULATED_DISPLAY_H
#define TEXTWIN_SIMULATED_DISPLAY_H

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
    // A display that reports mode with a grid of columns x rows (for
    // programs that decide by the mode the display reports).
    SimulatedDisplay(int mode, int columns, int rows);
    ~SimulatedDisplay();
    SimulatedDisplay(const SimulatedDisplay &) = delete;
    SimulatedDisplay &operator=(const SimulatedDisplay &) = delete;

    // Makes this display the provider of the video services. A display that
    // is destroyed while installed gives the default provider back.
    void install();
    // Performs one service on regs, AH the service number.
    void service(VideoRegisters &regs);

    int mode() const { return mode_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int pages() const { return kPages; }
    int active_page() const { return active_page_; }

    // Cell access for tests and front ends, with the same off-grid rules.
    Cell cell(int page, int col, int row) const;
    void set_cell(int page, int col, int row, Cell c);
    // The cells of one row of page, left to right; empty off the grid.
    std::span<const Cell> row_cells(int page, int row) const;

    int cursor_col(int page) const;
    int cursor_row(int page) const;
    int cursor_start() const { return cursor_start_; }
    int cursor_end() const { return cursor_end_; }

    // The next light-pen read reports these values once.
    void trigger_light_pen(uint16_t pixel_col, uint8_t raster_line, uint8_t char_col,
                           uint8_t char_row);

    // One span per row of page: the cells changed since clear_damage(page).
    std::span<const DirtySpan> damage(int page) const;
    void clear_damage(int page);

  private:
    struct Cursor {
        uint8_t col = 0, row = 0;
    };
    struct LightPen {
        bool triggered = false;
        uint16_t pixel_col = 0;
        uint8_t raster_line = 0, char_col = 0, char_row = 0;
    };

    bool on_grid(int page, int col, int row) const;
    Cell &at(int page, int col, int row);
    void mark(int page, int col, int row, int count);
    void reset(int mode, int columns, int rows);
    void write(int page, Cell cell, int count, bool keep_attributes);
    void scroll(const VideoRegisters &regs, bool up);
    void other_service(VideoRegisters &regs);

    int mode_ = 3;
    int columns_ = 80;
    int rows_ = 25;
    int active_page_ = 0;
    uint8_t cursor_start_ = 6;
    uint8_t cursor_end_ = 7;
    Cursor cursors_[kPages];
    LightPen pen_;
    std::vector<Cell> cells_;       // kPages x rows x columns
    std::vector<DirtySpan> damage_; // kPages x rows
};

// The display the video services act on until a provider is installed.
SimulatedDisplay &default_simulated_display();

} // namespace textwin

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#endif

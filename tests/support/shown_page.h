// The shown page of a display captured at one moment: its cells, its mode,
// its cursor and the cursor's shape, its colours as the colour registers
// make them and its blink switch, and how often the bell had rung.
#ifndef TEXTWIN_TESTS_SUPPORT_SHOWN_PAGE_H
#define TEXTWIN_TESTS_SUPPORT_SHOWN_PAGE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <textwin/simulated_display.h>

struct ShownPage {
    int columns = 0, rows = 0, mode = 0; // mode: the mode byte, bit 7 as set
    std::vector<Cell> cells;             // rows x columns
    int cursor_col = 0, cursor_row = 0;
    int cursor_start = 0, cursor_end = 0;
    std::array<uint32_t, 16> colours{}; // 0xRRGGBB of each attribute colour
    bool blink = true;                  // false: bit 7 is a bright background
    int bells = 0;

    Cell cell(int col, int row) const { return cells[static_cast<size_t>(row * columns + col)]; }
};

ShownPage capture_shown_page(const textwin::SimulatedDisplay &display, int bells = 0);

#endif

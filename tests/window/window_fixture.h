// A window of width 8 and height 4 on the small simulated display, its
// interior prefilled so that every cell the window writes shows.
#ifndef TEXTWIN_TESTS_WINDOW_FIXTURE_H
#define TEXTWIN_TESTS_WINDOW_FIXTURE_H

#include <string>
#include <utility>

#include "display_fixture.h"
#include <textwin/window.h>

// Printable frame cells, each piece in its own character and attribute.
inline constexpr BorderSet kTestBorder = {
    0x1F2B, // top_left '+'
    0x2E2A, // top_right '*'
    0x3D23, // bottom_left '#'
    0x4C25, // bottom_right '%'
    0x5B7C, // vertical '|'
    0x6A2D, // horizontal '-'
};

class WindowTest : public DisplayTest {
  protected:
    static constexpr int kLeft = 3;
    static constexpr int kTop = 2;
    static constexpr int kWidth = 8;
    static constexpr int kHeight = 4;
    static constexpr uint16_t kAttr = 0x1E;
    // What the interior holds before a case writes: '.' in attribute 0x70.
    static constexpr Cell kPrefill = 0x702E;
    // Where the hardware cursor is parked before a case, off the window.
    static constexpr std::pair<int, int> kParked = {20, 10};

    void SetUp() override {
        DisplayTest::SetUp();
        w = win_open(&kTestBorder, kLeft, kTop, kWidth, kHeight, kAttr);
        ASSERT_NE(w, nullptr);
        prefill_interior();
        park_cursor();
    }
    void TearDown() override {
        if (w != nullptr) {
            win_close(w);
        }
        DisplayTest::TearDown();
    }

    void prefill_interior() {
        for (int row = 1; row <= kHeight; ++row) {
            for (int col = 1; col <= kWidth; ++col) {
                display.set_cell(0, kLeft + col, kTop + row, kPrefill);
            }
        }
    }
    // Writes text into interior row from column 1, in the window attribute.
    void show_row(int row, const char *text) {
        for (int col = 1; *text != '\0'; ++col, ++text) {
            display.set_cell(0, kLeft + col, kTop + row,
                             static_cast<Cell>(kAttr << 8 | static_cast<unsigned char>(*text)));
        }
    }
    void park_cursor() { int10_set_cursor_pos(kParked.first, kParked.second, 0); }
    // The window cursor as (col, row).
    std::pair<int, int> window_cursor() const { return {w->col, w->row}; }
    Cell interior_cell(int col, int row) const { return display.cell(0, kLeft + col, kTop + row); }
    std::string interior_chars() const { return chars(kLeft + 1, kTop + 1, kWidth, kHeight); }
    std::string interior_attrs() const { return attrs(kLeft + 1, kTop + 1, kWidth, kHeight); }

    // The cells outside the interior, on any page, that differ from
    // before, as "page:col,row" entries; empty when none.
    std::string changes_outside_interior(const DisplaySnapshot &before) const {
        const DisplaySnapshot now = snapshot(display);
        std::string changes;
        size_t i = 0;
        for (int page = 0; page < display.pages(); ++page) {
            for (int row = 0; row < kRows; ++row) {
                for (int col = 0; col < kColumns; ++col, ++i) {
                    const bool inside = page == 0 && col > kLeft && col <= kLeft + kWidth &&
                                        row > kTop && row <= kTop + kHeight;
                    if (!inside && now.cells[i] != before.cells[i]) {
                        changes += std::to_string(page) + ":" + std::to_string(col) + "," +
                                   std::to_string(row) + " ";
                    }
                }
            }
        }
        return changes;
    }

    Window *w = nullptr;
};

#endif

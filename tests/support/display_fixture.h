// A test fixture on a small simulated display, with pictures of its cells.
#ifndef TEXTWIN_TESTS_DISPLAY_FIXTURE_H
#define TEXTWIN_TESTS_DISPLAY_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <textwin/screen.h>
#include <textwin/simulated_display.h>

// The characters of a rectangle of page, one line per row ending in '\n':
// printable ASCII as itself, every other code as '?'.
std::string dump_chars(const textwin::SimulatedDisplay &display, int page, int left, int top,
                       int width, int height);
// The attributes of the same rectangle, two hex digits per cell.
std::string dump_attrs(const textwin::SimulatedDisplay &display, int page, int left, int top,
                       int width, int height);

// Fills page with a pattern of distinct characters and attributes, so that
// any cell put back in the wrong place or with the wrong attribute shows.
void fill_pattern(textwin::SimulatedDisplay &display, int page);

// A copy of every cell and cursor of a display, comparable as a whole.
struct DisplaySnapshot {
    std::vector<Cell> cells;
    std::vector<int> cursors;
    int active_page;
    bool operator==(const DisplaySnapshot &) const = default;
};
DisplaySnapshot snapshot(const textwin::SimulatedDisplay &display);

class DisplayTest : public ::testing::Test {
  protected:
    static constexpr int kColumns = 24;
    static constexpr int kRows = 12;

    DisplayTest() : display(3, kColumns, kRows) {}
    void SetUp() override {
        display.install();
        scr_page = 0;
    }
    void TearDown() override { scr_page = 0; }

    std::string chars(int left, int top, int width, int height) const {
        return dump_chars(display, scr_page, left, top, width, height);
    }
    std::string attrs(int left, int top, int width, int height) const {
        return dump_attrs(display, scr_page, left, top, width, height);
    }
    // The hardware cursor of scr_page as (column, row).
    std::pair<int, int> cursor() const {
        return {display.cursor_col(scr_page), display.cursor_row(scr_page)};
    }

    textwin::SimulatedDisplay display;
};

#endif

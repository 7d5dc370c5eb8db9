// A window on the small simulated display, its interior filled with lines
// of mixed attributes, for the editing tests.
#ifndef TEXTWIN_TESTS_WINDOW_EDIT_EDIT_FIXTURE_H
#define TEXTWIN_TESTS_WINDOW_EDIT_EDIT_FIXTURE_H

#include <string>
#include <vector>

#include "display_fixture.h"
#include "recording_provider.h"
#include <textwin/window.h>

// The standard window's pictures before any edit.
extern const char *const kStandardText;
extern const char *const kStandardColours;

// picture with its line number row (1-based) replaced by line.
std::string with_row(const std::string &picture, int row, const std::string &line);

class EditTest : public DisplayTest {
  protected:
    static constexpr int16_t kLeft = 2;
    static constexpr int16_t kTop = 1;
    static constexpr uint16_t kAttr = 0x1E;
    // Where the hardware cursor is parked before each call, away from every
    // window, so that a call that leaves it alone shows.
    static constexpr int kParkCol = 20;
    static constexpr int kParkRow = 10;

    void TearDown() override;

    // Opens a width x height window at (kLeft, kTop) in kAttr and fills its
    // interior row by row with lines: cell (c, r) holds lines[r - 1][c - 1]
    // in attribute (r << 4) + c, so each cell shows by its attribute where
    // it came from. The hardware cursor is parked.
    Window *open(int16_t width, int16_t height, const std::vector<std::string> &lines,
                 int16_t left = kLeft);
    // The 8 x 4 window most tests use: "abcdefgh", "ijklmnop", "qrstuvwx",
    // "yzABCDEF".
    Window *open_standard();

    // Puts the window cursor at (col, row) without touching the screen.
    void place(int16_t col, int16_t row);
    void park_cursor();

    // Pictures of the interior, one row per line.
    std::string text() const;
    std::string colours() const;
    // The cell at window position (col, row).
    Cell cell_at(int col, int row) const;
    // Every cell of the page outside the interior, frame included.
    std::vector<Cell> outside_interior() const;

    // Installs the recorder in front of the display and starts a new log.
    void record();

    Window *w = nullptr;
    RecordingProvider recorder{display};
};

#endif

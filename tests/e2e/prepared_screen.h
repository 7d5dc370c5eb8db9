// The screen the end-to-end test program starts with, shared with the tests
// so that they can compare the terminal with it cell for cell.
#ifndef TEXTWIN_TESTS_E2E_PREPARED_SCREEN_H
#define TEXTWIN_TESTS_E2E_PREPARED_SCREEN_H

#include <cstdint>

#include <textwin/simulated_display.h>

// Rows 0-7: all 256 codes, 32 to a row, attribute 0x07.
inline constexpr int kGlyphRows = 8;
// Row 9: one 'A' every other column in each of these attributes.
inline constexpr int kAttributeRow = 9;
inline constexpr uint8_t kSampleAttributes[] = {0x07, 0x1E, 0x4F, 0x70, 0x6C, 0x0A, 0x2B, 0x5D,
                                                0x31, 0x08, 0xF4, 0x1F, 0x00, 0x7E, 0x3C, 0x60};
// The cell the 'c' key changes, the row 'l' rewrites, the row of the key log.
inline constexpr int kOneCellCol = 5, kOneCellRow = 20;
inline constexpr int kOneLineRow = 21;
inline constexpr int kKeyLogRow = 23;
// Where the cursor starts, on page 0.
inline constexpr int kCursorCol = 10, kCursorRow = 12;

inline void prepare_screen(textwin::SimulatedDisplay &display) {
    for (int code = 0; code < 256; ++code) {
        display.set_cell(0, code % 32, code / 32, static_cast<Cell>(0x0700 | code));
    }
    int col = 0;
    for (const uint8_t attribute : kSampleAttributes) {
        display.set_cell(0, col, kAttributeRow, static_cast<Cell>(attribute << 8 | 'A'));
        col += 2;
    }
    display.set_cell(0, kOneCellCol, kOneCellRow, 0x0F58); // 'X'
    const char *page_one = "PAGE ONE";
    for (int i = 0; page_one[i] != '\0'; ++i) {
        display.set_cell(1, i, 0, static_cast<Cell>(0x0E00 | page_one[i]));
    }
}

#endif

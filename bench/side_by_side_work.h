// The work both programs of the side-by-side benchmarks do: a screen full
// of text, the demo's listing window (with the demo's own mail listing), and
// the text of a full line to insert into.
#ifndef TEXTWIN_BENCH_SIDE_BY_SIDE_WORK_H
#define TEXTWIN_BENCH_SIDE_BY_SIDE_WORK_H

#include <cstdint>

// The background: light grey on black, a sentence running on across rows.
inline constexpr uint8_t kBackgroundAttr = 0x07;
inline char background_char(int col, int row) {
    constexpr char kText[] = "Pack my box with five dozen liquor jugs. ";
    return kText[(row * 80 + col) % (sizeof kText - 1)];
}

// The demo's listing window: a single-line frame in 0x02 around a 64 x 18
// interior in yellow on black, at (2, 2).
inline constexpr uint8_t kFrameAttr = 0x02;
inline constexpr uint8_t kListingAttr = 0x0E;
inline constexpr int kListingLeft = 2, kListingTop = 2;
inline constexpr int kListingWidth = 64, kListingHeight = 18;

// The full-screen window the insert benchmark edits: frame and interior
// 78 x 23 fill the screen; the full line is row 12.
inline constexpr uint8_t kEditAttr = 0x1E;
inline constexpr int kEditWidth = 78, kEditHeight = 23, kEditRow = 12;
inline char full_line_char(int col) {
    return static_cast<char>('0' + (col * 7) % 75);
}

inline constexpr int kTypedCharacters = 1000;
inline constexpr int kInsertedCharacters = 1000;

#endif

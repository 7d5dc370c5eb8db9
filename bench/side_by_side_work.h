// The work every program of the side-by-side benchmarks does: a screen full
// of text, the demo's listing window (with the demo's own mail listing), the
// text of a full line to insert into, a second screen that differs from the
// first in every cell, and ten overlapping windows to reorder.
#ifndef TEXTWIN_BENCH_SIDE_BY_SIDE_WORK_H
#define TEXTWIN_BENCH_SIDE_BY_SIDE_WORK_H

#include <cstdint>
#include <cstdio>
#include <string>

inline constexpr int kScreenColumns = 80, kScreenRows = 25;

// The background: light grey on black, a sentence running on across rows.
inline constexpr uint8_t kBackgroundAttr = 0x07;
inline char background_char(int col, int row) {
    constexpr char kText[] = "Pack my box with five dozen liquor jugs. ";
    return kText[(row * 80 + col) % (sizeof kText - 1)];
}

// The other full screen: other text, in colours that change along each row,
// none of them the background's, so that every cell differs from it.
inline char other_screen_char(int col, int row) {
    constexpr char kText[] = "The quick brown fox jumps over the lazy dog! ";
    return kText[(row * 80 + col) % (sizeof kText - 1)];
}
inline uint8_t other_screen_attr(int col, int row) {
    constexpr uint8_t kAttrs[] = {0x1E, 0x2F, 0x4E, 0x30, 0x5F, 0x1F, 0x6E, 0x3F};
    return kAttrs[(col / 10 + row) % sizeof kAttrs];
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

// Where typed character number typed goes in the listing window's interior.
inline int typed_col(int typed) {
    return typed % kListingWidth + 1;
}
inline int typed_row(int typed) {
    return typed / kListingWidth + 1;
}

// The stacking work: ten windows of the listing's size, the corner stepping
// 1.5 columns right and half a row down from one to the next, so that each
// overlaps all the others; each full of text in colours of its own.
inline constexpr int kWindows = 10;
inline int window_left(int i) {
    return 3 * i / 2;
}
inline int window_top(int i) {
    return i / 2;
}
inline uint8_t window_attr(int i) {
    constexpr uint8_t kAttrs[kWindows] = {0x1E, 0x2F, 0x4E, 0x30, 0x5F,
                                          0x70, 0x1F, 0x6E, 0x3F, 0x0A};
    return kAttrs[i];
}
inline uint8_t window_frame_attr(int i) {
    return static_cast<uint8_t>(window_attr(i) ^ 0x08);
}
inline std::string window_line(int i, int row) {
    char text[80];
    std::snprintf(text, sizeof text, "Window %d, line %2d: pack my box with five dozen jugs", i,
                  row);
    return text;
}

#endif

// The fonts of 16, 14 and 8 lines: every glyph of code page 437 present and
// told apart as on the PC, and the line drawing joined across cells.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <vector>

#include <textwin/pixels.h>

using namespace textwin;

namespace {

using Glyph = std::vector<uint8_t>;

constexpr int kHeights[] = {16, 14, 8};

Glyph glyph(uint8_t code, int height = 16) {
    const auto copy = [](auto lines) { return Glyph(lines.begin(), lines.end()); };
    return height == 16   ? copy(font_8x16(code))
           : height == 14 ? copy(font_8x14(code))
                          : copy(font_8x8(code));
}

bool is_blank(const Glyph &g) {
    return std::all_of(g.begin(), g.end(), [](uint8_t line) { return line == 0; });
}

std::string hex(int code) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", code);
    return text;
}

TEST(Font, OnlyTheBlanksOfThePcAreBlankAndEveryOtherGlyphIsItsOwn) {
    for (const int height : kHeights) {
        SCOPED_TRACE(height);
        const std::array<int, 3> blanks = {0x00, 0x20, 0xFF};
        std::map<Glyph, int> seen;
        for (int code = 0; code < 256; code++) {
            const Glyph g = glyph(static_cast<uint8_t>(code), height);
            const bool blank = is_blank(g);
            EXPECT_EQ(blank, std::find(blanks.begin(), blanks.end(), code) != blanks.end())
                << hex(code);
            if (!blank) {
                const auto [at, fresh] = seen.emplace(g, code);
                EXPECT_TRUE(fresh) << hex(code) << " draws as " << hex(at->second);
            }
        }
    }
}

// The arms of a line-drawing glyph: 0 none, 1 single, 2 double.
struct Arms {
    uint8_t code;
    int up, down, left, right;
};

constexpr Arms kLineDrawing[] = {
    {0xB3, 1, 1, 0, 0}, {0xB4, 1, 1, 1, 0}, {0xB5, 1, 1, 2, 0}, {0xB6, 2, 2, 1, 0},
    {0xB7, 0, 2, 1, 0}, {0xB8, 0, 1, 2, 0}, {0xB9, 2, 2, 2, 0}, {0xBA, 2, 2, 0, 0},
    {0xBB, 0, 2, 2, 0}, {0xBC, 2, 0, 2, 0}, {0xBD, 2, 0, 1, 0}, {0xBE, 1, 0, 2, 0},
    {0xBF, 0, 1, 1, 0}, {0xC0, 1, 0, 0, 1}, {0xC1, 1, 0, 1, 1}, {0xC2, 0, 1, 1, 1},
    {0xC3, 1, 1, 0, 1}, {0xC4, 0, 0, 1, 1}, {0xC5, 1, 1, 1, 1}, {0xC6, 1, 1, 0, 2},
    {0xC7, 2, 2, 0, 1}, {0xC8, 2, 0, 0, 2}, {0xC9, 0, 2, 0, 2}, {0xCA, 2, 0, 2, 2},
    {0xCB, 0, 2, 2, 2}, {0xCC, 2, 2, 0, 2}, {0xCD, 0, 0, 2, 2}, {0xCE, 2, 2, 2, 2},
    {0xCF, 1, 0, 2, 2}, {0xD0, 2, 0, 1, 1}, {0xD1, 0, 1, 2, 2}, {0xD2, 0, 2, 1, 1},
    {0xD3, 2, 0, 0, 1}, {0xD4, 1, 0, 0, 2}, {0xD5, 0, 1, 0, 2}, {0xD6, 0, 2, 0, 1},
    {0xD7, 2, 2, 1, 1}, {0xD8, 1, 1, 2, 2}, {0xD9, 1, 0, 1, 0}, {0xDA, 0, 1, 0, 1},
};

// One column of a glyph as bits, line 0 the highest.
unsigned column(const Glyph &g, int x) {
    unsigned bits = 0;
    for (uint8_t line : g) {
        bits = bits << 1 | (line >> (7 - x) & 1u);
    }
    return bits;
}

// Every glyph's edges are the edges of the plain lines of its kinds: where a
// glyph has an arm its edge is that of the straight line (so it meets the
// next cell's glyph), and where it has none its edge is empty.
TEST(Font, LineDrawingReachesTheCellEdgesWhereItsLinesGoOn) {
    for (const int height : kHeights) {
        SCOPED_TRACE(height);
        const Glyph none(static_cast<size_t>(height), 0);
        const Glyph vertical[3] = {none, glyph(0xB3, height), glyph(0xBA, height)};
        const Glyph horizontal[3] = {none, glyph(0xC4, height), glyph(0xCD, height)};
        for (int kind = 1; kind <= 2; kind++) {
            ASSERT_NE(vertical[kind].front(), 0) << "vertical line " << kind;
            ASSERT_EQ(vertical[kind].front(), vertical[kind].back()) << "vertical line " << kind;
            ASSERT_NE(column(horizontal[kind], 0), 0u) << "horizontal line " << kind;
            ASSERT_EQ(column(horizontal[kind], 0), column(horizontal[kind], 7))
                << "horizontal line " << kind;
        }
        // The double lines are two lines, apart.
        ASSERT_EQ(__builtin_popcount(vertical[2].front()), 4);
        ASSERT_NE(column(horizontal[2], 0), column(horizontal[1], 0));
        for (const Arms &arms : kLineDrawing) {
            SCOPED_TRACE(hex(arms.code));
            const Glyph g = glyph(arms.code, height);
            EXPECT_EQ(g.front(), vertical[arms.up].front()) << "top edge";
            EXPECT_EQ(g.back(), vertical[arms.down].back()) << "bottom edge";
            EXPECT_EQ(column(g, 0), column(horizontal[arms.left], 0)) << "left edge";
            EXPECT_EQ(column(g, 7), column(horizontal[arms.right], 7)) << "right edge";
        }
    }
}

// The full block and the half blocks fill their part of the cell exactly.
TEST(Font, BlocksFillTheirPartOfTheCell) {
    struct Block {
        uint8_t code;
        uint8_t top_line, bottom_line; // every line of the upper and the lower half
    };
    const Block blocks[] = {
        {0xDB, 0xFF, 0xFF}, {0xDC, 0x00, 0xFF}, {0xDD, 0xF0, 0xF0},
        {0xDE, 0x0F, 0x0F}, {0xDF, 0xFF, 0x00},
    };
    for (const int height : kHeights) {
        for (const Block &block : blocks) {
            SCOPED_TRACE(hex(block.code) + " in " + std::to_string(height) + " lines");
            const Glyph g = glyph(block.code, height);
            for (int line = 0; line < height; line++) {
                EXPECT_EQ(g[static_cast<size_t>(line)],
                          line < height / 2 ? block.top_line : block.bottom_line)
                    << "line " << line;
            }
        }
    }
}

} // namespace

/*
 * Opens a window on the simulated display, fills its interior with cells whose attributes tell
 * where they came from, and turns the interior into pictures that tests compare. open() keeps the
 * window in w, and the helpers that place the cursor or read cells take the position and size from
 * there, so a window must be open before they run. TearDown closes whatever w still holds, so a
 * test that closes its window itself must set w to null.
 */
#include "edit_fixture.h"

using namespace textwin;

namespace {

// Printable frame cells, so that the pictures show the frame as well.
const BorderSet kAsciiBorder = {0x072B, 0x072B, 0x072B, 0x072B, 0x077C, 0x072D};

} // namespace

const char *const kStandardText = R"(abcdefgh
ijklmnop
qrstuvwx
yzABCDEF
)";
const char *const kStandardColours = R"(1112131415161718
2122232425262728
3132333435363738
4142434445464748
)";

std::string with_row(const std::string &picture, int row, const std::string &line) {
    size_t start = 0;
    // Skips row - 1 newlines, so row 3 starts after the second. The picture needs a newline after
    // each line, and the tail kept below starts with the replaced line's own.
    for (int r = 1; r < row; ++r) {
        start = picture.find('\n', start) + 1;
    }
    const size_t end = picture.find('\n', start);
    return picture.substr(0, start) + line + picture.substr(end);
}

void EditTest::TearDown() {
    if (w != nullptr) {
        win_close(w);
        w = nullptr;
    }
    DisplayTest::TearDown();
}

Window *EditTest::open(int16_t width, int16_t height, const std::vector<std::string> &lines,
                       int16_t left) {
    w = win_open(&kAsciiBorder, left, kTop, width, height, kAttr);
    EXPECT_NE(w, nullptr);
    for (int r = 1; r <= height && r <= static_cast<int>(lines.size()); ++r) {
        const std::string &line = lines[r - 1];
        for (int c = 1; c <= width && c <= static_cast<int>(line.size()); ++c) {
            // Row 2, column 4 gives 0x24. Past column 15 the sum carries into the row digit: row
            // 2, column 20 is 0x34, the same as row 3, column 4.
            const Cell attr = static_cast<Cell>(((r << 4) + c) & 0xFF);
            display.set_cell(
                scr_page, left + c, kTop + r,
                static_cast<Cell>(attr << 8 | static_cast<unsigned char>(line[c - 1])));
        }
    }
    park_cursor();
    return w;
}

Window *EditTest::open_standard() {
    return open(8, 4, {"abcdefgh", "ijklmnop", "qrstuvwx", "yzABCDEF"});
}

void EditTest::place(int16_t col, int16_t row) {
    w->col = col;
    w->row = row;
}

void EditTest::park_cursor() {
    int10_set_cursor_pos(kParkCol, kParkRow, scr_page);
}

std::string EditTest::text() const {
    return chars(w->left + 1, w->top + 1, w->width, w->height);
}

std::string EditTest::colours() const {
    return attrs(w->left + 1, w->top + 1, w->width, w->height);
}

Cell EditTest::cell_at(int col, int row) const {
    return display.cell(scr_page, w->left + col, w->top + row);
}

std::vector<Cell> EditTest::outside_interior() const {
    std::vector<Cell> cells;
    for (int row = 0; row < display.rows(); ++row) {
        for (int col = 0; col < display.columns(); ++col) {
            // Interior cells run from 1 to the width and height, so the frame at offset 0 and at
            // width + 1 counts as outside.
            const bool inside = col > w->left && col <= w->left + w->width && row > w->top &&
                                row <= w->top + w->height;
            if (!inside) {
                cells.push_back(display.cell(scr_page, col, row));
            }
        }
    }
    return cells;
}

void EditTest::record() {
    recorder.install();
    recorder.take();
}

/*
 * Keeps a model of the screen, a background and a stack of windows each with its own cells, and
 * copies into termbox's back buffer the cells that show. Calls that change a window's place, order
 * or visibility alter the model first and then have draw() repaint the rectangles concerned, while
 * single-cell writes go through set(). Both ask showing_at() which window is on top at a position.
 * Nothing reaches the terminal until update() presents the back buffer, so several changes can
 * share one update.
 */
#include "termbox_side.h"

#include <termbox.h>

#include <algorithm>

#include "side_by_side_work.h"
#include "terminal/cell_style.h"

using namespace textwin::detail;

struct TermboxSide::Window {
    int left = 0, top = 0, width = 0, height = 0; // the frame's
    bool shown = true;
    // Stored row by row in frame coordinates: a 64 x 18 interior is kept as 66 x 20 cells, and its
    // first interior cell (1, 1) is at index 67.
    std::vector<Cell> cells; // width x height, the frame's cells included
    Cell &at(int x, int y) { return cells[static_cast<size_t>(y * width + x)]; }
    const Cell &at(int x, int y) const { return cells[static_cast<size_t>(y * width + x)]; }
    // Right and bottom edges are exclusive: left 2 and width 66 cover columns 2 to 67. A hidden
    // window covers nothing, so searches fall through to what lies beneath.
    bool covers(int x, int y) const {
        return shown && x >= left && x < left + width && y >= top && y < top + height;
    }
};

TermboxSide::TermboxSide(int fd) : background_(kScreenColumns * kScreenRows) {
    ok_ = tb_init_fd(fd) == 0;
    if (ok_) {
        tb_select_output_mode(TB_OUTPUT_256);
        // tb_init_fd hides the cursor but keeps where it was before an
        // earlier tb_shutdown, taking it for shown: hidden, as it is.
        tb_set_cursor(TB_HIDE_CURSOR, TB_HIDE_CURSOR);
    }
}

TermboxSide::~TermboxSide() {
    stack_.clear();
    if (ok_) {
        tb_shutdown();
    }
}

void TermboxSide::put(int x, int y, Cell cell) {
    // Colour 0 is termbox's default; the 256-colour styles never use 0.
    const CellStyle style = cell_style(cell.attribute, ColorTier::k256, false, false);
    const auto colour = [](int c) { return static_cast<uint16_t>(c < 0 ? TB_DEFAULT : c); };
    tb_change_cell(x, y, cell.ch, colour(style.foreground), colour(style.background));
}

// Searches from the top of the stack down, so the first window that covers the position is the one
// seen there.
const TermboxSide::Window *TermboxSide::showing_at(int x, int y) const {
    for (auto w = stack_.rbegin(); w != stack_.rend(); ++w) {
        if ((*w)->covers(x, y)) {
            return w->get();
        }
    }
    return nullptr;
}

// Clips to the screen first, then looks up each cell separately, so the rectangle may belong to a
// window that is hidden, covered or already gone.
void TermboxSide::draw(int left, int top, int width, int height) {
    const int right = std::min(left + width, kScreenColumns);
    const int bottom = std::min(top + height, kScreenRows);
    for (int y = std::max(top, 0); y < bottom; ++y) {
        for (int x = std::max(left, 0); x < right; ++x) {
            const Window *w = showing_at(x, y);
            put(x, y,
                w != nullptr ? w->at(x - w->left, y - w->top)
                             : background_[static_cast<size_t>(y * kScreenColumns + x)]);
        }
    }
}

// The model takes the cell even where another window covers it, so that a later draw() finds it;
// only a cell that shows is put at once.
void TermboxSide::set(Window &w, int x, int y, Cell cell) {
    w.at(x, y) = cell;
    if (showing_at(w.left + x, w.top + y) == &w) {
        put(w.left + x, w.top + y, cell);
    }
}

void TermboxSide::fill_background(char (*text)(int col, int row),
                                  uint8_t (*attr)(int col, int row)) {
    for (int y = 0; y < kScreenRows; ++y) {
        for (int x = 0; x < kScreenColumns; ++x) {
            Cell &cell = background_[static_cast<size_t>(y * kScreenColumns + x)];
            cell = {static_cast<char32_t>(text(x, y)), attr(x, y)};
            if (showing_at(x, y) == nullptr) {
                put(x, y, cell);
            }
        }
    }
}

TermboxSide::Framed TermboxSide::open_framed(int left, int top, int width, int height,
                                             uint8_t frame_attribute, uint8_t attribute) {
    // Windows are held by unique_ptr so that the returned pointer stays valid when stack_ grows or
    // is reordered, until close().
    auto w = std::make_unique<Window>();
    w->left = left;
    w->top = top;
    w->width = width + 2;
    w->height = height + 2;
    w->cells.assign(static_cast<size_t>(w->width * w->height), Cell{U' ', attribute});
    const int right = w->width - 1, bottom = w->height - 1;
    for (int x = 1; x < right; ++x) {
        w->at(x, 0) = w->at(x, bottom) = {U'─', frame_attribute};
    }
    for (int y = 1; y < bottom; ++y) {
        w->at(0, y) = w->at(right, y) = {U'│', frame_attribute};
    }
    w->at(0, 0) = {U'┌', frame_attribute};
    w->at(right, 0) = {U'┐', frame_attribute};
    w->at(0, bottom) = {U'└', frame_attribute};
    w->at(right, bottom) = {U'┘', frame_attribute};
    Window *opened = w.get();
    stack_.push_back(std::move(w));
    draw(opened->left, opened->top, opened->width, opened->height);
    return opened;
}

void TermboxSide::close(Framed &w) {
    // The rectangle is copied first because erase() destroys the window. w must be open here, and
    // only the caller's own pointer is set to null.
    const int left = w->left, top = w->top, width = w->width, height = w->height;
    stack_.erase(
        std::find_if(stack_.begin(), stack_.end(),
                     [w](const std::unique_ptr<Window> &kept) { return kept.get() == w; }));
    draw(left, top, width, height);
    w = nullptr;
}

void TermboxSide::raise(Framed w) {
    const auto at =
        std::find_if(stack_.begin(), stack_.end(),
                     [w](const std::unique_ptr<Window> &kept) { return kept.get() == w; });
    // Moves the window to the end and keeps the order of the others: raising B in A, B, C, D gives
    // A, C, D, B.
    std::rotate(at, at + 1, stack_.end());
    draw(w->left, w->top, w->width, w->height);
}

void TermboxSide::hide(Framed w) {
    // The flag changes before the drawing, so draw() finds what is beneath. The window keeps its
    // place in stack_, and show() brings it back at the same depth.
    w->shown = false;
    draw(w->left, w->top, w->width, w->height);
}

void TermboxSide::show(Framed w) {
    w->shown = true;
    draw(w->left, w->top, w->width, w->height);
}

void TermboxSide::move(Framed w, int left, int top) {
    const int old_left = w->left, old_top = w->top;
    w->left = left;
    w->top = top;
    // The new position is already stored, so this first draw restores what the window uncovered
    // and the second paints it where it is now.
    draw(old_left, old_top, w->width, w->height);
    draw(left, top, w->width, w->height);
}

void TermboxSide::write_at(Framed w, int col, int row, const std::string &text) {
    // Stops short of the right frame: with width 66 and col 1, at most 64 characters are written.
    for (size_t i = 0; i < text.size() && col + static_cast<int>(i) < w->width - 1; ++i) {
        set(*w, col + static_cast<int>(i), row,
            {static_cast<char32_t>(static_cast<unsigned char>(text[i])),
             w->at(col, row).attribute});
    }
}

void TermboxSide::put_at(Framed w, int col, int row, char ch) {
    set(*w, col, row,
        {static_cast<char32_t>(static_cast<unsigned char>(ch)), w->at(col, row).attribute});
}

// Works from right to left so that each cell is read before it is overwritten; the other direction
// would repeat the cell at col along the row.
void TermboxSide::insert_at(Framed w, int col, int row, char ch) {
    // The row's cells from col move one to the right, the last one dropped
    // at the frame; each that changed goes into the back buffer.
    for (int x = w->width - 2; x > col; --x) {
        set(*w, x, row, w->at(x - 1, row));
    }
    put_at(w, col, row, ch);
}

void TermboxSide::move_cursor(Framed w, int col, int row) {
    // Kept in screen coordinates and used at the next update(); moving the window afterwards does
    // not take the cursor along.
    cursor_x_ = w->left + col;
    cursor_y_ = w->top + row;
}

void TermboxSide::update() {
    if (cursor_visible_) {
        tb_set_cursor(cursor_x_, cursor_y_);
    } else {
        tb_set_cursor(TB_HIDE_CURSOR, TB_HIDE_CURSOR);
    }
    tb_present();
}

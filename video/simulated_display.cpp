#include <textwin/simulated_display.h>

#include <algorithm>

#include "video/video_modes.h"

namespace textwin {

namespace {

void provide(VideoRegisters *regs, void *context) {
    static_cast<SimulatedDisplay *>(context)->service(*regs);
}

uint8_t high(uint16_t word) {
    return static_cast<uint8_t>(word >> 8);
}
uint8_t low(uint16_t word) {
    return static_cast<uint8_t>(word & 0xFF);
}

// A page is its grid rounded up to a whole 256 bytes: 4096 for 80 x 25,
// 2048 for 40 x 25, as the PC lays them out.
int page_cells_for(int columns, int rows) {
    constexpr int kRounding = 128;
    return (columns * rows + kRounding - 1) / kRounding * kRounding;
}

} // namespace

SimulatedDisplay::SimulatedDisplay() : SimulatedDisplay(3, 80, 25) {}

SimulatedDisplay::SimulatedDisplay(int mode, int columns, int rows) {
    reset(mode, std::clamp(columns, 1, 256), std::clamp(rows, 1, 256), true);
}

SimulatedDisplay::~SimulatedDisplay() {
    void *context = nullptr;
    if (int10_get_provider(&context) == provide && context == this) {
        int10_set_provider(nullptr, nullptr);
    }
}

void SimulatedDisplay::install() {
    int10_set_provider(provide, this);
}

void SimulatedDisplay::reset(int mode, int columns, int rows, bool clear) {
    mode_ = mode;
    columns_ = columns;
    rows_ = rows;
    page_cells_ = page_cells_for(columns, rows);
    active_page_ = 0;
    for (Cursor &cursor : cursors_) {
        cursor = {};
    }
    const size_t cells = static_cast<size_t>(std::max(kMemoryCells, kPages * page_cells_));
    if (clear) {
        memory_.assign(cells, kBlank);
    } else {
        memory_.resize(cells, kBlank);
    }
    damage_.assign(static_cast<size_t>(kPages * rows_), DirtySpan{0, columns_ - 1});
}

// AL the mode, bit 7 set to keep video memory as it is.
void SimulatedDisplay::set_mode(uint8_t al) {
    const detail::VideoMode *mode = detail::video_mode(al & 0x7F);
    if (mode == nullptr) {
        return;
    }
    reset(al, mode->columns, mode->rows, (al & 0x80) == 0);
    cursor_start_ = static_cast<uint8_t>(mode->cursor_start);
    cursor_end_ = static_cast<uint8_t>(mode->cursor_end);
}

bool SimulatedDisplay::on_grid(int page, int col, int row) const {
    return page >= 0 && page < kPages && col >= 0 && col < columns_ && row >= 0 && row < rows_;
}

// Where (col, row) of page lies in video memory, the grid or not; only a
// page from 0 to 7 and a column and row from 0 to 255 are asked for, so
// this never overflows, but it may lie past the end of memory.
size_t SimulatedDisplay::address(int page, int col, int row) const {
    return static_cast<size_t>(page) * static_cast<size_t>(page_cells_) +
           static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(col);
}

size_t SimulatedDisplay::cursor_address(int page) const {
    return address(page, cursors_[page].col, cursors_[page].row);
}

void SimulatedDisplay::mark(int page, int col, int row, int count) {
    DirtySpan &span = damage_[static_cast<size_t>(page * rows_ + row)];
    span.first = std::min(span.first, col);
    span.last = std::max(span.last, col + count - 1);
}

// Marks the cells of count cells of memory from start that lie on some
// page's grid, row by row.
void SimulatedDisplay::mark_memory(size_t start, size_t count) {
    const size_t page_cells = static_cast<size_t>(page_cells_);
    const size_t grid_cells = static_cast<size_t>(columns_ * rows_);
    const size_t end = std::min(start + count, static_cast<size_t>(kPages) * page_cells);
    size_t at = start;
    while (at < end) {
        const size_t page = at / page_cells;
        const size_t in_page = at % page_cells;
        if (in_page >= grid_cells) { // the tail: on to the next page
            at = (page + 1) * page_cells;
            continue;
        }
        const int row = static_cast<int>(in_page / static_cast<size_t>(columns_));
        const int col = static_cast<int>(in_page % static_cast<size_t>(columns_));
        const size_t run = std::min(end - at, static_cast<size_t>(columns_ - col));
        mark(static_cast<int>(page), col, row, static_cast<int>(run));
        at += run;
    }
}

Cell SimulatedDisplay::cell(int page, int col, int row) const {
    if (!on_grid(page, col, row)) {
        return kBlank;
    }
    return memory_[address(page, col, row)];
}

void SimulatedDisplay::set_cell(int page, int col, int row, Cell c) {
    if (!on_grid(page, col, row)) {
        return;
    }
    memory_[address(page, col, row)] = c;
    mark(page, col, row, 1);
}

std::span<const Cell> SimulatedDisplay::row_cells(int page, int row) const {
    if (!on_grid(page, 0, row)) {
        return {};
    }
    return std::span(memory_).subspan(address(page, 0, row), static_cast<size_t>(columns_));
}

int SimulatedDisplay::cursor_col(int page) const {
    return page >= 0 && page < kPages ? cursors_[page].col : 0;
}

int SimulatedDisplay::cursor_row(int page) const {
    return page >= 0 && page < kPages ? cursors_[page].row : 0;
}

void SimulatedDisplay::trigger_light_pen(uint16_t pixel_col, uint8_t raster_line, uint8_t char_col,
                                         uint8_t char_row) {
    pen_ = {true, pixel_col, raster_line, char_col, char_row};
}

std::span<const SimulatedDisplay::DirtySpan> SimulatedDisplay::damage(int page) const {
    if (page < 0 || page >= kPages) {
        return {};
    }
    return std::span(damage_).subspan(static_cast<size_t>(page * rows_),
                                      static_cast<size_t>(rows_));
}

void SimulatedDisplay::clear_damage(int page) {
    if (page < 0 || page >= kPages) {
        return;
    }
    std::fill_n(damage_.begin() + page * rows_, rows_, DirtySpan{});
}

// The cell at the cursor of page (below 8).
Cell SimulatedDisplay::read(int page) const {
    const size_t at = cursor_address(page);
    return at < memory_.size() ? memory_[at] : kBlank;
}

// One cell at the cursor of page (below 8), the window library's most
// frequent write.
void SimulatedDisplay::write_one(int page, Cell cell) {
    const Cursor cursor = cursors_[page];
    const size_t at = cursor_address(page);
    if (at >= memory_.size()) {
        return;
    }
    memory_[at] = cell;
    if (cursor.col < columns_ && cursor.row < rows_) {
        mark(page, cursor.col, cursor.row, 1);
    } else {
        mark_memory(at, 1);
    }
}

// Writes count copies from the cursor of page on through linear memory, up
// to its end; the cursor stays.
void SimulatedDisplay::write(int page, Cell cell, unsigned count, bool keep_attributes) {
    if (page >= kPages) {
        return;
    }
    const size_t start = cursor_address(page);
    if (start >= memory_.size() || count == 0) {
        return;
    }
    const size_t n = std::min<size_t>(count, memory_.size() - start);
    Cell *const first = memory_.data() + start;
    if (keep_attributes) {
        for (Cell *target = first; target != first + n; ++target) {
            *target = static_cast<Cell>((*target & 0xFF00) | (cell & 0x00FF));
        }
    } else {
        std::fill(first, first + n, cell);
    }
    mark_memory(start, n);
}

// Scrolls the rectangle of page's grid (inside it, not inverted) by lines
// (1 to its height), filling with blank.
void SimulatedDisplay::scroll_grid(int page, int left, int top, int right, int bottom, int lines,
                                   Cell blank, bool up) {
    const int height = bottom - top + 1;
    const size_t width = static_cast<size_t>(right - left + 1);
    for (int i = 0; i < height; ++i) {
        const int target = up ? top + i : bottom - i;
        const int source = up ? target + lines : target - lines;
        Cell *const to = memory_.data() + address(page, left, target);
        if (i < height - lines) {
            std::copy_n(memory_.data() + address(page, left, source), width, to);
        } else {
            std::fill_n(to, width, blank);
        }
        mark(page, left, target, static_cast<int>(width));
    }
}

// Scrolls a rectangle of the shown page by AL lines (0 or more than its
// height: blank it all), filling with blanks in the attribute BH.
void SimulatedDisplay::scroll(const VideoRegisters &regs, bool up) {
    const int left = low(regs.cx);
    const int top = high(regs.cx);
    const int right = std::min<int>(low(regs.dx), columns_ - 1);
    const int bottom = std::min<int>(high(regs.dx), rows_ - 1);
    if (left > right || top > bottom) {
        return;
    }
    const int height = bottom - top + 1;
    int lines = low(regs.ax);
    if (lines == 0 || lines > height) {
        lines = height;
    }
    const Cell blank = static_cast<Cell>(high(regs.bx) << 8 | 0x20);
    scroll_grid(active_page_, left, top, right, bottom, lines, blank, up);
}

// Down one row; below the last row the shown page's grid scrolls up by one
// line instead, blank in the attribute under the cursor on the last row.
void SimulatedDisplay::line_feed(Cursor &cursor) {
    if (cursor.row + 1 < rows_) {
        ++cursor.row;
        return;
    }
    cursor.row = static_cast<uint8_t>(rows_ - 1);
    const size_t at = cursor_address(active_page_);
    const Cell under = at < memory_.size() ? memory_[at] : kBlank;
    const Cell blank = static_cast<Cell>((under & 0xFF00) | 0x20);
    scroll_grid(active_page_, 0, 0, columns_ - 1, rows_ - 1, 1, blank, true);
}

void SimulatedDisplay::teletype(uint8_t ch) {
    Cursor &cursor = cursors_[active_page_];
    switch (ch) {
    case 0x07:
        ++bells_;
        return;
    case 0x08:
        if (cursor.col > 0) {
            --cursor.col;
        }
        return;
    case 0x0A:
        line_feed(cursor);
        return;
    case 0x0D:
        cursor.col = 0;
        return;
    default:
        write(active_page_, ch, 1, true);
        if (cursor.col + 1 < columns_) {
            ++cursor.col;
            return;
        }
        cursor.col = 0;
        line_feed(cursor);
        return;
    }
}

// Every cell a window reads or writes costs a cursor placement and a read or
// a write: those three are kept apart from the rest so that they stay short.
void SimulatedDisplay::service(VideoRegisters &regs) {
    const uint8_t page = high(regs.bx);
    switch (high(regs.ax)) {
    case INT10_SET_CURSOR_POS:
        if (page < kPages) {
            cursors_[page] = {low(regs.dx), high(regs.dx)};
        }
        return;
    case INT10_READ_CELL:
        regs.ax = page < kPages ? read(page) : kBlank;
        return;
    case INT10_WRITE_CELL: {
        const Cell cell = static_cast<Cell>(low(regs.bx) << 8 | low(regs.ax));
        if (regs.cx == 1 && page < kPages) {
            write_one(page, cell);
        } else {
            write(page, cell, regs.cx, false);
        }
        return;
    }
    default:
        other_service(regs);
        return;
    }
}

// The services that window output does not call for every cell.
void SimulatedDisplay::other_service(VideoRegisters &regs) {
    const uint8_t page = high(regs.bx);
    switch (high(regs.ax)) {
    case INT10_SET_MODE:
        set_mode(low(regs.ax));
        break;
    case INT10_SET_CURSOR_TYPE:
        cursor_start_ = high(regs.cx);
        cursor_end_ = low(regs.cx);
        break;
    case INT10_GET_CURSOR_POS:
        regs.cx = static_cast<uint16_t>(cursor_start_ << 8 | cursor_end_);
        regs.dx =
            page < kPages ? static_cast<uint16_t>(cursors_[page].row << 8 | cursors_[page].col) : 0;
        break;
    case INT10_READ_LIGHT_PEN:
        regs.ax &= 0x00FF;
        if (pen_.triggered) {
            regs.ax |= 0x0100;
            regs.bx = pen_.pixel_col;
            regs.cx = static_cast<uint16_t>((regs.cx & 0x00FF) | pen_.raster_line << 8);
            regs.dx = static_cast<uint16_t>(pen_.char_row << 8 | pen_.char_col);
            pen_.triggered = false;
        }
        break;
    case INT10_SELECT_PAGE:
        if (low(regs.ax) < kPages) {
            active_page_ = low(regs.ax);
        }
        break;
    case INT10_SCROLL_UP:
        scroll(regs, true);
        break;
    case INT10_SCROLL_DOWN:
        scroll(regs, false);
        break;
    case INT10_WRITE_CHAR:
        write(page, low(regs.ax), regs.cx, true);
        break;
    case INT10_TELETYPE:
        teletype(low(regs.ax));
        break;
    case INT10_GET_MODE:
        // AL the mode, AH the number of columns, BH the shown page.
        regs.ax = static_cast<uint16_t>((columns_ & 0xFF) << 8 | (mode_ & 0xFF));
        regs.bx = static_cast<uint16_t>((regs.bx & 0x00FF) | active_page_ << 8);
        break;
    case INT10_READ_PIXEL:
        regs.ax &= 0xFF00; // no graphics memory: every pixel is colour 0
        break;
    default: // palette and pixel writes: no such hardware here
        break;
    }
}

SimulatedDisplay &default_simulated_display() {
    static SimulatedDisplay display;
    return display;
}

} // namespace textwin

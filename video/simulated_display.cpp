#include <textwin/simulated_display.h>

#include <algorithm>

namespace textwin {

namespace {

void provide(VideoRegisters *regs, void *context) {
    static_cast<SimulatedDisplay *>(context)->service(*regs);
}

int columns_for_mode(int mode) {
    switch (mode) {
    case 0:
    case 1:
    case 4:
    case 5:
        return 40;
    default:
        return 80;
    }
}

uint8_t high(uint16_t word) {
    return static_cast<uint8_t>(word >> 8);
}
uint8_t low(uint16_t word) {
    return static_cast<uint8_t>(word & 0xFF);
}

} // namespace

SimulatedDisplay::SimulatedDisplay() : SimulatedDisplay(3, 80, 25) {}

SimulatedDisplay::SimulatedDisplay(int mode, int columns, int rows) {
    reset(mode, std::clamp(columns, 1, 256), std::clamp(rows, 1, 256));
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

void SimulatedDisplay::reset(int mode, int columns, int rows) {
    mode_ = mode;
    columns_ = columns;
    rows_ = rows;
    active_page_ = 0;
    for (Cursor &cursor : cursors_) {
        cursor = {};
    }
    cells_.assign(static_cast<size_t>(kPages * rows_ * columns_), kBlank);
    damage_.assign(static_cast<size_t>(kPages * rows_), DirtySpan{0, columns_ - 1});
}

bool SimulatedDisplay::on_grid(int page, int col, int row) const {
    return page >= 0 && page < kPages && col >= 0 && col < columns_ && row >= 0 && row < rows_;
}

Cell &SimulatedDisplay::at(int page, int col, int row) {
    return cells_[static_cast<size_t>((page * rows_ + row) * columns_ + col)];
}

void SimulatedDisplay::mark(int page, int col, int row, int count) {
    DirtySpan &span = damage_[static_cast<size_t>(page * rows_ + row)];
    span.first = std::min(span.first, col);
    span.last = std::max(span.last, col + count - 1);
}

Cell SimulatedDisplay::cell(int page, int col, int row) const {
    if (!on_grid(page, col, row)) {
        return kBlank;
    }
    return cells_[static_cast<size_t>((page * rows_ + row) * columns_ + col)];
}

void SimulatedDisplay::set_cell(int page, int col, int row, Cell c) {
    if (!on_grid(page, col, row)) {
        return;
    }
    at(page, col, row) = c;
    mark(page, col, row, 1);
}

std::span<const Cell> SimulatedDisplay::row_cells(int page, int row) const {
    if (!on_grid(page, 0, row)) {
        return {};
    }
    return std::span(cells_).subspan(static_cast<size_t>((page * rows_ + row) * columns_),
                                     static_cast<size_t>(columns_));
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

// Writes count copies from the page's cursor rightwards, clipped at the end
// of the row; the cursor stays.
void SimulatedDisplay::write(int page, Cell cell, int count, bool keep_attributes) {
    if (page >= kPages) {
        return;
    }
    const Cursor cursor = cursors_[page];
    if (!on_grid(page, cursor.col, cursor.row)) {
        return;
    }
    const int n = std::min(count, columns_ - cursor.col);
    Cell *const first = &at(page, cursor.col, cursor.row);
    if (keep_attributes) {
        for (Cell *target = first; target != first + n; ++target) {
            *target = static_cast<Cell>((*target & 0xFF00) | (cell & 0x00FF));
        }
    } else {
        std::fill(first, first + n, cell);
    }
    if (n > 0) {
        mark(page, cursor.col, cursor.row, n);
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
    const int page = active_page_;
    for (int i = 0; i < height; ++i) {
        const int target = up ? top + i : bottom - i;
        const int source = up ? target + lines : target - lines;
        for (int col = left; col <= right; ++col) {
            at(page, col, target) = i < height - lines ? at(page, col, source) : blank;
        }
        mark(page, left, target, right - left + 1);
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
        regs.ax = page < kPages ? cell(page, cursors_[page].col, cursors_[page].row) : kBlank;
        return;
    case INT10_WRITE_CELL: {
        const Cell cell = static_cast<Cell>(low(regs.bx) << 8 | low(regs.ax));
        if (regs.cx == 1 && page < kPages &&
            on_grid(page, cursors_[page].col, cursors_[page].row)) {
            at(page, cursors_[page].col, cursors_[page].row) = cell;
            mark(page, cursors_[page].col, cursors_[page].row, 1);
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
    case INT10_SET_MODE: {
        const int mode = low(regs.ax);
        if (mode <= 7) {
            reset(mode, columns_for_mode(mode), 25);
            cursor_start_ = 6;
            cursor_end_ = 7;
        }
        break;
    }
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

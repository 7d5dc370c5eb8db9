#include <textwin/simulated_display.h>

#include <algorithm>

#include <textwin/control_codes.h>
#include <textwin/video_modes.h>

namespace textwin {

namespace {

uint8_t high(uint16_t word) {
    return static_cast<uint8_t>(word >> 8);
}
uint8_t low(uint16_t word) {
    return static_cast<uint8_t>(word & 0xFF);
}

// Calls run(c, done, n) for each run of count cells from byte column col,
// the cells done .. done + n - 1 from column c: a run ends where the
// services' column wraps to 0.
template <typename Run>
void for_each_run(unsigned col, size_t count, Run run) {
    for (size_t done = 0; done < count; col = 0) {
        const size_t n = std::min<size_t>(count - done, 256 - col);
        run(col, done, n);
        done += n;
    }
}

// The cursor word on the last of count cells from (col, row), in bytes.
uint16_t last_of_run(int col, unsigned row, size_t count) {
    return static_cast<uint16_t>(row << 8 | ((static_cast<unsigned>(col) + count - 1) & 0xFFu));
}

} // namespace

SimulatedDisplay::SimulatedDisplay()
    : SimulatedDisplay(3, kVideoModes[3].columns, kVideoModes[3].rows) {}

SimulatedDisplay::SimulatedDisplay(int mode, int columns, int rows)
    : glyphs_(kFontBlocks * 256 * kGlyphBytes), user_glyphs_(kFontBlocks * 256) {
    reset(mode, std::clamp(columns, 1, 256), std::clamp(rows, 1, 256), true);
    load_default_colours();
}

void SimulatedDisplay::set_text_size(int columns, int rows) {
    reset(video_mode_number(mode_), std::clamp(columns, 1, 256), std::clamp(rows, 1, 256), true);
}

SimulatedDisplay::~SimulatedDisplay() {
    void *context = nullptr;
    if (int10_get_provider(&context) == provide && context == this) {
        int10_set_provider(nullptr, nullptr);
    }
}

void SimulatedDisplay::provide(VideoRegisters *regs, void *context) {
    static_cast<SimulatedDisplay *>(context)->service(*regs);
}

void SimulatedDisplay::install() {
    int10_set_provider(provide, this);
}

void SimulatedDisplay::reset(int mode, int columns, int rows, bool clear) {
    mode_ = mode;
    columns_ = columns;
    rows_ = rows;
    page_cells_ = video_page_cells(columns, rows);
    active_page_ = 0;
    pages_ = kPages;
    std::fill(std::begin(cursors_), std::end(cursors_), CursorWord{0});
    const size_t cells = static_cast<size_t>(std::max(kMemoryCells, kPages * page_cells_));
    if (clear) {
        memory_.assign(cells, kBlank);
    } else {
        memory_.resize(cells, kBlank);
    }
    memory_cells_ = cells;
    damage_.assign(static_cast<size_t>(kPages * rows_), DirtySpan{0, columns_ - 1});
}

// AL the mode, bit 7 set to keep video memory as it is.
void SimulatedDisplay::set_mode(uint8_t al) {
    const VideoMode *mode = video_mode(video_mode_number(al));
    if (mode == nullptr) {
        return;
    }
    reset(al, mode->columns, mode->rows, (al & kModeKeepMemory) == 0);
    cursor_start_ = static_cast<uint8_t>(mode->cursor_start);
    cursor_end_ = static_cast<uint8_t>(mode->cursor_end);
    load_default_colours();
    load_default_font();
}

void SimulatedDisplay::set_rows(int rows) {
    rows_ = std::clamp(rows, 1, std::min(255, static_cast<int>(memory_cells_) / columns_));
    page_cells_ = video_page_cells(columns_, rows_);
    pages_ = std::clamp(static_cast<int>(memory_cells_) / page_cells_, 1, kPages);
    if (active_page_ >= pages_) {
        active_page_ = 0;
    }
    damage_.assign(static_cast<size_t>(kPages * rows_), DirtySpan{0, columns_ - 1});
}

bool SimulatedDisplay::on_grid(int page, int col, int row) const {
    return page >= 0 && page < pages_ && col >= 0 && col < columns_ && row >= 0 && row < rows_;
}

// Marks as damaged those of the count cells of memory from start that lie
// on a page's grid, a run per row; the tails and what lies behind the
// pages keep no damage.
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
    return page >= 0 && page < kPages ? low(cursors_[page]) : 0;
}

int SimulatedDisplay::cursor_row(int page) const {
    return page >= 0 && page < kPages ? high(cursors_[page]) : 0;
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

// Writes count copies from the cursor of page on through linear memory, up
// to its end; the cursor stays.
void SimulatedDisplay::write(int page, Cell cell, unsigned count, bool keep_attributes) {
    if (page >= kPages) {
        return;
    }
    const size_t start = cursor_address(page);
    if (start >= memory_cells_ || count == 0) {
        return;
    }
    const size_t n = std::min<size_t>(count, memory_cells_ - start);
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

void SimulatedDisplay::read_cells(int page, int col, int row, Cell *cells, size_t count) {
    const unsigned p = static_cast<unsigned>(page) & 0xFFu;
    if (p >= kPages) { // no such page: no cursor to place, every read blank
        std::fill_n(cells, count, kBlank);
        return;
    }
    if (count == 0) {
        return;
    }
    const unsigned r = static_cast<unsigned>(row) & 0xFFu;
    for_each_run(static_cast<unsigned>(col) & 0xFFu, count, [&](unsigned c, size_t done, size_t n) {
        const size_t start = address(p, c, r);
        const size_t in_memory = start < memory_cells_ ? std::min(n, memory_cells_ - start) : 0;
        std::copy_n(memory_.data() + start, in_memory, cells + done);
        std::fill_n(cells + done + in_memory, n - in_memory, kBlank);
    });
    cursors_[p] = last_of_run(col, r, count);
}

void SimulatedDisplay::write_cells(int page, int col, int row, const Cell *cells, size_t count) {
    const unsigned p = static_cast<unsigned>(page) & 0xFFu;
    if (p >= kPages || count == 0) {
        return;
    }
    const unsigned r = static_cast<unsigned>(row) & 0xFFu;
    for_each_run(static_cast<unsigned>(col) & 0xFFu, count, [&](unsigned c, size_t done, size_t n) {
        const size_t start = address(p, c, r);
        const size_t in_memory = start < memory_cells_ ? std::min(n, memory_cells_ - start) : 0;
        std::copy_n(cells + done, in_memory, memory_.data() + start);
        // A run on the grid, the usual case, marks its row; any other marks
        // what it reached in memory, as a write off the grid does.
        if (p < static_cast<unsigned>(pages_) && r < static_cast<unsigned>(rows_) &&
            c + n <= static_cast<size_t>(columns_)) {
            mark(static_cast<int>(p), static_cast<int>(c), static_cast<int>(r),
                 static_cast<int>(n));
        } else if (in_memory > 0) {
            mark_memory(start, in_memory);
        }
    });
    cursors_[p] = last_of_run(col, r, count);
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

// Teletype output at the cursor of page, which moves on.
void SimulatedDisplay::put_char(int page, uint8_t ch, int attr) {
    int col = low(cursors_[page]);
    int row = high(cursors_[page]);
    bool line_feed = false;
    switch (ch) {
    case TW_BEL:
        ++bells_;
        break;
    case TW_BS:
        col = std::max(col - 1, 0);
        break;
    case TW_LF:
        line_feed = true;
        break;
    case TW_CR:
        col = 0;
        break;
    default:
        if (attr < 0) {
            write(page, ch, 1, true);
        } else {
            write(page, static_cast<Cell>(attr << 8 | ch), 1, false);
        }
        // As the BIOS moves DL on: only exactly the last column wraps, a
        // column past it goes on as a byte.
        if (col == columns_ - 1) {
            col = 0;
            line_feed = true;
        } else {
            col = (col + 1) & 0xFF;
        }
        break;
    }
    if (line_feed && row == rows_ - 1) {
        // On exactly the last row: the page's grid scrolls up by one line,
        // and the new bottom row blanks in the attribute under the cursor.
        const size_t at = address(page, col, row);
        const Cell under = at < memory_cells_ ? memory_[at] : kBlank;
        scroll_grid(page, 0, 0, columns_ - 1, rows_ - 1, 1,
                    static_cast<Cell>((under & 0xFF00) | 0x20), true);
    } else if (line_feed) {
        row = (row + 1) & 0xFF;
    }
    cursors_[page] = static_cast<CursorWord>(row << 8 | col);
}

// The services that window output does not make for every cell.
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
        regs.dx = page < kPages ? cursors_[page] : 0;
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
    case INT10_WRITE_CELL: // a count other than 1, or no such page
        write(page, static_cast<Cell>(low(regs.bx) << 8 | low(regs.ax)), regs.cx, false);
        break;
    case INT10_SELECT_PAGE:
        if (low(regs.ax) < pages_) {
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
    case INT10_PALETTE_SERVICES:
        palette_service(regs);
        break;
    case INT10_CHARACTER_GENERATOR:
        font_service(regs);
        break;
    case INT10_ALTERNATE_SELECT:
        alternate_select(regs);
        break;
    case INT10_WRITE_STRING:
        write_string(regs);
        break;
    case INT10_DISPLAY_COMBINATION:
        display_combination(regs);
        break;
    default: // the CGA palette and pixel writes: no such hardware here
        break;
    }
}

} // namespace textwin

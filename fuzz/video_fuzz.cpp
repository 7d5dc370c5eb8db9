// Fuzz target: any sequence of video services with any register values, the
// int10_* and scr_* operations and the display's own accessors with any
// arguments, on simulated displays of any geometry, checked against a small
// reference model of the PC's video memory written apart from the display:
// after every step the display's memory, cursors, shown page, mode, cursor
// shape and bells must be the model's, every service must answer with the
// model's registers, and the damage must cover every grid cell written since
// it was last cleared. AddressSanitizer watches every access on the way.
// The model knows the services 00h-0Fh; the EGA and VGA services (10h-13h,
// 1Ah), which pass memory and change the rows, run on a display of their
// own among the older ones, with tables from the input, and are checked by
// the display's invariants.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "byte_reader.h"
#include <textwin/control_codes.h>
#include <textwin/int10.h>
#include <textwin/screen.h>
#include <textwin/simulated_display.h>
#include <textwin/video_modes.h>

using namespace textwin;

namespace {

void check(bool holds, const char *what) {
    if (!holds) {
        std::fprintf(stderr, "video_fuzz: %s\n", what);
        std::abort();
    }
}

// The PC's video memory as the BIOS sees it: bytes, a character at each
// even offset and its attribute after it, pages laid end to end.
class ReferenceDisplay {
  public:
    static constexpr int kPages = 8;

    // As the display's constructor: any mode reported, the grid clamped.
    ReferenceDisplay(int mode, int columns, int rows) {
        layout(mode, std::clamp(columns, 1, 256), std::clamp(rows, 1, 256), true);
        shape_start_ = 6;
        shape_end_ = 7;
    }

    // Performs one service on regs as a PC's video BIOS would, within the
    // limits the display documents.
    void service(VideoRegisters &r) {
        const unsigned ah = r.ax >> 8, al = r.ax & 0xFF;
        const unsigned bh = r.bx >> 8, bl = r.bx & 0xFF;
        switch (ah) {
        case 0x00:
            set_mode(al);
            break;
        case 0x01:
            shape_start_ = static_cast<uint8_t>(r.cx >> 8);
            shape_end_ = static_cast<uint8_t>(r.cx);
            break;
        case 0x02:
            if (bh < kPages) {
                col_[bh] = static_cast<uint8_t>(r.dx);
                row_[bh] = static_cast<uint8_t>(r.dx >> 8);
            }
            break;
        case 0x03:
            r.cx = static_cast<uint16_t>(shape_start_ << 8 | shape_end_);
            r.dx = bh < kPages ? static_cast<uint16_t>(row_[bh] << 8 | col_[bh]) : 0;
            break;
        case 0x04:
            r.ax &= 0x00FF;
            if (pen_) {
                r.ax |= 0x0100;
                r.bx = pen_col_;
                r.cx = static_cast<uint16_t>((r.cx & 0xFF) | pen_line_ << 8);
                r.dx = static_cast<uint16_t>(pen_row_char_ << 8 | pen_col_char_);
                pen_ = false;
            }
            break;
        case 0x05:
            if (al < kPages) {
                shown_ = static_cast<int>(al);
            }
            break;
        case 0x06:
        case 0x07:
            scroll(r, ah == 0x06);
            break;
        case 0x08:
            r.ax = bh < kPages ? cell_at(offset(bh, col_[bh], row_[bh])) : 0x0720;
            break;
        case 0x09:
        case 0x0A:
            if (bh < kPages) {
                write(offset(bh, col_[bh], row_[bh]), static_cast<uint8_t>(al),
                      static_cast<uint8_t>(bl), r.cx, ah == 0x0A);
            }
            break;
        case 0x0D:
            r.ax &= 0xFF00;
            break;
        case 0x0E:
            teletype(static_cast<uint8_t>(al));
            break;
        case 0x0F:
            r.ax = static_cast<uint16_t>((columns_ & 0xFF) << 8 | (mode_ & 0xFF));
            r.bx = static_cast<uint16_t>((r.bx & 0xFF) | shown_ << 8);
            break;
        default: // palette, pixel writes and unknown services change nothing
            break;
        }
    }

    void set_cell(int page, int col, int row, Cell c) {
        if (on_grid(page, col, row)) {
            const size_t at = offset(page, col, row);
            bytes_[at] = static_cast<uint8_t>(c);
            bytes_[at + 1] = static_cast<uint8_t>(c >> 8);
            touch(at);
        }
    }
    Cell cell(int page, int col, int row) const {
        return on_grid(page, col, row) ? cell_at(offset(page, col, row)) : 0x0720;
    }
    void trigger_light_pen(uint16_t pixel_col, uint8_t line, uint8_t col, uint8_t row) {
        pen_ = true;
        pen_col_ = pixel_col;
        pen_line_ = line;
        pen_col_char_ = col;
        pen_row_char_ = row;
    }
    void clear_damage(int page) {
        if (page >= 0 && page < kPages) {
            std::fill_n(written_.begin() + page * rows_, rows_, Written{});
        }
    }

    // Everything the display holds must be what the model holds.
    void compare(const SimulatedDisplay &display) const {
        check(display.mode() == mode_, "the mode differs");
        check(display.columns() == columns_ && display.rows() == rows_, "the grid differs");
        check(display.page_cells() * 2 == page_bytes_, "the page size differs");
        check(display.memory().size() * 2 == bytes_.size(), "the memory size differs");
        // A cell is its character byte then its attribute byte in memory,
        // as on the PC, when the machine stores words low byte first.
        static_assert(std::endian::native == std::endian::little);
        check(std::memcmp(display.memory().data(), bytes_.data(), bytes_.size()) == 0,
              "video memory differs from the model");
        check(display.active_page() == shown_, "the shown page differs");
        for (int page = 0; page < kPages; ++page) {
            check(display.cursor_col(page) == col_[page] && display.cursor_row(page) == row_[page],
                  "a cursor differs");
        }
        check(display.cursor_start() == shape_start_ && display.cursor_end() == shape_end_,
              "the cursor shape differs");
        check(display.bells() == bells_, "the bells differ");
    }

    // Every grid cell written since the last clear lies in its row's damage
    // span, and every span lies on the grid.
    void check_damage(const SimulatedDisplay &display) const {
        for (int page = 0; page < kPages; ++page) {
            const auto damage = display.damage(page);
            check(damage.size() == static_cast<size_t>(rows_), "no damage span for a row");
            for (int row = 0; row < rows_; ++row) {
                const SimulatedDisplay::DirtySpan span = damage[static_cast<size_t>(row)];
                check(span.empty() || (span.first >= 0 && span.last < columns_),
                      "a damage span runs off the grid");
                const Written written = written_[static_cast<size_t>(page * rows_ + row)];
                check(written.first > written.last ||
                          (span.first <= written.first && written.last <= span.last),
                      "a written cell is missing from the damage");
            }
        }
    }

  private:
    void layout(int mode, int columns, int rows, bool clear) {
        mode_ = mode;
        columns_ = columns;
        rows_ = rows;
        // Two bytes a cell; 32 KB of memory at least.
        page_bytes_ = 2 * video_page_cells(columns, rows);
        const size_t size = static_cast<size_t>(std::max(32768, kPages * page_bytes_));
        const size_t kept = clear ? 0 : std::min(bytes_.size(), size);
        bytes_.resize(size);
        fill_blank(kept);
        std::fill(std::begin(col_), std::end(col_), 0);
        std::fill(std::begin(row_), std::end(row_), 0);
        shown_ = 0;
        written_.assign(static_cast<size_t>(kPages * rows), Written{0, columns - 1});
    }

    // Blanks 0x20 in 0x07 from byte from to the end, by doubling copies.
    void fill_blank(size_t from) {
        uint8_t *const start = bytes_.data() + from;
        const size_t length = bytes_.size() - from;
        if (length == 0) {
            return;
        }
        start[0] = 0x20;
        start[1] = 0x07;
        for (size_t done = 2; done < length; done *= 2) {
            std::memcpy(start + done, start, std::min(done, length - done));
        }
    }

    void set_mode(unsigned al) {
        const VideoMode *mode = video_mode(video_mode_number(static_cast<int>(al)));
        if (mode == nullptr) {
            return;
        }
        layout(static_cast<int>(al), mode->columns, mode->rows, (al & kModeKeepMemory) == 0);
        shape_start_ = static_cast<uint8_t>(mode->cursor_start);
        shape_end_ = static_cast<uint8_t>(mode->cursor_end);
    }

    bool on_grid(int page, int col, int row) const {
        return page >= 0 && page < kPages && col >= 0 && col < columns_ && row >= 0 && row < rows_;
    }
    size_t offset(int page, int col, int row) const {
        return static_cast<size_t>(page) * static_cast<size_t>(page_bytes_) +
               (static_cast<size_t>(row) * static_cast<size_t>(columns_) +
                static_cast<size_t>(col)) *
                   2;
    }
    Cell cell_at(size_t at) const {
        return at < bytes_.size() ? static_cast<Cell>(bytes_[at + 1] << 8 | bytes_[at]) : 0x0720;
    }
    // Notes a write at byte offset at where it lies on a page's grid.
    void touch(size_t at) {
        const size_t page = at / static_cast<size_t>(page_bytes_);
        const size_t cell = at % static_cast<size_t>(page_bytes_) / 2;
        if (page < kPages && cell < static_cast<size_t>(columns_ * rows_)) {
            const int row = static_cast<int>(cell) / columns_;
            const int col = static_cast<int>(cell) % columns_;
            Written &written =
                written_[page * static_cast<size_t>(rows_) + static_cast<size_t>(row)];
            written.first = std::min(written.first, col);
            written.last = std::max(written.last, col);
        }
    }
    void write(size_t at, uint8_t ch, uint8_t attr, unsigned count, bool keep_attributes) {
        const size_t cells =
            at < bytes_.size() ? std::min<size_t>(count, (bytes_.size() - at) / 2) : 0;
        for (size_t i = 0; i < cells; ++i, at += 2) {
            bytes_[at] = ch;
            if (!keep_attributes) {
                bytes_[at + 1] = attr;
            }
            touch(at);
        }
    }
    void scroll_up_one_line(uint8_t attr) {
        VideoRegisters r = {0x0601, static_cast<uint16_t>(attr << 8), 0,
                            static_cast<uint16_t>((rows_ - 1) << 8 | (columns_ - 1))};
        scroll(r, true);
    }
    void scroll(const VideoRegisters &r, bool up) {
        const int left = r.cx & 0xFF, top = r.cx >> 8;
        const int right = std::min(r.dx & 0xFF, columns_ - 1);
        const int bottom = std::min(r.dx >> 8, rows_ - 1);
        if (left > right || top > bottom) {
            return;
        }
        int lines = r.ax & 0xFF;
        if (lines == 0 || lines > bottom - top + 1) {
            lines = bottom - top + 1;
        }
        const int step = up ? 1 : -1;
        for (int row = up ? top : bottom; row >= top && row <= bottom; row += step) {
            const int from = row + step * lines;
            for (int col = left; col <= right; ++col) {
                const size_t to = offset(shown_, col, row);
                if (from >= top && from <= bottom) {
                    const size_t source = offset(shown_, col, from);
                    bytes_[to] = bytes_[source];
                    bytes_[to + 1] = bytes_[source + 1];
                } else {
                    bytes_[to] = 0x20;
                    bytes_[to + 1] = static_cast<uint8_t>(r.bx >> 8);
                }
                touch(to);
            }
        }
    }
    void teletype(uint8_t ch) {
        int col = col_[shown_], row = row_[shown_];
        bool new_line = false;
        if (ch == TW_BEL) {
            ++bells_;
        } else if (ch == TW_BS) {
            col = col > 0 ? col - 1 : 0;
        } else if (ch == TW_LF) {
            new_line = true;
        } else if (ch == TW_CR) {
            col = 0;
        } else {
            write(offset(shown_, col, row), ch, 0, 1, true);
            // The BIOS wraps only when the next column is the column count,
            // and its column is a byte.
            col = (col + 1) % 256;
            if (col == columns_ % 256) {
                col = 0;
                new_line = true;
            }
        }
        // It scrolls only from the last row, and its row is a byte too.
        if (new_line && row == rows_ - 1) {
            scroll_up_one_line(static_cast<uint8_t>(cell_at(offset(shown_, col, row)) >> 8));
        } else if (new_line) {
            row = (row + 1) % 256;
        }
        col_[shown_] = static_cast<uint8_t>(col);
        row_[shown_] = static_cast<uint8_t>(row);
    }

    int mode_ = 3, columns_ = 80, rows_ = 25, page_bytes_ = 4096;
    std::vector<uint8_t> bytes_;
    // The first and last column written on each grid row of every page
    // since the last clear; none when first > last.
    struct Written {
        int first = 256, last = -1;
    };
    std::vector<Written> written_;
    uint8_t col_[kPages] = {}, row_[kPages] = {};
    int shown_ = 0;
    uint8_t shape_start_ = 6, shape_end_ = 7;
    long bells_ = 0;
    bool pen_ = false;
    uint16_t pen_col_ = 0;
    uint8_t pen_line_ = 0, pen_col_char_ = 0, pen_row_char_ = 0;
};

// The display under test and its model, changed together.
struct Pair {
    std::unique_ptr<SimulatedDisplay> display;
    std::unique_ptr<ReferenceDisplay> model;
};

int any_int(ByteReader &in) {
    const uint32_t high = in.word();
    return static_cast<int>(high << 16 | in.word());
}

// A size from below 1 to above 256 (the display clamps it); mostly small
// ones, which run fast.
int any_size(ByteReader &in) {
    const int b = in.byte();
    return b >= 0xF0 ? 250 + (b & 0x0F) : b % 90 - 4;
}

void make_display(Pair &pair, ByteReader &in) {
    const int mode = static_cast<int8_t>(in.byte());
    int columns = any_size(in);
    int rows = any_size(in);
    // At most one long side: a display with two is slow to make and reaches
    // nothing that one long side does not.
    if (columns > 30 && rows > 30) {
        int &shorter = columns < rows ? columns : rows;
        shorter %= 31;
    }
    if (pair.model != nullptr) {
        pair.model->check_damage(*pair.display);
    }
    pair.display.reset(); // its destructor gives the default provider back
    pair.display = std::make_unique<SimulatedDisplay>(mode, columns, rows);
    pair.model = std::make_unique<ReferenceDisplay>(mode, columns, rows);
    pair.display->install();
}

// A video service with the registers the PC's service takes: the model is
// given them, the display gets them from the int10_* operation, on the
// operations' direct path to an installed display, and the result must be
// the model's.
void call_service(Pair &pair, ByteReader &in) {
    ReferenceDisplay &model = *pair.model;
    const auto low = [](int16_t v) { return static_cast<uint16_t>(v & 0xFF); };
    const auto pair_of = [&](int16_t high, int16_t lo) {
        return static_cast<uint16_t>(low(high) << 8 | low(lo));
    };
    const auto expect = [&](uint8_t service, VideoRegisters regs) {
        regs.ax = static_cast<uint16_t>((regs.ax & 0xFF) | service << 8);
        model.service(regs);
        return regs;
    };
    switch (in.between(0, 15)) {
    case 0: {
        const VideoRegisters r = expect(0x0F, {});
        check(int10_get_mode() == static_cast<int8_t>(r.ax & 0xFF), "get mode differs");
        break;
    }
    case 1: {
        // Mode numbers with bit 7 and unknown ones as often as the rest.
        const int16_t mode =
            in.one_in(2) ? static_cast<int16_t>(in.between(0, 15) | (in.byte() & kModeKeepMemory))
                         : in.any_int16();
        expect(0x00, {low(mode), 0, 0, 0});
        int10_set_mode(mode);
        break;
    }
    case 2: {
        const int16_t start = in.any_int16(), end = in.any_int16();
        expect(0x01, {0, 0, pair_of(start, end), 0});
        int10_set_cursor_type(start, end);
        break;
    }
    case 3: {
        // Positions near the grid's edges as often as anywhere.
        const int16_t col = in.one_in(2) ? static_cast<int16_t>(in.between(0, 90)) : in.any_int16();
        const int16_t row = in.one_in(2) ? static_cast<int16_t>(in.between(0, 30)) : in.any_int16();
        const int16_t page = static_cast<int16_t>(in.between(0, 9) | (in.byte() & 0xF0) << 8);
        expect(0x02, {0, pair_of(page, 0), 0, pair_of(row, col)});
        int10_set_cursor_pos(col, row, page);
        break;
    }
    case 4: {
        const int16_t page = in.any_int16();
        const VideoRegisters r = expect(0x03, {0, pair_of(page, 0), 0, 0});
        check(int10_get_cursor_pos(page) == r.dx, "get cursor differs");
        break;
    }
    case 5: {
        LightPenReading pen = {in.any_int16(), in.any_int16(), in.any_int16(), in.any_int16()};
        const VideoRegisters r = expect(0x04, {});
        check(int10_read_light_pen(&pen) == ((r.ax >> 8) != 0 ? 1 : 0), "light pen differs");
        break;
    }
    case 6: {
        const int16_t page = in.any_int16();
        expect(0x05, {low(page), 0, 0, 0});
        int10_select_page(page);
        break;
    }
    case 7:
    case 8: {
        const ScrollRect rect = {in.any_int16(), in.any_int16(), in.any_int16(), in.any_int16()};
        const int16_t lines = in.any_int16();
        const uint16_t attr = in.word();
        const bool up = in.one_in(2);
        expect(up ? 0x06 : 0x07,
               {low(lines), static_cast<uint16_t>(low(static_cast<int16_t>(attr)) << 8),
                pair_of(rect.top, rect.left), pair_of(rect.bottom, rect.right)});
        if (up) {
            int10_scroll_up(&rect, lines, attr);
        } else {
            int10_scroll_down(&rect, lines, attr);
        }
        break;
    }
    case 9: {
        const int16_t page = in.any_int16();
        const VideoRegisters r = expect(0x08, {0, pair_of(page, 0), 0, 0});
        check(int10_read_cell(page) == r.ax, "read cell differs");
        break;
    }
    case 10:
    case 11: {
        const Cell cell = in.word();
        const int16_t page = in.any_int16();
        // Counts of 1, counts that reach the next rows and pages, any count.
        const int pick = in.between(0, 3);
        const int16_t count = pick == 0   ? 1
                              : pick == 1 ? static_cast<int16_t>(in.between(0, 4200))
                                          : in.any_int16();
        const bool keep = in.one_in(2);
        expect(keep ? 0x0A : 0x09, {cell, pair_of(page, static_cast<int16_t>(cell >> 8)),
                                    static_cast<uint16_t>(count), 0});
        if (keep) {
            int10_write_char(cell, page, count);
        } else {
            int10_write_cell(cell, page, count);
        }
        break;
    }
    case 12:
    case 13: {
        // Teletype output: the controls as often as the rest.
        static const uint8_t kControls[] = {TW_BEL, TW_BS, TW_LF, TW_CR};
        const int16_t ch = in.one_in(2) ? kControls[in.between(0, 3)] : in.any_int16();
        const int16_t page = in.any_int16(), colour = in.any_int16();
        expect(0x0E, {low(ch), pair_of(page, colour), 0, 0});
        int10_teletype(ch, page, colour);
        break;
    }
    case 14: {
        const int16_t colour = in.any_int16(), col = in.any_int16(), row = in.any_int16();
        const VideoRegisters r =
            expect(0x0D, {low(colour), 0, static_cast<uint16_t>(col), static_cast<uint16_t>(row)});
        check(int10_read_pixel(colour, col, row) == static_cast<int8_t>(r.ax & 0xFF),
              "read pixel differs");
        break;
    }
    default:
        int10_set_palette(in.any_int16(), in.any_int16());
        int10_write_pixel(in.any_int16(), in.any_int16(), in.any_int16());
        break;
    }
}

// A provider between the screen layer and the display that gives the model
// the very registers the display gets and compares the answers.
void tee(VideoRegisters *regs, void *context) {
    Pair &pair = *static_cast<Pair *>(context);
    VideoRegisters expected = *regs;
    pair.model->service(expected);
    pair.display->service(*regs);
    check(std::memcmp(regs, &expected, sizeof expected) == 0,
          "a service answers with other registers than the model");
}

void call_screen(Pair &pair, ByteReader &in) {
    int10_set_provider(tee, &pair);
    switch (in.between(0, 7)) {
    case 0:
        scr_put_cell(in.any_int16(), in.any_int16(), in.word());
        break;
    case 1:
        scr_put_cells(in.any_int16(), in.any_int16(), in.any_int16(), in.word());
        break;
    case 2:
        scr_get_cell(in.any_int16(), in.any_int16());
        break;
    case 3:
        scr_move_cursor(in.any_int16(), in.any_int16());
        break;
    case 4:
        scr_get_cursor();
        break;
    case 5:
        scr_get_page();
        break;
    case 6:
        scr_select_page(in.any_int16());
        break;
    default:
        // Callers leave scr_page to scr_select_page; the services must
        // take any page all the same.
        scr_page = in.any_int16();
        break;
    }
    pair.display->install();
}

bool vga_service_number(unsigned ah) {
    return (ah >= INT10_PALETTE_SERVICES && ah <= INT10_WRITE_STRING) ||
           ah == INT10_DISPLAY_COMBINATION;
}

void raw_service(Pair &pair, ByteReader &in) {
    VideoRegisters regs = {in.word(), in.word(), in.word(), in.word()};
    // The services the display knows far more often than AH's other values.
    if (in.one_in(2)) {
        regs.ax = static_cast<uint16_t>((regs.ax & 0xFF) | in.between(0, 15) << 8);
    }
    // The later services are the VGA display's, below.
    if (vga_service_number(regs.ax >> 8)) {
        regs.ax = static_cast<uint16_t>(regs.ax ^ 0x4000);
    }
    tee(&regs, &pair);
}

// The EGA and VGA services, and the older ones among them, on a display
// of their own: tables from the input in a buffer as large as any service
// reads (13h: 65535 pairs), then the invariants of its layout: the rows
// and the pages fit in memory, the shown page is one of them, every row
// of a page's grid and every damage span lies on it, and what a function
// sets reads back.
struct VgaDisplay {
    SimulatedDisplay display;
    std::vector<uint8_t> buffer = std::vector<uint8_t>(2 * 65536);
};

void vga_service(VgaDisplay &vga, ByteReader &in) {
    SimulatedDisplay &display = vga.display;
    static constexpr uint8_t kServices[] = {0x00, 0x02, 0x05, 0x06, 0x09, 0x0E, 0x10,
                                            0x11, 0x12, 0x13, 0x1A, 0x05, 0x0E};
    VideoRegisters regs = {in.word(), in.word(), in.word(), in.word()};
    const uint8_t ah = kServices[in.between(0, sizeof kServices - 1)];
    regs.ax =
        static_cast<uint16_t>(ah << 8 | (in.one_in(2) ? in.between(0, 0x1A) : regs.ax & 0xFF));
    if (ah == 0x12 && in.one_in(2)) {
        regs.bx = static_cast<uint16_t>((regs.bx & 0xFF00) | (in.one_in(2) ? 0x10 : 0x30));
    }
    if (ah != 0x13 && in.one_in(2)) {
        regs.cx &= 0x1FF; // counts near the tables' sizes
    }
    const size_t fill = std::min<size_t>(in.between(0, 64), vga.buffer.size());
    for (size_t i = 0; i < fill; ++i) {
        vga.buffer[i] = in.byte();
    }
    regs.buffer = in.one_in(8) ? nullptr : vga.buffer.data();
    const VideoRegisters sent = regs;
    display.service(regs);

    const auto al = static_cast<unsigned>(sent.ax & 0xFF);
    const auto bl = static_cast<unsigned>(sent.bx & 0xFF);
    if (ah == 0x10 && al == 0x00 && bl < 16) {
        check(display.palette_register(static_cast<int>(bl)) == (sent.bx >> 8 & 0x3F),
              "a palette register does not read back");
    }
    if (ah == 0x10 && al == 0x10 && sent.bx < 256) {
        const SimulatedDisplay::Rgb6 rgb = display.colour_register(sent.bx);
        check(rgb[0] == (sent.dx >> 8 & 0x3F) && rgb[1] == (sent.cx >> 8 & 0x3F) &&
                  rgb[2] == (sent.cx & 0x3F),
              "a colour register does not read back");
    }
    const size_t memory = display.memory().size();
    check(display.rows() >= 1 && display.rows() <= 255, "rows out of range");
    check(display.pages() >= 1 && display.pages() <= SimulatedDisplay::kPages,
          "pages out of range");
    check(static_cast<size_t>(display.pages()) * static_cast<size_t>(display.page_cells()) <=
              memory,
          "the pages do not fit in memory");
    check(display.page_cells() >= display.columns() * display.rows(),
          "a page is smaller than its grid");
    check(display.active_page() < display.pages(), "the shown page is not a page");
    for (int page = 0; page < display.pages(); ++page) {
        for (int row = 0; row < display.rows(); ++row) {
            check(display.row_cells(page, row).size() == static_cast<size_t>(display.columns()),
                  "a row of a page's grid is short");
        }
        for (const SimulatedDisplay::DirtySpan &span : display.damage(page)) {
            check(span.empty() || (span.first >= 0 && span.last < display.columns()),
                  "damage off the grid");
        }
    }
    for (int colour = 0; colour < 16; ++colour) {
        check(display.attribute_rgb(colour) <= 0xFFFFFF, "a colour past 24 bits");
    }
}

void use_accessors(Pair &pair, ByteReader &in) {
    SimulatedDisplay &display = *pair.display;
    ReferenceDisplay &model = *pair.model;
    switch (in.between(0, 5)) {
    case 0: {
        const int page = any_int(in), col = any_int(in), row = any_int(in);
        check(display.cell(page, col, row) == model.cell(page, col, row), "cell differs");
        break;
    }
    case 1: {
        const int page = any_int(in), col = any_int(in), row = any_int(in);
        const Cell c = in.word();
        display.set_cell(page, col, row, c);
        model.set_cell(page, col, row, c);
        break;
    }
    case 2: {
        const int page = any_int(in), row = any_int(in);
        const auto cells = display.row_cells(page, row);
        for (size_t col = 0; col < cells.size(); ++col) {
            check(cells[col] == model.cell(page, static_cast<int>(col), row), "a row differs");
        }
        const bool on_grid = page >= 0 && page < 8 && row >= 0 && row < display.rows();
        check(cells.size() == (on_grid ? static_cast<size_t>(display.columns()) : 0u),
              "a row has the wrong length");
        break;
    }
    case 3: {
        const int page = in.one_in(4) ? any_int(in) : in.between(0, 7);
        model.check_damage(display);
        display.clear_damage(page);
        model.clear_damage(page);
        break;
    }
    case 4:
        check(display.cursor_col(any_int(in)) >= 0 && display.cursor_row(any_int(in)) >= 0,
              "a cursor is negative");
        break;
    default: {
        const uint16_t pixel_col = in.word();
        const uint8_t line = in.byte(), col = in.byte(), row = in.byte();
        display.trigger_light_pen(pixel_col, line, col, row);
        model.trigger_light_pen(pixel_col, line, col, row);
        break;
    }
    }
}

// Services that change nothing, for the built-in default display, which
// lives on from one input to the next.
void query_default_display(ByteReader &in) {
    int10_set_provider(nullptr, nullptr);
    switch (in.between(0, 3)) {
    case 0:
        int10_get_mode();
        break;
    case 1:
        int10_get_cursor_pos(in.any_int16());
        break;
    case 2:
        int10_read_cell(in.any_int16());
        break;
    default:
        int10_read_pixel(in.any_int16(), in.any_int16(), in.any_int16());
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    ByteReader in({data, size});
    Pair pair;
    make_display(pair, in);
    VgaDisplay vga;
    scr_page = 0;
    while (!in.empty()) {
        // Shares of 128: raw services (a quarter of them on the VGA
        // display) and the int10_* operations 32 each, the screen layer 32,
        // the accessors 16, the default display 15, a new display 1 (making
        // one is slow).
        const int pick = in.between(0, 127);
        if (pick < 8) {
            vga_service(vga, in);
        } else if (pick < 32) {
            raw_service(pair, in);
        } else if (pick < 64) {
            call_service(pair, in);
        } else if (pick < 96) {
            call_screen(pair, in);
        } else if (pick < 112) {
            use_accessors(pair, in);
        } else if (pick < 127) {
            query_default_display(in);
            pair.display->install();
        } else {
            make_display(pair, in);
        }
        pair.model->compare(*pair.display);
    }
    pair.model->check_damage(*pair.display);
    pair.display.reset();
    scr_page = 0;
    return 0;
}

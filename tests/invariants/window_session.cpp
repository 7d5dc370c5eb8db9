#include "window_session.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "byte_reader.h"
#include "display_fixture.h"
#include <textwin/screen.h>
#include <textwin/simulated_display.h>
#include <textwin/window.h>

using namespace textwin;

namespace {

constexpr int kMaxWindows = 8;
constexpr int kRecentShown = 12;

enum Op {
    kOpen,
    kClose,
    kClear,
    kStatus,
    kGoto,
    kCursorWord,
    kPutGlyph,
    kPutc,
    kPuts,
    kPutText,
    kPrintf,
    kPrintfAt,
    kReadText,
    kReadChar,
    kInsertLine,
    kDeleteLine,
    kScrollUp,
    kEraseEol,
    kDeleteChar,
    kInsertChar,
    kCursorKey,
    kSetField,
    kOpenShortOfMemory,
    kSelectPage,
    kScreenWrite,
    kOpCount
};

const char *const kOpNames[kOpCount] = {
    "win_open",
    "win_close",
    "win_clear",
    "win_status",
    "win_goto",
    "win_cursor_word",
    "win_put_glyph",
    "win_putc",
    "win_puts",
    "win_put_text",
    "win_printf",
    "win_printf_at",
    "win_read_text",
    "win_read_char",
    "win_insert_line",
    "win_delete_line",
    "win_scroll_up",
    "win_erase_eol",
    "win_delete_char",
    "win_insert_char",
    "win_cursor_key",
    "set field",
    "win_open short of memory",
    "scr_select_page",
    "screen write",
};

// The allocator the session installs: it counts the blocks held and fails
// the allocation that fail_countdown reaches.
int live_blocks = 0;
int fail_countdown = 0;

void *counting_alloc(size_t count, size_t size) {
    if (fail_countdown > 0 && --fail_countdown == 0) {
        return nullptr;
    }
    void *block = std::calloc(count, size);
    if (block != nullptr) {
        ++live_blocks;
    }
    return block;
}

void counting_free(void *block) {
    if (block != nullptr) {
        --live_blocks;
    }
    std::free(block);
}

bool is_status(uint16_t value) {
    switch (value) {
    case 0x0000:
    case 0xC000:
    case 0xA000:
    case 0x9000:
    case 0x8800:
    case 0xD000:
    case 0xC800:
    case 0xB000:
    case 0xA800:
        return true;
    default:
        return false;
    }
}

// Text for the log of operations: printable ASCII as itself, the rest as
// \xNN.
std::string printable(const std::string &text) {
    std::string shown;
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 0x20 && code < 0x7F && c != '\\') {
            shown += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", code);
            shown += escape;
        }
    }
    return shown;
}

WinStatus printf_through_va_list(Window *w, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
WinStatus printf_through_va_list(Window *w, const char *format, ...) {
    va_list args;
    va_start(args, format);
    const WinStatus status = win_vprintf(w, format, args);
    va_end(args);
    return status;
}

// A frame rectangle: corner and interior size, as win_open takes them.
struct Frame {
    int16_t left, top, width, height;
};

// An inclusive rectangle of screen cells; empty when right < left.
struct Area {
    int left, top, right, bottom;
    bool holds(int col, int row) const {
        return col >= left && col <= right && row >= top && row <= bottom;
    }
};

constexpr Area kNowhere = {0, 0, -1, -1};

Area frame_area(const Frame &frame) {
    return {frame.left, frame.top, frame.left + frame.width + 1, frame.top + frame.height + 1};
}

Area interior_area(const Window *w) {
    return {w->left + 1, w->top + 1, w->left + w->width, w->top + w->height};
}

struct OpenWindow {
    Window *w;
    std::vector<Cell> under;    // the frame rectangle at open, row by row
    int cursor_col, cursor_row; // the hardware cursor of scr_page at open
};

class Session {
  public:
    Session(const SessionGeometry &geometry, std::span<const uint8_t> bytes)
        : display_(geometry.mode, std::max(geometry.columns, 3), std::max(geometry.rows, 3)),
          in_(bytes), cover_(static_cast<size_t>(display_.columns() * display_.rows()), 0) {}

    SessionResult run(int max_operations);

  private:
    // ---- checks ----
    void fail(const std::string &what);
    void expect(bool holds, const char *what) {
        if (!holds) {
            fail(what);
        }
    }
    void expect_status(uint16_t value) { expect(is_status(value), "result is no WinStatus"); }
    std::vector<Cell> page_cells() const;
    std::vector<Cell> frame_cells(const Frame &frame) const;
    void check_changes();

    // ---- choices ----
    Window *some_window() {
        return open_[static_cast<size_t>(in_.between(0, static_cast<int>(open_.size()) - 1))].w;
    }
    int16_t coordinate(int extent) {
        return in_.one_in(16) ? in_.any_int16() : static_cast<int16_t>(in_.between(-3, extent + 4));
    }
    int16_t character(const int *controls, int count);
    std::string text(int max_length);
    Frame frame_on_screen();
    void cover(const Frame &frame, int by);
    Op next_op();

    // ---- operations ----
    void perform(Op op);
    void open();
    void open_short_of_memory();
    void close();
    void read_text(Window *w);
    void read_char(Window *w);
    void print(Window *w);
    void set_field(Window *w);
    void select_page();
    void screen_write();
    void note(const char *format, ...) __attribute__((format(printf, 2, 3)));

    SimulatedDisplay display_;
    ByteReader in_;
    std::vector<OpenWindow> open_;
    std::vector<int> cover_;       // per cell of the page: the open frames on it
    std::vector<Cell> baseline_;   // the page's cells when the first window opened
    std::vector<Cell> shown_;      // the page's cells after the last check
    Area may_change_ = kNowhere;   // where the operation under way may change cells
    DisplaySnapshot before_first_; // the whole display then
    std::deque<std::string> recent_;
    std::string failure_;
    int operations_ = 0;
    int deepest_ = 0;
    bool performed_[kOpCount] = {};
};

void Session::note(const char *format, ...) {
    char line[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    recent_.emplace_back(line);
    if (recent_.size() > kRecentShown) {
        recent_.pop_front();
    }
}

void Session::fail(const std::string &what) {
    if (!failure_.empty()) {
        return;
    }
    char where[120];
    std::snprintf(where, sizeof where, "after %d operations on a %dx%d display in mode %d",
                  operations_, display_.columns(), display_.rows(), display_.mode());
    failure_ = what + " (" + where + "); last operations:";
    for (const std::string &line : recent_) {
        failure_ += "\n  " + line;
    }
}

std::vector<Cell> Session::page_cells() const {
    std::vector<Cell> cells;
    cells.reserve(cover_.size());
    for (int row = 0; row < display_.rows(); ++row) {
        for (int col = 0; col < display_.columns(); ++col) {
            cells.push_back(display_.cell(scr_page, col, row));
        }
    }
    return cells;
}

std::vector<Cell> Session::frame_cells(const Frame &frame) const {
    std::vector<Cell> cells;
    for (int row = frame.top; row <= frame.top + frame.height + 1; ++row) {
        for (int col = frame.left; col <= frame.left + frame.width + 1; ++col) {
            cells.push_back(display_.cell(scr_page, col, row));
        }
    }
    return cells;
}

// Checks the cells the last operation changed: each lies where that
// operation may write (the interior of the window it was asked of; the frame
// rectangle for open and close), and none outside every open frame differs
// from before the first window opened. Every change to a cell marks it
// damaged, so only the damaged spans need a look; the comparison of the
// whole display when the last window closes backs this up.
void Session::check_changes() {
    if (open_.empty() && may_change_.right < 0) {
        return;
    }
    const auto damage = display_.damage(scr_page);
    for (int row = 0; row < display_.rows(); ++row) {
        const SimulatedDisplay::DirtySpan span = damage[static_cast<size_t>(row)];
        for (int col = span.first; col <= span.last; ++col) {
            const size_t i = static_cast<size_t>(row * display_.columns() + col);
            const Cell now = display_.cell(scr_page, col, row);
            const char *broken = nullptr;
            if (now != shown_[i] && !may_change_.holds(col, row)) {
                broken = "a change outside the area the operation may write";
            } else if (cover_[i] == 0 && now != baseline_[i]) {
                broken = "a change outside every open frame";
            }
            if (broken != nullptr) {
                char what[120];
                std::snprintf(what, sizeof what, "%s, at cell (%d, %d)", broken, col, row);
                fail(what);
                return;
            }
            shown_[i] = now;
        }
    }
    display_.clear_damage(scr_page);
}

int16_t Session::character(const int *controls, int count) {
    // Control codes are rare among random words; pick them often, with any
    // high byte, which must not count.
    const int pick = in_.between(0, 2 * count - 1);
    if (pick < count) {
        return static_cast<int16_t>(in_.byte() << 8 | controls[pick]);
    }
    return in_.any_int16();
}

std::string Session::text(int max_length) {
    std::string s;
    const int length = in_.between(0, max_length);
    for (int i = 0; i < length; ++i) {
        const char c = static_cast<char>(in_.byte());
        if (c != '\0') {
            s += c;
        }
    }
    return s;
}

Op Session::next_op() {
    if (open_.empty()) {
        // Page and screen changes only while no window is open, since each
        // window acts on scr_page at each call.
        static const Op kWithoutWindows[] = {kOpen,       kOpen,        kOpen,
                                             kSelectPage, kScreenWrite, kOpenShortOfMemory};
        return kWithoutWindows[in_.between(0, 5)];
    }
    // Opening and closing get two shares each, so windows nest and unwind.
    const int pick = in_.between(0, kOpCount + 1);
    Op op = pick == kOpCount ? kOpen : pick == kOpCount + 1 ? kClose : static_cast<Op>(pick);
    if (op == kSelectPage || op == kScreenWrite) {
        op = kGoto;
    } else if (op == kOpen && open_.size() >= kMaxWindows) {
        op = kClose;
    }
    return op;
}

// Any frame that lies on the screen, at least 1 x 1 inside.
Frame Session::frame_on_screen() {
    Frame frame;
    frame.width = static_cast<int16_t>(in_.between(1, display_.columns() - 2));
    frame.height = static_cast<int16_t>(in_.between(1, display_.rows() - 2));
    frame.left = static_cast<int16_t>(in_.between(0, display_.columns() - 2 - frame.width));
    frame.top = static_cast<int16_t>(in_.between(0, display_.rows() - 2 - frame.height));
    return frame;
}

void Session::cover(const Frame &frame, int by) {
    for (int row = frame.top; row <= frame.top + frame.height + 1; ++row) {
        for (int col = frame.left; col <= frame.left + frame.width + 1; ++col) {
            cover_[static_cast<size_t>(row * display_.columns() + col)] += by;
        }
    }
}

void Session::open() {
    const Frame frame = frame_on_screen();
    BorderSet border;
    border.top_left = in_.word();
    border.top_right = in_.word();
    border.bottom_left = in_.word();
    border.bottom_right = in_.word();
    border.vertical = in_.word();
    border.horizontal = in_.word();
    const uint16_t attr = in_.word();
    note("win_open %d,%d %dx%d attr %04x", frame.left, frame.top, frame.width, frame.height, attr);

    if (open_.empty()) {
        baseline_ = page_cells();
        shown_ = baseline_;
        before_first_ = snapshot(display_);
        display_.clear_damage(scr_page);
    }
    may_change_ = frame_area(frame);
    OpenWindow opened{nullptr, {}, display_.cursor_col(scr_page), display_.cursor_row(scr_page)};
    opened.under = frame_cells(frame);
    opened.w = win_open(&border, frame.left, frame.top, frame.width, frame.height, attr);
    if (opened.w == nullptr) {
        fail("win_open returned NULL with memory to spare");
        return;
    }
    cover(frame, 1);
    open_.push_back(std::move(opened));
    deepest_ = std::max(deepest_, static_cast<int>(open_.size()));
}

void Session::open_short_of_memory() {
    const Frame frame = frame_on_screen();
    const BorderSet border = {0x1FC9, 0x1FBB, 0x1FC8, 0x1FBC, 0x1FBA, 0x1FCD};
    // The record (1) or the save buffer (2).
    fail_countdown = in_.between(1, 2);
    note("win_open %d,%d %dx%d failing allocation %d", frame.left, frame.top, frame.width,
         frame.height, fail_countdown);
    const std::vector<Cell> before = page_cells();
    const int cursor_col = display_.cursor_col(scr_page);
    const int cursor_row = display_.cursor_row(scr_page);
    const int held = live_blocks;
    Window *w = win_open(&border, frame.left, frame.top, frame.width, frame.height, 0x1E);
    fail_countdown = 0;
    expect(w == nullptr, "win_open short of memory returned a window");
    expect(live_blocks == held, "win_open short of memory kept a block");
    expect(page_cells() == before && display_.cursor_col(scr_page) == cursor_col &&
               display_.cursor_row(scr_page) == cursor_row,
           "win_open short of memory changed the page or its cursor");
    if (w != nullptr) {
        win_close(w);
    }
}

void Session::close() {
    OpenWindow top = std::move(open_.back());
    open_.pop_back();
    const Frame frame = {top.w->left, top.w->top, top.w->width, top.w->height};
    note("win_close %d,%d %dx%d", frame.left, frame.top, frame.width, frame.height);
    may_change_ = frame_area(frame);
    win_close(top.w);
    expect(frame_cells(frame) == top.under,
           "win_close did not put back the frame rectangle as it was at open");
    expect(display_.cursor_col(scr_page) == top.cursor_col &&
               display_.cursor_row(scr_page) == top.cursor_row,
           "win_close did not put back the hardware cursor");
    cover(frame, -1);
    if (open_.empty()) {
        expect(snapshot(display_) == before_first_,
               "the display differs from before the first window opened");
    }
}

void Session::read_text(Window *w) {
    const uint16_t max = in_.one_in(8) ? in_.word() : static_cast<uint16_t>(in_.between(0, 12));
    note("win_read_text at %d,%d max %u", w->col, w->row, max);
    const bool inside = win_status(w) == 0;
    // Exactly the bytes the contract asks of the caller, so that a write
    // past them is caught.
    const size_t need =
        inside ? std::min<size_t>(max, static_cast<size_t>(w->width - w->col + 1)) + 1 : 1;
    std::vector<char> buffer(need, '\x55');
    const int16_t count = win_read_text(w, buffer.data(), max);
    if (!inside) {
        expect(count == 0 && buffer[0] == '\x55', "win_read_text outside touched the buffer");
        return;
    }
    expect(count == static_cast<int16_t>(need - 1) && buffer[need - 1] == '\0',
           "win_read_text stored the wrong count");
    for (int16_t i = 0; i < count && i < static_cast<int16_t>(need - 1); ++i) {
        const Cell shown = display_.cell(scr_page, w->left + w->col + i, w->top + w->row);
        expect(static_cast<uint8_t>(buffer[static_cast<size_t>(i)]) == (shown & 0xFF),
               "win_read_text returned a character the page does not show");
    }
}

void Session::read_char(Window *w) {
    note("win_read_char at %d,%d", w->col, w->row);
    const WinStatus status = win_status(w);
    const int16_t result = win_read_char(w);
    if (status != 0) {
        expect(static_cast<uint16_t>(result) == status, "win_read_char outside gave no status");
        return;
    }
    const Cell shown = display_.cell(scr_page, w->left + w->col, w->top + w->row);
    expect(result == (shown & 0xFF), "win_read_char returned a character the page does not show");
}

void Session::print(Window *w) {
    const std::string t = text(24);
    WinStatus status = 0;
    switch (in_.between(0, 3)) {
    case 0:
        note("win_printf %%s \"%s\"", printable(t).c_str());
        status = win_printf(w, "%s", t.c_str());
        break;
    case 1: {
        // Padding far beyond the 511 characters the buffer holds.
        const int pad = in_.between(0, 700);
        note("win_printf %%*s %d", pad);
        status = win_printf(w, "%*s", pad, t.c_str());
        break;
    }
    case 2: {
        const unsigned u = in_.word();
        const int c = in_.byte();
        const int d = in_.any_int16();
        note("win_printf %%u%%c%%d %u %d %d", u, c, d);
        status = win_printf(w, "%u%c%d\r\n", u, c, d);
        break;
    }
    default:
        note("win_vprintf \"%s\"", printable(t).c_str());
        status = printf_through_va_list(w, "%s|%x", t.c_str(), static_cast<unsigned>(t.size()));
        break;
    }
    expect_status(status);
    expect(std::memchr(win_format_buffer, '\0', sizeof win_format_buffer) != nullptr,
           "win_format_buffer holds no NUL");
}

void Session::set_field(Window *w) {
    const int16_t value = in_.any_int16();
    switch (in_.between(0, 3)) {
    case 0:
        w->col = in_.one_in(2) ? value : coordinate(w->width);
        note("col = %d", w->col);
        break;
    case 1:
        w->row = in_.one_in(2) ? value : coordinate(w->height);
        note("row = %d", w->row);
        break;
    case 2:
        w->hoffset = in_.one_in(2) ? value : static_cast<int16_t>(in_.between(-10, 10));
        note("hoffset = %d", w->hoffset);
        break;
    default:
        w->attr = static_cast<uint16_t>(value);
        note("attr = %04x", w->attr);
        break;
    }
}

void Session::select_page() {
    const int16_t page = in_.one_in(4) ? in_.any_int16() : static_cast<int16_t>(in_.between(0, 8));
    note("scr_select_page %d", page);
    const int16_t shown = scr_select_page(page);
    expect(shown == -1 || (shown >= 0 && shown <= 7 && shown == scr_page),
           "scr_select_page gave a page it did not select");
    // The windows' scrolls go to the shown page and everything else to
    // scr_page: the two must agree.
    expect(display_.active_page() == scr_page, "the shown page is not scr_page");
}

// With no window open: the screen and the cursors change under the next
// windows, through the screen layer, with any values.
void Session::screen_write() {
    const int16_t col = coordinate(display_.columns());
    const int16_t row = coordinate(display_.rows());
    const Cell cell = in_.word();
    switch (in_.between(0, 3)) {
    case 0:
        note("scr_put_cell %d,%d %04x", col, row, cell);
        scr_put_cell(col, row, cell);
        break;
    case 1: {
        const int16_t count = coordinate(display_.columns());
        note("scr_put_cells %d,%d x%d %04x", col, row, count, cell);
        scr_put_cells(col, row, count, cell);
        break;
    }
    case 2:
        note("scr_move_cursor %d,%d", col, row);
        scr_move_cursor(col, row);
        break;
    default:
        note("cursor shape %d..%d", col, row);
        int10_set_cursor_type(col, row);
        break;
    }
}

void Session::perform(Op op) {
    performed_[op] = true;
    may_change_ = kNowhere;
    switch (op) {
    case kOpen:
        open();
        return;
    case kClose:
        close();
        return;
    case kOpenShortOfMemory:
        open_short_of_memory();
        return;
    case kSelectPage:
        select_page();
        return;
    case kScreenWrite:
        screen_write();
        return;
    default:
        break;
    }

    Window *w = some_window();
    if (op != kSetField) {
        may_change_ = interior_area(w);
    }
    switch (op) {
    case kClear:
        note("win_clear");
        win_clear(w);
        break;
    case kStatus:
        note("win_status at %d,%d", w->col, w->row);
        expect_status(win_status(w));
        break;
    case kGoto: {
        const int16_t col = coordinate(w->width);
        const int16_t row = coordinate(w->height);
        note("win_goto %d,%d", col, row);
        expect_status(win_goto(w, col, row));
        break;
    }
    case kCursorWord:
        note("win_cursor_word at %d,%d", w->col, w->row);
        win_cursor_word(w);
        break;
    case kPutGlyph: {
        const int16_t ch = in_.any_int16();
        note("win_put_glyph %04x at %d,%d", static_cast<uint16_t>(ch), w->col, w->row);
        expect_status(win_put_glyph(w, ch));
        break;
    }
    case kPutc: {
        static const int controls[] = {0x0C, 0x09, 0x7F, 0x08, 0x0A, 0x0D};
        const int16_t ch = character(controls, 6);
        note("win_putc %04x at %d,%d", static_cast<uint16_t>(ch), w->col, w->row);
        const uint16_t status = win_putc(w, ch);
        // After DEL left of column 1 the result is not meaningful.
        if ((ch & 0xFF) != 0x7F) {
            expect_status(status);
        }
        break;
    }
    case kPuts: {
        const std::string t = text(40);
        note("win_puts \"%s\" at %d,%d", printable(t).c_str(), w->col, w->row);
        expect_status(win_puts(w, t.c_str()));
        break;
    }
    case kPutText: {
        const std::string t = text(40);
        note("win_put_text \"%s\" at %d,%d", printable(t).c_str(), w->col, w->row);
        expect_status(win_put_text(w, t.c_str()));
        break;
    }
    case kPrintf:
        print(w);
        break;
    case kPrintfAt: {
        const int16_t col = coordinate(w->width);
        const int16_t row = coordinate(w->height);
        const std::string t = text(24);
        note("win_printf_at %d,%d \"%s\"", col, row, printable(t).c_str());
        expect_status(win_printf_at(col, row, w, "%s", t.c_str()));
        break;
    }
    case kReadText:
        read_text(w);
        break;
    case kReadChar:
        read_char(w);
        break;
    case kInsertLine:
        note("win_insert_line at %d,%d", w->col, w->row);
        expect_status(win_insert_line(w));
        break;
    case kDeleteLine:
        note("win_delete_line at %d,%d", w->col, w->row);
        expect_status(win_delete_line(w));
        break;
    case kScrollUp:
        note("win_scroll_up at %d,%d", w->col, w->row);
        win_scroll_up(w);
        break;
    case kEraseEol:
        note("win_erase_eol at %d,%d", w->col, w->row);
        expect_status(win_erase_eol(w));
        break;
    case kDeleteChar:
        note("win_delete_char at %d,%d", w->col, w->row);
        expect_status(win_delete_char(w));
        break;
    case kInsertChar: {
        static const int controls[] = {0x08, 0x09, 0x0A, 0x0D};
        const int16_t ch = character(controls, 4);
        note("win_insert_char %04x at %d,%d", static_cast<uint16_t>(ch), w->col, w->row);
        expect_status(win_insert_char(w, ch));
        break;
    }
    case kCursorKey: {
        const uint16_t scan =
            in_.one_in(4) ? in_.word() : static_cast<uint16_t>(in_.between(0x46, 0x51));
        note("win_cursor_key %04x at %d,%d", scan, w->col, w->row);
        const int16_t result = win_cursor_key(w, scan);
        expect(result == 0 || result == -1, "win_cursor_key gave neither 0 nor -1");
        break;
    }
    case kSetField:
        set_field(w);
        break;
    default:
        break;
    }
}

SessionResult Session::run(int max_operations) {
    win_set_allocator(counting_alloc, counting_free);
    live_blocks = 0;
    fail_countdown = 0;
    // A fresh display shows page 0; the library's page starts there too.
    scr_page = 0;
    display_.install();
    for (int page = 0; page < display_.pages(); ++page) {
        fill_pattern(display_, page);
        // Cursors anywhere, off the grid included.
        int10_set_cursor_pos(in_.byte(), in_.byte(), static_cast<int16_t>(page));
    }

    while (failure_.empty() && !in_.empty() && operations_ < max_operations) {
        perform(next_op());
        ++operations_;
        check_changes();
    }
    while (failure_.empty() && !open_.empty()) {
        close();
        check_changes();
    }
    while (!open_.empty()) {
        win_close(open_.back().w);
        open_.pop_back();
    }
    expect(live_blocks == 0, "blocks taken by win_open were not given back");

    win_set_allocator(nullptr, nullptr);
    int10_set_provider(nullptr, nullptr);
    scr_page = 0;

    SessionResult result{failure_, operations_, deepest_, {}};
    for (int op = 0; op < kOpCount; ++op) {
        if (!performed_[op]) {
            result.not_performed.emplace_back(kOpNames[op]);
        }
    }
    return result;
}

} // namespace

SessionResult run_window_session(const SessionGeometry &geometry, std::span<const uint8_t> bytes,
                                 int max_operations) {
    Session session(geometry, bytes);
    return session.run(max_operations);
}

SessionResult run_window_session(std::span<const uint8_t> bytes) {
    static const int kModes[] = {0, 1, 2, 3, 4, 5, 6, 7, 0x83};
    ByteReader in(bytes);
    SessionGeometry geometry;
    geometry.mode = kModes[in.between(0, 8)];
    // Mostly small displays, which run fast; now and then one as wide or,
    // narrow, as tall as a byte addresses.
    const int wide = in.byte();
    const int tall = in.byte();
    if (wide >= 0xF0) {
        geometry.columns = 256 - (wide & 0x0F);
        geometry.rows = 3 + tall % 28;
    } else if (tall >= 0xF8) {
        geometry.columns = 3 + wide % 14;
        geometry.rows = 256 - (tall & 0x07);
    } else {
        geometry.columns = 3 + wide % 80;
        geometry.rows = 3 + tall % 28;
    }
    return run_window_session(geometry, bytes.subspan(std::min<size_t>(bytes.size(), 3)), INT_MAX);
}

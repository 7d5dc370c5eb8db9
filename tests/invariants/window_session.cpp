#include "window_session.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>

#include "byte_reader.h"
#include "counting_allocator.h"
#include "display_fixture.h"
#include <textwin/cp437.h>
#include <textwin/page_dump.h>
#include <textwin/screen.h>
#include <textwin/simulated_display.h>
#include <textwin/window.h>

using namespace textwin;

namespace {

constexpr int kMaxWindows = 8;
constexpr int kRecentShown = 12;
// The most cells a frame off the screen may cover, so that a session stays
// fast however wide and tall the frames the bytes ask for.
constexpr int kMaxFrameCells = 20000;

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
    kMove,
    kPutsUtf8,
    kPrintfUtf8,
    kReadTextUtf8,
    kPageText,
    kOpenShortOfMemory,
    kSelectPage,
    kSetMode,
    kScreenWrite,
    kOpCount
};

const char *const kOpNames[kOpCount] = {
    "win_open",        "win_close",          "win_clear",          "win_status",
    "win_goto",        "win_cursor_word",    "win_put_glyph",      "win_putc",
    "win_puts",        "win_put_text",       "win_printf",         "win_printf_at",
    "win_read_text",   "win_read_char",      "win_insert_line",    "win_delete_line",
    "win_scroll_up",   "win_erase_eol",      "win_delete_char",    "win_insert_char",
    "win_cursor_key",  "set field",          "win_move",           "win_puts_utf8",
    "win_printf_utf8", "win_read_text_utf8", "scr_page_text_utf8", "win_open short of memory",
    "scr_select_page", "int10_set_mode",     "screen write",
};

using counting_allocator::fail_countdown;
using counting_allocator::live_blocks;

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

WinStatus printf_utf8_through_va_list(Window *w, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
WinStatus printf_utf8_through_va_list(Window *w, const char *format, ...) {
    va_list args;
    va_start(args, format);
    const WinStatus status = win_vprintf_utf8(w, format, args);
    va_end(args);
    return status;
}

// A frame rectangle: corner and interior size, as win_open takes them.
struct Frame {
    int16_t left, top, width, height;
    // The cells of the frame rectangle across and down; none below 1 x 1
    // less two, as the library counts them.
    int columns() const { return std::max(width + 2, 0); }
    int rows() const { return std::max(height + 2, 0); }
};

Frame frame_of(const Window *w) {
    return {w->left, w->top, w->width, w->height};
}

// An inclusive rectangle of screen cells; empty when right < left.
struct Area {
    int left, top, right, bottom;
    bool holds(int col, int row) const {
        return col >= left && col <= right && row >= top && row <= bottom;
    }
};

// The services take a position's low byte: a frame's cells lie where its
// corner's low bytes put them.
int low_byte(int position) {
    return position & 0xFF;
}

Area frame_area(const Frame &frame) {
    const int left = low_byte(frame.left);
    const int top = low_byte(frame.top);
    return {left, top, left + frame.columns() - 1, top + frame.rows() - 1};
}

Area interior_area(const Window *w) {
    const int left = low_byte(w->left);
    const int top = low_byte(w->top);
    return {left + 1, top + 1, left + w->width, top + w->height};
}

struct OpenWindow {
    Window *w;
    std::vector<Cell> under;    // the frame rectangle at open, row by row
    int cursor_col, cursor_row; // the hardware cursor of scr_page at open
    int mode_changes;           // mode changes before the window opened
    int page;                   // scr_page when under was read
    bool off_grid;              // its frame lies off the grid
};

// A few UTF-8 pieces that random bytes seldom make.
const char *const kUtf8Pieces[] = {
    "\xC3\xA9",     "\xE2\x94\x80", "\xE2\x95\x94", "\xE2\x98\xBA",
    "\xE2\x99\xAA", "\xE2\x8C\x82", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
    "\xC2\xA0",     "\xCE\xB2",     "\xE2\x94",     "\xF0\x9F\x98",
    "\xC0\xAF",     "\xED\xA0\x80", "\x80",         "\xF4\x90\x80\x80",
    "\r",           "\n",           "\t",           "\x7F",
};

class Session {
  public:
    Session(const SessionGeometry &geometry, std::span<const uint8_t> bytes)
        : display_(geometry.mode, std::max(geometry.columns, 3), std::max(geometry.rows, 3)),
          in_(bytes) {}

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
    bool on_grid(int col, int row) const {
        return col >= 0 && col < display_.columns() && row >= 0 && row < display_.rows();
    }
    // Lies on the grid as the services see it, without wrapping past 255.
    bool on_grid(const Frame &frame) const {
        const Area area = frame_area(frame);
        return area.right < display_.columns() && area.bottom < display_.rows();
    }
    // The cell the services read at a position, when it is on the grid.
    Cell shown_at(int col, int row) const {
        return display_.cell(scr_page, low_byte(col), low_byte(row));
    }
    std::vector<Cell> page_cells() const;
    std::vector<Cell> read_through_services(const Frame &frame) const;
    void recount_cover();
    bool exact() const { return watching_ && !suspended_ && off_grid_ == 0; }
    void start_exact_checks();
    void rebaseline();
    void after_page_or_mode_change(const char *what);
    void resume_exact_checks();
    void note_frame(const Frame &frame);
    void check_changes();

    // ---- choices ----
    size_t some_index() {
        return static_cast<size_t>(in_.between(0, static_cast<int>(open_.size()) - 1));
    }
    int16_t coordinate(int extent) {
        return in_.one_in(16) ? in_.any_int16() : static_cast<int16_t>(in_.between(-3, extent + 4));
    }
    int16_t character(const int *controls, int count);
    std::string text(int max_length);
    std::string utf8_text(int max_pieces);
    Frame frame_on_screen();
    Frame frame_anywhere();
    Op next_op();

    // ---- operations ----
    void perform(Op op);
    void open();
    void open_short_of_memory();
    void close();
    void move();
    void read_text(Window *w);
    void read_char(Window *w);
    void read_text_utf8(Window *w);
    void page_text();
    void print(Window *w);
    void print_utf8(Window *w);
    void set_field(Window *w);
    void select_page();
    void set_mode();
    void screen_write();
    void note(const char *format, ...) __attribute__((format(printf, 2, 3)));

    SimulatedDisplay display_;
    ByteReader in_;
    std::vector<OpenWindow> open_;
    // The exact checks, valid while exact() holds: every open frame on the
    // grid, and the shown page the one the windows write to.
    bool watching_ = false;        // a window has opened since none was open
    bool suspended_ = false;       // the shown page is not scr_page, or stuck_
    bool stuck_ = false;           // the page or mode changed under a frame off the grid
    bool whole_ok_ = false;        // neither page nor mode has changed since, nor a frame wrapped
    bool wrapped_ = false;         // a frame wrapped past 255 since the exact checks last resumed
    int off_grid_ = 0;             // open windows whose frame lies off the grid
    std::vector<int> cover_;       // per cell of the page: the open frames on it
    std::vector<Cell> baseline_;   // the page's cells when the first window opened
    std::vector<Cell> shown_;      // the page's cells after the last check
    std::vector<Area> may_change_; // where the operation under way may change cells
    DisplaySnapshot before_first_; // the whole display then
    int mode_changes_ = 0;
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
    cells.reserve(static_cast<size_t>(display_.columns() * display_.rows()));
    for (int row = 0; row < display_.rows(); ++row) {
        for (int col = 0; col < display_.columns(); ++col) {
            cells.push_back(display_.cell(scr_page, col, row));
        }
    }
    return cells;
}

// The frame rectangle's cells as the services read them, by the path the
// library takes, whatever a position off the grid addresses. The cursor of
// scr_page is put back.
std::vector<Cell> Session::read_through_services(const Frame &frame) const {
    const uint16_t cursor = int10_get_cursor_pos(scr_page);
    std::vector<Cell> cells;
    for (int y = 0; y < frame.rows(); ++y) {
        for (int x = 0; x < frame.columns(); ++x) {
            cells.push_back(scr_get_cell(static_cast<int16_t>(frame.left + x),
                                         static_cast<int16_t>(frame.top + y)));
        }
    }
    int10_set_cursor_pos(static_cast<int16_t>(cursor & 0xFF), static_cast<int16_t>(cursor >> 8),
                         scr_page);
    return cells;
}

void Session::recount_cover() {
    cover_.assign(static_cast<size_t>(display_.columns() * display_.rows()), 0);
    for (const OpenWindow &open : open_) {
        const Area area = frame_area(frame_of(open.w));
        for (int row = area.top; row <= std::min(area.bottom, display_.rows() - 1); ++row) {
            for (int col = area.left; col <= std::min(area.right, display_.columns() - 1); ++col) {
                ++cover_[static_cast<size_t>(row * display_.columns() + col)];
            }
        }
    }
}

void Session::start_exact_checks() {
    // The windows' scrolls go to the shown page and everything else to
    // scr_page; a mode change can part the two.
    watching_ = true;
    suspended_ = display_.active_page() != scr_page;
    stuck_ = false;
    whole_ok_ = true;
    wrapped_ = false;
    off_grid_ = 0;
    baseline_ = page_cells();
    shown_ = baseline_;
    before_first_ = snapshot(display_);
    display_.clear_damage(scr_page);
    recount_cover();
}

// What the page will show once every window has closed: where no window
// is, what it shows now; under the windows, what the lowest of them saved,
// which is what each cell takes last as they close in reverse order.
void Session::rebaseline() {
    shown_ = page_cells();
    baseline_ = shown_;
    for (auto open = open_.rbegin(); open != open_.rend(); ++open) {
        const Frame frame = frame_of(open->w);
        const Area area = frame_area(frame);
        size_t i = 0;
        for (int y = 0; y < frame.rows(); ++y) {
            for (int x = 0; x < frame.columns(); ++x) {
                baseline_[static_cast<size_t>((area.top + y) * display_.columns() + area.left +
                                              x)] = open->under[i++];
            }
        }
    }
    display_.clear_damage(scr_page);
    recount_cover();
}

// The whole display no longer comes back once every window has closed, but
// the checks go on from the new page, or the new grid, as it stands: the
// open windows' cells move with them to the new page. A frame off the grid
// may have changed cells it will put back later, so with one open the
// checks stop until every window has closed.
void Session::after_page_or_mode_change(const char *what) {
    whole_ok_ = false;
    off_grid_ = 0;
    for (OpenWindow &open : open_) {
        open.off_grid = !on_grid(frame_of(open.w));
        off_grid_ += open.off_grid;
    }
    stuck_ = stuck_ || off_grid_ > 0;
    suspended_ = stuck_ || display_.active_page() != scr_page;
    note("(after %s: exact checks %s)", what, exact() ? "go on" : "wait");
    if (exact()) {
        rebaseline();
    }
}

// Once the last frame off the grid has gone, the cells outside every open
// frame are as before the first window opened again, whatever that frame
// addressed meanwhile; the checks go on from the page as it now is. A frame
// whose positions wrap past 255 is the exception: its cells one by one wrap
// back to the start of their row or column, but a run of cells written with
// one count goes on through video memory, so its edges reach cells that its
// save-under never read, as on the PC. After such a frame the page is taken
// as it stands.
void Session::resume_exact_checks() {
    recount_cover();
    if (wrapped_) {
        wrapped_ = false;
        rebaseline();
        return;
    }
    shown_ = page_cells();
    for (size_t i = 0; i < shown_.size(); ++i) {
        if (cover_[i] == 0 && shown_[i] != baseline_[i]) {
            fail("a frame off the grid left a change outside every open frame");
            return;
        }
    }
    display_.clear_damage(scr_page);
}

// Notes a frame that has opened or moved: one that wraps past 255 may
// change cells outside every frame for good.
void Session::note_frame(const Frame &frame) {
    const Area area = frame_area(frame);
    if (area.right > 0xFF || area.bottom > 0xFF) {
        wrapped_ = true;
        whole_ok_ = false;
    }
}

// Checks the cells the last operation changed: each lies where that
// operation may write, and none outside every open frame differs from before
// the first window opened. Every change to a cell marks it damaged, so only
// the damaged spans need a look; the comparison of the whole display when
// the last window closes backs this up.
void Session::check_changes() {
    if (!exact() || (open_.empty() && may_change_.empty())) {
        return;
    }
    const auto damage = display_.damage(scr_page);
    for (int row = 0; row < display_.rows(); ++row) {
        const SimulatedDisplay::DirtySpan span = damage[static_cast<size_t>(row)];
        for (int col = span.first; col <= span.last; ++col) {
            const size_t i = static_cast<size_t>(row * display_.columns() + col);
            const Cell now = display_.cell(scr_page, col, row);
            const bool allowed = std::any_of(may_change_.begin(), may_change_.end(),
                                             [&](const Area &a) { return a.holds(col, row); });
            const char *broken = nullptr;
            if (now != shown_[i] && !allowed) {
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

// Random bytes mixed with whole, cut and malformed UTF-8 sequences.
std::string Session::utf8_text(int max_pieces) {
    std::string s;
    const int pieces = in_.between(0, max_pieces);
    for (int i = 0; i < pieces; ++i) {
        if (in_.one_in(2)) {
            s += kUtf8Pieces[in_.between(0, static_cast<int>(std::size(kUtf8Pieces)) - 1)];
        } else if (const char c = static_cast<char>(in_.byte()); c != '\0') {
            s += c;
        }
    }
    return s;
}

Op Session::next_op() {
    if (open_.empty()) {
        static const Op kWithoutWindows[] = {
            kOpen, kOpen, kOpen, kSelectPage, kScreenWrite, kOpenShortOfMemory, kSetMode};
        return kWithoutWindows[in_.between(0, static_cast<int>(std::size(kWithoutWindows)) - 1)];
    }
    // Without the exact checks the windows unwind sooner, so that the
    // checks soon start again.
    if (!exact() && in_.one_in(3)) {
        return kClose;
    }
    // Opening and closing get two shares each, so windows nest and unwind.
    const int pick = in_.between(0, kOpCount + 1);
    Op op = pick == kOpCount ? kOpen : pick == kOpCount + 1 ? kClose : static_cast<Op>(pick);
    if (op == kScreenWrite || op == kOpenShortOfMemory) {
        op = kGoto;
    } else if ((op == kSelectPage || op == kSetMode) && !in_.one_in(16)) {
        // Rare, since they end the exact checks until every window closes.
        op = kStatus;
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

// A frame partly or wholly off the screen, far out in the 16-bit range, or
// below 1 x 1.
Frame Session::frame_anywhere() {
    Frame frame;
    const auto size = [&](int extent) {
        return static_cast<int16_t>(in_.one_in(4)   ? in_.between(-4, 0)
                                    : in_.one_in(4) ? in_.between(1, 300)
                                                    : in_.between(1, extent));
    };
    const auto place = [&](int extent) {
        return in_.one_in(4) ? in_.any_int16()
                             : static_cast<int16_t>(in_.between(-extent, 2 * extent));
    };
    frame.width = size(display_.columns());
    frame.height = size(display_.rows());
    while (frame.columns() * frame.rows() > kMaxFrameCells) {
        frame.height = static_cast<int16_t>(frame.height / 2);
    }
    frame.left = place(display_.columns());
    frame.top = place(display_.rows());
    return frame;
}

void Session::open() {
    const Frame frame = in_.one_in(10) ? frame_anywhere() : frame_on_screen();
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
        start_exact_checks();
    }
    may_change_ = {frame_area(frame)};
    OpenWindow opened{nullptr,
                      read_through_services(frame),
                      display_.cursor_col(scr_page),
                      display_.cursor_row(scr_page),
                      mode_changes_,
                      scr_page,
                      !on_grid(frame)};
    opened.w = win_open(&border, frame.left, frame.top, frame.width, frame.height, attr);
    if (opened.w == nullptr) {
        fail("win_open returned NULL with memory to spare");
        return;
    }
    note_frame(frame);
    off_grid_ += opened.off_grid;
    open_.push_back(std::move(opened));
    deepest_ = std::max(deepest_, static_cast<int>(open_.size()));
    if (exact()) {
        recount_cover();
    }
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
    const Frame frame = frame_of(top.w);
    note("win_close %d,%d %dx%d", frame.left, frame.top, frame.width, frame.height);
    may_change_ = {frame_area(frame)};
    win_close(top.w);
    // A mode change remaps the grid under the window's saved cells. A frame
    // off the grid, put back on another page, may reach past the end of video
    // memory, where writes are dropped.
    if (top.mode_changes == mode_changes_) {
        expect(read_through_services(frame) == top.under || (top.off_grid && top.page != scr_page),
               "win_close did not put back the frame rectangle as it was at open");
        expect(display_.cursor_col(scr_page) == top.cursor_col &&
                   display_.cursor_row(scr_page) == top.cursor_row,
               "win_close did not put back the hardware cursor");
    }
    off_grid_ -= top.off_grid;
    if (exact()) {
        if (top.off_grid) {
            resume_exact_checks();
        } else {
            recount_cover();
        }
        if (open_.empty() && whole_ok_) {
            expect(snapshot(display_) == before_first_,
                   "the display differs from before the first window opened");
        }
    }
}

// Moves the newest open window, or asks to move another one, which must
// change nothing.
void Session::move() {
    const size_t index = in_.one_in(4) ? some_index() : open_.size() - 1;
    OpenWindow &moving = open_[index];
    Window *w = moving.w;
    Frame to = in_.one_in(4) ? frame_anywhere() : frame_on_screen();
    to.width = w->width;
    to.height = w->height;
    if (!in_.one_in(4)) {
        // Mostly near where it was, so that the two places overlap.
        to.left = static_cast<int16_t>(w->left + in_.between(-3, 3));
        to.top = static_cast<int16_t>(w->top + in_.between(-2, 2));
    }
    const bool short_of_memory = in_.one_in(8);
    note("win_move %d,%d %dx%d to %d,%d%s", w->left, w->top, w->width, w->height, to.left, to.top,
         short_of_memory ? " failing allocation" : "");

    const Window record = *w;
    const DisplaySnapshot before = snapshot(display_);
    fail_countdown = short_of_memory ? 1 : 0;
    const int16_t result = win_move(w, to.left, to.top);
    fail_countdown = 0;
    // Only the newest open window moves: windows close newest first here,
    // so it is the one on top.
    const bool movable = index == open_.size() - 1;
    if (!movable || short_of_memory) {
        expect(result == (movable ? WIN_MOVE_NO_MEMORY : WIN_MOVE_NOT_LAST),
               "win_move gave the wrong refusal");
        expect(std::memcmp(&record, w, sizeof record) == 0 && snapshot(display_) == before,
               "a refused win_move changed something");
        return;
    }
    expect(result == 0, "win_move refused the newest open window");
    expect(w->left == to.left && w->top == to.top && w->width == record.width &&
               w->height == record.height && w->col == record.col && w->row == record.row &&
               w->save == record.save && w->saved_col == record.saved_col &&
               w->saved_row == record.saved_row,
           "win_move set the record wrong");
    const Frame from = frame_of(&record);
    may_change_ = {frame_area(from), frame_area(to)};
    const std::vector<Cell> save(w->save, w->save + to.columns() * to.rows());
    const bool was_exact = exact();
    note_frame(to);
    off_grid_ += !on_grid(to) - moving.off_grid;
    if (was_exact && exact()) {
        // The screen without the window: its old place as its save-under
        // held it. The new save-under is that screen at the new place, and
        // the screen shows there what the window showed.
        const int columns = display_.columns();
        const auto page_start =
            before.cells.begin() + static_cast<long>(scr_page) * columns * display_.rows();
        const std::vector<Cell> shown(page_start, page_start + columns * display_.rows());
        std::vector<Cell> without = shown;
        const Area old_area = frame_area(from);
        const Area new_area = frame_area(to);
        const auto old_at = [&](int x, int y) {
            return static_cast<size_t>((old_area.top + y) * columns + old_area.left + x);
        };
        const auto new_at = [&](int x, int y) {
            return static_cast<size_t>((new_area.top + y) * columns + new_area.left + x);
        };
        size_t i = 0;
        for (int y = 0; y < from.rows(); ++y) {
            for (int x = 0; x < from.columns(); ++x) {
                without[old_at(x, y)] = moving.under[i++];
            }
        }
        std::vector<Cell> expected = without;
        std::vector<Cell> expected_save;
        for (int y = 0; y < to.rows(); ++y) {
            for (int x = 0; x < to.columns(); ++x) {
                expected_save.push_back(without[new_at(x, y)]);
                expected[new_at(x, y)] = shown[old_at(x, y)];
            }
        }
        expect(save == expected_save, "win_move saved the wrong cells under the new place");
        expect(page_cells() == expected, "win_move left the wrong picture");
    }
    moving.under = save;
    moving.page = scr_page;
    if (exact()) {
        if (moving.off_grid) {
            resume_exact_checks();
        } else {
            recount_cover();
        }
    }
    moving.off_grid = !on_grid(to);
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
    for (int16_t i = 0; exact() && i < count && i < static_cast<int16_t>(need - 1); ++i) {
        const Cell shown = shown_at(w->left + w->col + i, w->top + w->row);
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
    expect(result >= 0 && result <= 0xFF, "win_read_char inside gave no character");
    if (exact()) {
        const Cell shown = shown_at(w->left + w->col, w->top + w->row);
        expect(result == (shown & 0xFF),
               "win_read_char returned a character the page does not show");
    }
}

void Session::read_text_utf8(Window *w) {
    const size_t size = in_.one_in(8) ? 0 : static_cast<size_t>(in_.between(1, 40));
    note("win_read_text_utf8 at %d,%d size %zu", w->col, w->row, size);
    const bool inside = win_status(w) == 0;
    // Exactly size bytes, so that a write past them is caught.
    std::vector<char> buffer(size, '\x55');
    const size_t needed = win_read_text_utf8(w, size > 0 ? buffer.data() : nullptr, size);
    const size_t cells = inside ? static_cast<size_t>(w->width - w->col + 1) : 0;
    expect(needed >= cells && needed <= 3 * cells, "win_read_text_utf8 gave a wrong length");
    if (size == 0) {
        return;
    }
    const char *end = static_cast<const char *>(std::memchr(buffer.data(), '\0', size));
    expect(end != nullptr, "win_read_text_utf8 left the buffer without NUL");
    if (end == nullptr) {
        return;
    }
    const std::string got(buffer.data());
    std::vector<char> whole(needed + 1);
    win_read_text_utf8(w, whole.data(), whole.size());
    expect(std::string(whole.data()).size() == needed &&
               std::string(whole.data()).starts_with(got) &&
               (needed < size ? got.size() == needed : got.size() < size),
           "win_read_text_utf8 gave no prefix of the text");
    if (exact() && inside) {
        std::string shown;
        for (int x = w->left + w->col; x <= w->left + w->width; ++x) {
            shown += cp437_to_utf8(shown_at(x, w->top + w->row) & 0xFF);
        }
        expect(shown == whole.data(), "win_read_text_utf8 read what the page does not show");
    }
}

void Session::page_text() {
    // Reading every cell through the services costs two calls a cell: now
    // and then a part of a large page.
    const int16_t columns = static_cast<int16_t>(in_.between(0, std::min(display_.columns(), 40)));
    const int16_t rows = static_cast<int16_t>(in_.between(0, std::min(display_.rows(), 12)));
    const size_t size = static_cast<size_t>(in_.between(0, 64));
    note("scr_page_text_utf8 %dx%d size %zu", columns, rows, size);
    const int cursor_col = display_.cursor_col(scr_page);
    const int cursor_row = display_.cursor_row(scr_page);
    std::vector<char> buffer(size, '\x55');
    const size_t needed =
        scr_page_text_utf8(columns, rows, size > 0 ? buffer.data() : nullptr, size);
    expect(display_.cursor_col(scr_page) == cursor_col &&
               display_.cursor_row(scr_page) == cursor_row,
           "scr_page_text_utf8 moved the cursor");
    std::string expected;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            expected += cp437_to_utf8(display_.cell(scr_page, col, row) & 0xFF);
        }
        expected += '\n';
    }
    expect(needed == expected.size(), "scr_page_text_utf8 gave a wrong length");
    if (size > 0) {
        const char *end = static_cast<const char *>(std::memchr(buffer.data(), '\0', size));
        const std::string got(end != nullptr ? buffer.data() : "");
        expect(end != nullptr && expected.starts_with(got) &&
                   (needed < size ? got.size() == needed : got.size() < size),
               "scr_page_text_utf8 gave no prefix of the page's text");
    }
}

void Session::print(Window *w) {
    const std::string t = text(24);
    WinStatus status = 0;
    switch (in_.between(0, 4)) {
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
    case 3: {
        // The buffer as a value of its own call.
        const std::string was = win_format_buffer;
        note("win_printf \"%s%%s\" win_format_buffer", printable(t).c_str());
        status = win_printf(w, "%s%s", t.c_str(), win_format_buffer);
        expect(std::string(win_format_buffer) == (t + was).substr(0, 511),
               "win_printf with the buffer as a value garbled it");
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

void Session::print_utf8(Window *w) {
    const std::string t = utf8_text(24);
    WinStatus status = 0;
    switch (in_.between(0, 2)) {
    case 0:
        note("win_printf_utf8 %%s \"%s\"", printable(t).c_str());
        status = win_printf_utf8(w, "%s", t.c_str());
        break;
    case 1: {
        // Long enough to be cut, maybe inside a character.
        const int pad = in_.between(480, 520);
        note("win_printf_utf8 %%*s%%s %d \"%s\"", pad, printable(t).c_str());
        status = win_printf_utf8(w, "%*s%s", pad, "", t.c_str());
        break;
    }
    default:
        note("win_vprintf_utf8 \"%s\"", printable(t).c_str());
        status = printf_utf8_through_va_list(w, "%s%s", win_format_buffer, t.c_str());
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
    const int16_t was = scr_page;
    const int16_t shown = scr_select_page(page);
    expect(shown == -1 || (shown >= 0 && shown <= 7 && shown == scr_page),
           "scr_select_page gave a page it did not select");
    expect(shown != -1 || scr_page == was, "a refused scr_select_page changed scr_page");
    // The windows' scrolls go to the shown page and everything else to
    // scr_page: a page that is selected is both.
    expect(shown == -1 || display_.active_page() == scr_page, "the shown page is not scr_page");
    if (shown != -1 && shown != was && !open_.empty()) {
        after_page_or_mode_change("a page change");
    }
}

// A mode change clears every page, homes the cursors and may change the
// grid under the open windows.
void Session::set_mode() {
    const int16_t mode =
        in_.one_in(4) ? static_cast<int16_t>(in_.byte()) : static_cast<int16_t>(in_.between(0, 7));
    note("int10_set_mode %d", mode);
    int10_set_mode(mode);
    ++mode_changes_;
    // A program mostly shows its page 0 again after a mode change; where the
    // mode has no pages, or now and then, scr_page stays and the scrolls go
    // to another page than the writes.
    if (!in_.one_in(4)) {
        note("scr_select_page 0 after the mode change gives %d", scr_select_page(0));
    }
    if (!open_.empty()) {
        after_page_or_mode_change("a mode change");
    }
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
    may_change_.clear();
    switch (op) {
    case kOpen:
        open();
        return;
    case kClose:
        close();
        return;
    case kMove:
        move();
        return;
    case kOpenShortOfMemory:
        open_short_of_memory();
        return;
    case kSelectPage:
        select_page();
        return;
    case kSetMode:
        set_mode();
        return;
    case kScreenWrite:
        screen_write();
        return;
    case kPageText:
        page_text();
        return;
    default:
        break;
    }

    Window *w = open_[some_index()].w;
    if (op != kSetField) {
        may_change_ = {interior_area(w)};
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
    case kPutsUtf8: {
        const std::string t = utf8_text(20);
        note("win_puts_utf8 \"%s\" at %d,%d", printable(t).c_str(), w->col, w->row);
        expect_status(win_puts_utf8(w, t.c_str()));
        break;
    }
    case kPrintf:
        print(w);
        break;
    case kPrintfUtf8:
        print_utf8(w);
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
    case kReadTextUtf8:
        read_text_utf8(w);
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
        // An accepted key leaves the cursor inside, which a window below
        // 1 x 1 does not have.
        if (w->width >= 1 && w->height >= 1) {
            expect(result == 0 || result == -1, "win_cursor_key gave neither 0 nor -1");
        } else {
            expect(result == -1 || is_status(static_cast<uint16_t>(result)),
                   "win_cursor_key gave neither a status nor -1");
        }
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
    win_set_allocator(counting_allocator::allocate, counting_allocator::release);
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

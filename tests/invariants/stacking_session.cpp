/*
 * Turns bytes into calls on stacked windows and checks the outcome against a model fed by the same
 * calls on lone windows. Each step draws an operation, performs it on the real window and, where
 * it touches contents or the window cursor, on the twin, and updates the model's order and
 * visibility. The expected pages are then painted from the twins and compared cell by cell. The
 * installed display, the allocator, the stacking switch and scr_page are process-wide, so sessions
 * must run one after another and code that switches to a twin must switch back.
 */
#include "stacking_session.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "byte_reader.h"
#include "counting_allocator.h"
#include "display_fixture.h"
#include <textwin/screen.h>
#include <textwin/simulated_display.h>
#include <textwin/window.h>

using namespace textwin;

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr int kPages = 2;
// An open drawn at this depth does nothing, yet still counts as an operation.
constexpr int kMaxWindows = 8;

// The values index kOpNames and performed_, and step() draws them as numbers below kOpCount.
// Adding or moving one can therefore change the session that a given seed decodes to.
enum Op {
    kOpen,
    kOpenShortOfMemory,
    kClose,
    kRaise,
    kLower,
    kHide,
    kShow,
    kMove,
    kGoto,
    kPutc,
    kPuts,
    kPutGlyph,
    kPutText,
    kPutsUtf8,
    kClear,
    kInsertChar,
    kDeleteChar,
    kInsertLine,
    kDeleteLine,
    kScrollUp,
    kEraseEol,
    kCursorKey,
    kReadText,
    kReadChar,
    kReadTextUtf8,
    kSelectPage,
    kScreenWrite,
    kOpCount
};

// Must stay in the order of Op. A name left out at the end would leave a null pointer here, which
// note() and the not_performed list would turn into a std::string.
const char *const kOpNames[kOpCount] = {
    "win_open",           "win_open short of memory",
    "win_close",          "win_raise",
    "win_lower",          "win_hide",
    "win_show",           "win_move",
    "win_goto",           "win_putc",
    "win_puts",           "win_put_glyph",
    "win_put_text",       "win_puts_utf8",
    "win_clear",          "win_insert_char",
    "win_delete_char",    "win_insert_line",
    "win_delete_line",    "win_scroll_up",
    "win_erase_eol",      "win_cursor_key",
    "win_read_text",      "win_read_char",
    "win_read_text_utf8", "scr_page",
    "scr_put_cell",
};

using counting_allocator::fail_countdown;
using counting_allocator::live_blocks;

// A stacked window and its twin: the same window alone and unstacked, its
// frame at (0, 0) on a display of its own, which every operation also
// performs, so that the twin's frame rectangle holds what the window holds.
struct ModelWindow {
    // The model reads the position, size and window cursor from this record, so it must not be
    // used after win_close.
    Window *real;
    Window *twin;
    // Must outlive the twin, which is closed with this display installed. The largest interior
    // drawn is 30 x 11, so a frame takes at most 32 x 13 cells and fits at (0, 0).
    std::unique_ptr<SimulatedDisplay> twin_display;
    int page;
    // The model's own record of visibility, set by step() and not asked of the library.
    bool hidden;

    // Counts from the frame's corner, so (0, 0) is the top-left border cell and the interior
    // starts at (1, 1). It reads page 0 because on_twin() runs everything there.
    Cell own_cell(int x, int y) const { return twin_display->cell(0, x, y); }
    int frame_columns() const { return real->width + 2; }
    int frame_rows() const { return real->height + 2; }
    // The sums are made in int and do not wrap: a frame at left 32767 with width 30 ends before
    // column 32799 and so covers no cell of the screen.
    bool covers(int col, int row) const {
        return col >= real->left && col < real->left + frame_columns() && row >= real->top &&
               row < real->top + frame_rows();
    }
};

class Session {
  public:
    // The pattern and the cursors go in before the snapshot, which is the state that closing every
    // window must bring back. The cursors differ by page, (7, 3) on page 0 and (8, 4) on page 1,
    // so one put back on the wrong page is noticed.
    explicit Session(std::span<const uint8_t> bytes) : in_(bytes) {
        display_.install();
        for (int page = 0; page < kPages; ++page) {
            fill_pattern(display_, page);
            int10_set_cursor_pos(static_cast<int16_t>(7 + page), static_cast<int16_t>(3 + page),
                                 static_cast<int16_t>(page));
        }
        before_ = snapshot(display_);
        for (int page = 0; page < kPages; ++page) {
            for (int row = 0; row < kRows; ++row) {
                for (int col = 0; col < kColumns; ++col) {
                    screen_[page][row][col] = display_.cell(page, col, row);
                }
            }
            screen_cursor_[page] = cursor_of(page);
        }
        // Set before the first open, so that the blocks of every window, twins included, are
        // counted.
        win_set_allocator(counting_allocator::allocate, counting_allocator::release);
        win_set_stacking(1);
    }
    // Puts the process-wide settings back for the next session. The constructor does not set
    // scr_page, so the 0 left here keeps a seed's session from depending on the one before it.
    ~Session() {
        win_set_stacking(0);
        win_set_allocator(nullptr, nullptr);
        fail_countdown = 0;
        scr_page = 0;
        int10_set_provider(nullptr, nullptr);
    }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Can run only once for a Session, since it moves the result out. Steps that found nothing to
    // act on count as operations too, which is why the kinds never performed are reported
    // separately.
    StackingResult run(int max_operations) {
        // Blocks are compared as a difference, so any already held when the run starts do not
        // matter.
        const int blocks_before = live_blocks;
        while (result_.failure.empty() && !in_.empty() && result_.operations < max_operations) {
            step();
            ++result_.operations;
            if (result_.failure.empty()) {
                check_composition();
            }
            // This check draws bytes of its own, so it is part of what a seed decodes to: leaving
            // it out would change every later operation.
            if (result_.failure.empty()) {
                check_window_at();
            }
        }
        // Closes at any depth, not just from the top, and checks after each close that the windows
        // left still show correctly. The loop condition keeps the upper bound of the draw from
        // becoming -1.
        while (result_.failure.empty() && !windows_.empty()) {
            close(static_cast<size_t>(in_.between(0, static_cast<int>(windows_.size()) - 1)));
            check_composition();
        }
        // The cells are the screen's now, as the last composition check
        // found; each page's cursor is where it was before its first window
        // opened, and the rest of the display is as it was.
        DisplaySnapshot now = snapshot(display_);
        now.cells = before_.cells;
        for (int page = 0; page < kPages; ++page) {
            // Compared with screen_cursor_ and not with before_, because a direct write to a page
            // without windows moves the cursor that has to come back.
            if (cursor_of(page) != screen_cursor_[page]) {
                fail("the cursor of page " + std::to_string(page) +
                     " after closing every window differs from before the first opened");
            }
            // The snapshot keeps two cursor entries a page, 2 and 3 for page 1. They have been
            // checked above, so they are overwritten here and the comparison below covers only the
            // rest of the display.
            now.cursors[static_cast<size_t>(2 * page)] =
                before_.cursors[static_cast<size_t>(2 * page)];
            now.cursors[static_cast<size_t>(2 * page + 1)] =
                before_.cursors[static_cast<size_t>(2 * page + 1)];
        }
        // After an earlier failure windows may still be open and the display rightly differs, so
        // this is checked only when all went well.
        if (result_.failure.empty() && !(now == before_)) {
            fail("closing every window left the display otherwise changed");
        }
        if (result_.failure.empty() && live_blocks != blocks_before) {
            fail("blocks held after closing every window: " +
                 std::to_string(live_blocks - blocks_before));
        }
        for (int op = 0; op < kOpCount; ++op) {
            if (!performed_[op]) {
                result_.not_performed.emplace_back(kOpNames[op]);
            }
        }
        return std::move(result_);
    }

  private:
    // Keeps only the first failure, since later ones may just follow from it. Callers can go on
    // checking without testing for an earlier failure.
    void fail(const std::string &what) {
        if (result_.failure.empty()) {
            result_.failure = what + " (after:" + log_ + ")";
        }
    }
    // Called before the operation is performed, so that a failure message ends with the operation
    // that caused it. Only the last 4000 characters are kept, so a long log may start in the
    // middle of an entry.
    void note(const std::string &what) {
        log_ += " " + what + ";";
        if (log_.size() > 4000) {
            log_.erase(0, log_.size() - 4000);
        }
    }

    // Runs f on the twin of m with its display installed, then the real
    // display back.
    template <typename F>
    auto on_twin(ModelWindow &m, F f) {
        // A window on page 1 still has its twin on page 0. Without the switch the twin's output
        // would go to page 1 of its display, where own_cell() does not look.
        const int16_t page = scr_page;
        m.twin_display->install();
        scr_page = 0;
        // The result is stored so that the real display can be installed before returning. A
        // function that returns nothing must therefore be wrapped to return a value, as the
        // callers do with 0.
        auto result = f(m.twin);
        display_.install();
        scr_page = page;
        return result;
    }

    // Runs f on the window and on its twin and checks that both give the
    // same result and leave the same window cursor.
    template <typename F>
    void both(ModelWindow &m, const char *what, F f) {
        // f runs twice, so it must not draw from in_ or keep state between the calls: callers draw
        // the arguments first and capture them.
        const auto real = f(m.real);
        const auto twin = on_twin(m, f);
        if (!(real == twin)) {
            fail(std::string(what) + " gives another result than on the lone window");
        }
        // The window cursor is relative to the window, so it must agree although the two windows
        // lie at different places.
        if (m.real->col != m.twin->col || m.real->row != m.twin->row) {
            fail(std::string(what) + " leaves another window cursor than on the lone window");
        }
    }

    // The topmost shown window of page over (col, row) in the model.
    const ModelWindow *model_at(int page, int col, int row, size_t above = 0) const {
        // Walks down from the top and stops at index above, which is still examined: with three
        // windows and above = 1 it looks at 2 and then 1. When above is not less than the size,
        // nothing is examined and the result is null.
        for (size_t i = order_.size(); i-- > above;) {
            const ModelWindow &m = *windows_[static_cast<size_t>(order_[i])];
            if (m.page == page && !m.hidden && m.covers(col, row)) {
                return &m;
            }
        }
        return nullptr;
    }

    // The position of m in order_, found by address; one more than it is the first window stacked
    // over m.
    size_t place_in_order(const ModelWindow &m) const {
        for (size_t i = 0; i < order_.size(); ++i) {
            if (windows_[static_cast<size_t>(order_[i])].get() == &m) {
                return i;
            }
        }
        return order_.size();
    }

    // Paints the screen and every shown window bottom to top, then compares.
    void check_composition() {
        // Keeps nothing from call to call, as all 4000 cells are first overwritten with the bare
        // screen.
        static Cell expected[kPages][kRows][kColumns];
        std::copy(&screen_[0][0][0], &screen_[0][0][0] + kPages * kRows * kColumns,
                  &expected[0][0][0]);
        // Later windows overwrite earlier ones, which gives the stacking. Both pages share the one
        // order, and m.page decides where a window is painted.
        for (const int index : order_) {
            const ModelWindow &m = *windows_[static_cast<size_t>(index)];
            if (m.hidden) {
                continue;
            }
            for (int y = 0; y < m.frame_rows(); ++y) {
                for (int x = 0; x < m.frame_columns(); ++x) {
                    const int col = m.real->left + x;
                    const int row = m.real->top + y;
                    // Frames may stick out on any side. With left = -4 the first four frame
                    // columns are dropped and the fifth lands in column 0.
                    if (col >= 0 && col < kColumns && row >= 0 && row < kRows) {
                        expected[m.page][row][col] = m.own_cell(x, y);
                    }
                }
            }
        }
        for (int page = 0; page < kPages; ++page) {
            for (int row = 0; row < kRows; ++row) {
                for (int col = 0; col < kColumns; ++col) {
                    if (display_.cell(page, col, row) != expected[page][row][col]) {
                        fail("page " + std::to_string(page) + " cell " + std::to_string(col) + "," +
                             std::to_string(row) + " is not the composition");
                        return;
                    }
                }
            }
        }
    }

    // Leaves scr_page on the page it drew, so the next operation starts with that page selected,
    // whichever page its window is on.
    void check_window_at() {
        scr_page = static_cast<int16_t>(in_.between(0, kPages - 1));
        for (int i = 0; i < 3; ++i) {
            const int col = in_.between(-2, kColumns + 1);
            const int row = in_.between(-2, kRows + 1);
            // Positions run from two before to two past the screen. Off the screen the expected
            // answer is null, even where a frame extends there.
            const ModelWindow *m = col >= 0 && col < kColumns && row >= 0 && row < kRows
                                       ? model_at(scr_page, col, row)
                                       : nullptr;
            Window *expected = m != nullptr ? m->real : nullptr;
            if (win_window_at(static_cast<int16_t>(col), static_cast<int16_t>(row)) != expected) {
                fail("win_window_at(" + std::to_string(col) + ", " + std::to_string(row) +
                     ") is not the topmost shown frame");
            }
        }
    }

    // How an operation leaves the hardware cursor of a shown window: not
    // checked, on the window cursor where it shows and else not moved at all
    // (a placement and nothing else), or on the window cursor where it shows
    // (after writes, which leave it on the last cell written that shows).
    enum class Placement { none, only, last };

    // Here before is the hardware cursor of the window's page ahead of the operation. The window
    // must be a shown one; step() handles hidden ones itself.
    void check_cursor(const ModelWindow &m, Placement placement,
                      const std::pair<int, int> &before) {
        const int col = m.real->left + m.real->col;
        const int row = m.real->top + m.real->row;
        const bool on_screen = col >= 0 && col < kColumns && row >= 0 && row < kRows;
        // Only windows above m in the order can cover its cursor, hence the search from its place
        // plus one. A position off the screen has nothing over it and counts as showing.
        const bool shows =
            !on_screen || model_at(m.page, col, row, place_in_order(m) + 1) == nullptr;
        const std::pair<int, int> now = cursor_of(m.page);
        // The hardware cursor holds only the low byte of each coordinate: a window at left -4 with
        // its cursor in column 2 is at -2, which reads back as 254.
        if (shows && now != std::pair{col & 0xFF, row & 0xFF}) {
            fail("the hardware cursor is at " + std::to_string(now.first) + "," +
                 std::to_string(now.second) + ", not on the window cursor at " +
                 std::to_string(col) + "," + std::to_string(row) + " where that shows");
        } else if (!shows && placement == Placement::only && now != before) {
            fail("the hardware cursor moved onto a position a window above covers");
        }
    }

    std::pair<int, int> cursor_of(int page) const {
        return {display_.cursor_col(page), display_.cursor_row(page)};
    }

    // A frame corner from lo to hi, or now and then one so far out that the
    // window's positions pass 32767.
    int16_t corner(int lo, int hi) {
        if (in_.one_in(24)) {
            return static_cast<int16_t>(32767 - in_.between(0, 40));
        }
        return static_cast<int16_t>(in_.between(lo, hi));
    }

    // Opens the real window and its twin with the same border, size and attribute, and adds them
    // to the model only when both exist.
    void open(bool short_of_memory) {
        scr_page = static_cast<int16_t>(in_.between(0, kPages - 1));
        // The highest corner, (77, 22), just fits a 3 x 3 frame, the smallest there is; anything
        // larger there runs off the screen. At left -4 a frame of that width lies wholly outside.
        const int16_t left = corner(-4, kColumns - 3);
        const int16_t top = corner(-3, kRows - 3);
        const auto width = static_cast<int16_t>(in_.between(1, 30));
        const auto height = static_cast<int16_t>(in_.between(1, 11));
        const auto attr = static_cast<uint16_t>(in_.byte());
        BorderSet border;
        Cell *cells[] = {&border.top_left,     &border.top_right, &border.bottom_left,
                         &border.bottom_right, &border.vertical,  &border.horizontal};
        for (Cell *cell : cells) {
            *cell = static_cast<Cell>(in_.word() | 0x0100);
        }
        note("open p" + std::to_string(scr_page) + " " + std::to_string(left) + "," +
             std::to_string(top) + " " + std::to_string(width) + "x" + std::to_string(height));
        const DisplaySnapshot was = snapshot(display_);
        const int blocks = live_blocks;
        // A countdown of 0 lets every allocation succeed. One larger than the number of
        // allocations made never strikes, so an open short of memory may also succeed and is then
        // modelled like any other.
        fail_countdown = short_of_memory ? in_.between(1, 4) : 0;
        Window *real = win_open(&border, left, top, width, height, attr);
        // Cleared at once, so that a countdown not used up cannot fail the twin's open or a later
        // allocation.
        fail_countdown = 0;
        if (real == nullptr) {
            if (!short_of_memory) {
                fail("win_open failed with memory to spare");
            } else if (!(snapshot(display_) == was) || live_blocks != blocks) {
                fail("win_open short of memory changed the display or kept a block");
            }
            return;
        }
        auto m = std::make_unique<ModelWindow>();
        m->real = real;
        m->page = scr_page;
        m->hidden = false;
        m->twin_display = std::make_unique<SimulatedDisplay>();
        m->twin_display->install();
        const int16_t page = scr_page;
        scr_page = 0;
        // Stacking is off for this one open only. It must be back on before the next real window
        // opens, or that window would not join the stack.
        win_set_stacking(0);
        m->twin = win_open(&border, 0, 0, width, height, attr);
        win_set_stacking(1);
        display_.install();
        scr_page = page;
        if (m->twin == nullptr) {
            fail("the lone twin did not open");
            // The real window is not in the model yet, so nothing else would close it.
            win_close(real);
            return;
        }
        // One border cell past the interior: left 10 and width 5 put the right border in column
        // 16.
        const std::pair<int, int> corner = {(left + width + 1) & 0xFF, (top + height + 1) & 0xFF};
        const bool corner_on_screen = left + width + 1 < kColumns && top + height + 1 < kRows &&
                                      left + width + 1 >= 0 && top + height + 1 >= 0;
        if (corner_on_screen && cursor_of(m->page) != corner) {
            fail("win_open does not leave the cursor on the frame's bottom-right corner");
        }
        // The size before the push is the index the new window is about to get, so this line must
        // come before the next. The end of the order is the top.
        order_.push_back(static_cast<int>(windows_.size()));
        windows_.push_back(std::move(m));
        result_.deepest_stack = std::max(result_.deepest_stack, static_cast<int>(windows_.size()));
    }

    // A cell written to the page directly counts as the cell of the window
    // that shows there, or of the screen under all windows.
    void write_page_directly() {
        const int col = in_.between(0, kColumns - 1);
        const int row = in_.between(0, kRows - 1);
        const auto cell = static_cast<Cell>(in_.word() | 0x0100);
        note("scr_put_cell p" + std::to_string(scr_page) + " " + std::to_string(col) + "," +
             std::to_string(row));
        scr_put_cell(static_cast<int16_t>(col), static_cast<int16_t>(row), cell);
        if (const ModelWindow *m = model_at(scr_page, col, row)) {
            // Translates to frame coordinates: a write at (12, 6) over a window at (10, 5) changes
            // twin cell (2, 1). Setting the cell directly leaves the twin's cursors alone.
            m->twin_display->set_cell(0, col - m->real->left, row - m->real->top, cell);
        } else {
            screen_[scr_page][row][col] = cell;
        }
        // The write leaves the cursor there; with no window on the page that
        // is where the page's cursor stays.
        const bool page_has_windows =
            std::any_of(windows_.begin(), windows_.end(),
                        [&](const std::unique_ptr<ModelWindow> &w) { return w->page == scr_page; });
        // Hidden windows count as well. Once a page has a window, the cursor to come back is the
        // one from before its first open, so a later write must not change the record.
        if (!page_has_windows) {
            screen_cursor_[scr_page] = {col, row};
        }
    }

    // Closes both windows before the erase, which destroys the twin's display. References to the
    // ModelWindow are dead afterwards.
    void close(size_t index) {
        note("close " + std::to_string(index));
        ModelWindow &m = *windows_[index];
        win_close(m.real);
        on_twin(m, [](Window *w) {
            win_close(w);
            return 0;
        });
        order_.erase(std::find(order_.begin(), order_.end(), static_cast<int>(index)));
        windows_.erase(windows_.begin() + static_cast<long>(index));
        // Windows opened after the closed one move down one index. Closing 1 with the order {2, 0,
        // 1} leaves {2, 0}, which becomes {1, 0}.
        for (int &i : order_) {
            i -= i > static_cast<int>(index) ? 1 : 0;
        }
    }

    // Changes only the order; indexes into windows_ stay as they are. The move passes windows of
    // the other page too, which has no effect on what either page shows.
    void reorder(size_t index, bool to_top) {
        auto at = std::find(order_.begin(), order_.end(), static_cast<int>(index));
        order_.erase(at);
        if (to_top) {
            order_.push_back(static_cast<int>(index));
        } else {
            order_.insert(order_.begin(), static_cast<int>(index));
        }
    }

    // Operations that need no window come first. The others do nothing while none is open, and
    // performed_ is set only past that point, so it records real calls.
    void step() {
        const auto op = static_cast<Op>(in_.between(0, kOpCount - 1));
        if (op == kOpen || op == kOpenShortOfMemory) {
            if (windows_.size() < kMaxWindows) {
                performed_[op] = true;
                open(op == kOpenShortOfMemory);
            }
            return;
        }
        if (op == kSelectPage) {
            performed_[op] = true;
            scr_page = static_cast<int16_t>(in_.between(0, kPages - 1));
            return;
        }
        if (op == kScreenWrite) {
            performed_[op] = true;
            write_page_directly();
            return;
        }
        if (windows_.empty()) {
            return;
        }
        performed_[op] = true;
        const auto index =
            static_cast<size_t>(in_.between(0, static_cast<int>(windows_.size()) - 1));
        ModelWindow &m = *windows_[index];
        note(std::string(kOpNames[op]) + " " + std::to_string(index) + (m.hidden ? " hidden" : ""));
        // Both pages are recorded, since an operation on a hidden window may move neither cursor.
        // The list is written out for two pages and must grow with kPages.
        const std::pair<int, int> cursors[kPages] = {cursor_of(0), cursor_of(1)};
        const std::pair<int, int> cursor_before = cursor_of(m.page);
        Placement placement = Placement::none;
        switch (op) {
        case kClose:
            close(index);
            // The window m refers to is gone, so the checks after the switch must not run.
            return;
        case kRaise:
        case kLower:
            if ((op == kRaise ? win_raise(m.real) : win_lower(m.real)) != 0) {
                fail("win_raise or win_lower refused a stacked window");
            }
            reorder(index, op == kRaise);
            break;
        case kHide:
            if (win_hide(m.real) != 0) {
                fail("win_hide refused a stacked window");
            }
            m.hidden = true;
            break;
        case kShow:
            if (win_show(m.real) != 0) {
                fail("win_show refused a stacked window");
            }
            // Showing a hidden window brings it to the top, while showing one already shown leaves
            // the order alone. The test has to come before the flag is cleared.
            if (m.hidden) {
                reorder(index, true);
            }
            m.hidden = false;
            break;
        case kMove: {
            // The twin is not moved: its contents stay at (0, 0), and the composition takes the
            // new place from the real record.
            const int16_t left = corner(-4, kColumns - 3);
            const int16_t top = corner(-3, kRows - 3);
            if (win_move(m.real, left, top) != 0) {
                fail("win_move refused a stacked window");
            }
            placement = Placement::only;
            break;
        }
        case kGoto: {
            // The range goes past both edges of the window, so positions outside the interior are
            // tried too.
            const auto col = static_cast<int16_t>(in_.between(-2, m.real->width + 3));
            const auto row = static_cast<int16_t>(in_.between(-2, m.real->height + 3));
            both(m, "win_goto", [=](Window *w) { return win_goto(w, col, row); });
            placement = Placement::only;
            break;
        }
        case kPutc: {
            static const int16_t kSome[] = {0x0C, 0x09, 0x7F, 0x08, 0x0A, 0x0D, 'a', 0xDB, 0x01};
            const int16_t ch = in_.one_in(2) ? kSome[in_.between(0, 8)] : in_.byte();
            // DEL left of column 1 only steps the cursor, placing nothing.
            const bool placed = (ch & 0xFF) != 0x7F || m.real->col >= 1;
            // Whether the cursor is placed was worked out beforehand, because this call may change
            // the column it depends on.
            both(m, "win_putc", [=](Window *w) { return win_putc(w, ch); });
            placement = placed ? Placement::last : Placement::none;
            break;
        }
        case kPuts:
        case kPutText:
        case kPutsUtf8: {
            std::string text;
            // Neither range includes 0, so c_str() passes on the whole text. About one byte in
            // four is a control code from 1 to 13.
            for (int n = in_.between(0, 12); n > 0; --n) {
                const int byte = in_.one_in(4) ? in_.between(1, 0x0D) : in_.between(0x20, 0xFF);
                text += static_cast<char>(byte);
            }
            if (op == kPuts) {
                both(m, "win_puts", [&](Window *w) { return win_puts(w, text.c_str()); });
            } else if (op == kPutText) {
                both(m, "win_put_text", [&](Window *w) { return win_put_text(w, text.c_str()); });
                placement = Placement::last;
            } else {
                both(m, "win_puts_utf8", [&](Window *w) { return win_puts_utf8(w, text.c_str()); });
            }
            break;
        }
        case kPutGlyph: {
            const int16_t ch = in_.byte();
            both(m, "win_put_glyph", [=](Window *w) { return win_put_glyph(w, ch); });
            break;
        }
        case kClear:
            both(m, "win_clear", [](Window *w) {
                win_clear(w);
                return 0;
            });
            break;
        case kInsertChar: {
            static const int16_t kSome[] = {0x08, 0x09, 0x0A, 0x0D, 'b', 0xB0};
            const int16_t ch = in_.one_in(2) ? kSome[in_.between(0, 5)] : in_.byte();
            both(m, "win_insert_char", [=](Window *w) { return win_insert_char(w, ch); });
            break;
        }
        case kDeleteChar:
            both(m, "win_delete_char", [](Window *w) { return win_delete_char(w); });
            break;
        case kInsertLine:
            both(m, "win_insert_line", [](Window *w) { return win_insert_line(w); });
            break;
        case kDeleteLine:
            both(m, "win_delete_line", [](Window *w) { return win_delete_line(w); });
            break;
        case kScrollUp:
            both(m, "win_scroll_up", [](Window *w) {
                win_scroll_up(w);
                return 0;
            });
            break;
        case kEraseEol:
            both(m, "win_erase_eol", [](Window *w) { return win_erase_eol(w); });
            break;
        case kCursorKey: {
            static const uint16_t kScans[] = {0x47, 0x48, 0x4B, 0x4D, 0x4F, 0x50, 0x49};
            const uint16_t scan = kScans[in_.between(0, 6)];
            both(m, "win_cursor_key", [=](Window *w) { return win_cursor_key(w, scan); });
            // After 0x49 only the result and the window cursor are compared with the twin, not the
            // hardware cursor.
            placement = scan != 0x49 ? Placement::only : Placement::none;
            break;
        }
        case kReadText: {
            // The limit can exceed the widest window, 30 cells, and 40 characters with their NUL
            // still fit the buffer. The buffer starts zeroed, so one the call leaves untouched
            // compares as an empty string.
            const auto max = static_cast<uint16_t>(in_.between(0, 40));
            both(m, "win_read_text", [=](Window *w) {
                char buffer[64] = {};
                const int16_t count = win_read_text(w, buffer, max);
                return std::pair{count, std::string(buffer)};
            });
            break;
        }
        case kReadChar:
            both(m, "win_read_char", [](Window *w) { return win_read_char(w); });
            break;
        case kReadTextUtf8: {
            // A character takes at most 3 bytes, so 30 cells need up to 91 with the NUL: sizes up
            // to 100 cover both whole and cut texts. Size 0 passes a null buffer and compares only
            // the length.
            const auto size = static_cast<size_t>(in_.between(0, 100));
            both(m, "win_read_text_utf8", [=](Window *w) {
                char buffer[128] = {};
                const size_t length = win_read_text_utf8(w, size > 0 ? buffer : nullptr, size);
                return std::pair{length, std::string(buffer)};
            });
            break;
        }
        default:
            break;
        }
        // Tests the state after the operation, so win_hide itself must leave both cursors alone,
        // while win_show is judged as an operation on a shown window.
        if (m.hidden) {
            if (cursor_of(0) != cursors[0] || cursor_of(1) != cursors[1]) {
                fail("an operation on a hidden window moved a hardware cursor");
            }
        } else if (placement != Placement::none) {
            check_cursor(m, placement, cursor_before);
        }
    }

    ByteReader in_;
    SimulatedDisplay display_;
    DisplaySnapshot before_;
    Cell screen_[kPages][kRows][kColumns];      // the screen under all windows
    std::pair<int, int> screen_cursor_[kPages]; // each page's cursor without windows
    // In the order they were opened, whatever the stacking; each one is held by pointer, so it
    // keeps its address when the vector grows.
    std::vector<std::unique_ptr<ModelWindow>> windows_;
    // Holds each index of windows_ exactly once, hidden windows included; open(), close() and
    // reorder() keep it so.
    std::vector<int> order_; // indexes of windows_, bottom to top, both pages
    // An empty failure in here is also what keeps the loops of run() going.
    StackingResult result_;
    bool performed_[kOpCount] = {};
    std::string log_;
};

} // namespace

// The result is complete before the session's destructor puts the process-wide settings back.
StackingResult run_stacking_session(std::span<const uint8_t> bytes, int max_operations) {
    Session session(bytes);
    return session.run(max_operations);
}

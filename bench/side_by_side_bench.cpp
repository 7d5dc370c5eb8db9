// textwin and ncursesw side by side on the same visible work, each writing
// to its own drained pseudo-terminal of 80 x 25, TERM xterm-256color, in
// C.UTF-8: textwin is the library on a SimulatedDisplay with the terminal
// front end; ncurses is a competent ncurses program: default colours for
// pair 0, newwin with a border and its text in the same window, panels,
// update_panels and doupdate. Each iteration runs the work on both, one after the other, and
// the counters give the time and the bytes per operation of each and the
// ratios textwin / ncurses. The time column is textwin's.
//
// Before timing, one run of the work on each side must leave the two
// terminals (a terminal emulator, libvterm, reads each pseudo-terminal)
// showing the same glyphs, colours, attributes and cursor, textwin's the
// display's page as the front end must draw it, or the benchmark fails: the
// comparison stays a comparison of equal and correct work.
//
// After the usual output a table of the figures follows.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "demo/common.h"
#include "drained_pty.h"
#include "ncurses_side.h"
#include "shown_page.h"
#include "side_by_side_report.h"
#include "side_by_side_work.h"
#include "terminal/terminal_screen.h"
#include "terminal/terminfo.h"
#include "terminal_picture.h"
#include <textwin/simulated_display.h>
#include <textwin/window.h>

using namespace textwin;
using namespace textwin::detail;

namespace {

constexpr const char *kTerm = "xterm-256color";

// The demo's frame: single lines in attribute 0x02.
constexpr BorderSet kBorder = {0x02DA, 0x02BF, 0x02C0, 0x02D9, 0x02B3, 0x02C4};

// Both programs, each on its own terminal, the screen full of text.
class Sides {
  public:
    Sides()
        : textwin_pty_(true), ncurses_pty_(true), ncurses(ncurses_pty_.slave(), kTerm),
          screen(textwin_pty_.slave(), textwin_pty_.slave(), kTerm) {
        ncurses.select(); // the screen the background goes to
        display.install();
        scr_page = 0;
        for (int row = 0; row < display.rows(); ++row) {
            for (int col = 0; col < display.columns(); ++col) {
                display.set_cell(
                    0, col, row,
                    static_cast<Cell>(kBackgroundAttr << 8 |
                                      static_cast<uint8_t>(background_char(col, row))));
            }
        }
        ncurses.fill_background(background_char, kBackgroundAttr);
        has_caps_ = load_terminal_caps(kTerm, -1, caps_);
    }
    ~Sides() {
        ncurses.delete_background();
        screen.give_back();
        int10_set_provider(nullptr, nullptr);
    }
    Sides(const Sides &) = delete;
    Sides &operator=(const Sides &) = delete;

    bool ok() const { return ncurses.ok() && screen.ok() && has_caps_; }
    void use_ncurses() { ncurses.select(); }

    // Brings textwin's terminal up to date.
    void draw() { screen.draw(display); }

    ShownScreen textwin_shown() { return textwin_pty_.shown(); }
    ShownScreen ncurses_shown() { return ncurses_pty_.shown(); }
    // The checks are done: the drains only count from now on.
    void stop_watching() {
        textwin_pty_.stop_keeping_screen();
        ncurses_pty_.stop_keeping_screen();
    }

    // Empty when both terminals show the same, else the first difference.
    std::string difference(bool with_cursor) {
        return screen_difference(textwin_shown(), ncurses_shown(), with_cursor);
    }
    // Empty when textwin's terminal, as shown, shows page as the front end
    // must draw it, else the first difference.
    std::string textwin_mismatch(const ShownScreen &shown, const ShownPage &page) const {
        const std::string mismatch = picture_mismatch(
            shown, terminal_picture(page, caps_, true, shown.columns, shown.rows,
                                    Viewport{0, 0, page.columns, page.rows, false}));
        return mismatch.empty() ? mismatch : "textwin's terminal: " + mismatch;
    }
    // The same for what textwin's terminal shows now and the display.
    std::string textwin_mismatch() {
        return textwin_mismatch(textwin_shown(), capture_shown_page(display));
    }

    size_t textwin_bytes() { return textwin_pty_.bytes_so_far(); }
    size_t ncurses_bytes() { return ncurses_pty_.bytes_so_far(); }

  private:
    DrainedPty textwin_pty_, ncurses_pty_;
    TerminalCaps caps_;
    bool has_caps_ = false;

  public:
    NcursesSide ncurses;
    SimulatedDisplay display;
    TerminalScreen screen;
};

// The listing's interior rows as the textwin window shows them, without
// their trailing blanks: what an ncurses program writes, row by row.
std::vector<std::string> listing_rows() {
    SimulatedDisplay scratch;
    scratch.install();
    Window *w =
        win_open(&kBorder, kListingLeft, kListingTop, kListingWidth, kListingHeight, kListingAttr);
    for (const char *line : mail_listing) {
        win_puts(w, line);
    }
    std::vector<std::string> rows;
    for (int row = 1; row <= kListingHeight; ++row) {
        std::string text;
        for (int col = 1; col <= kListingWidth; ++col) {
            text +=
                static_cast<char>(scratch.cell(0, kListingLeft + col, kListingTop + row) & 0xFF);
        }
        text.erase(text.find_last_not_of(' ') + 1);
        rows.push_back(text);
    }
    win_close(w);
    int10_set_provider(nullptr, nullptr);
    return rows;
}

// Writes the listing's rows into an ncurses window.
void write_listing(NcursesSide &ncurses, NcursesSide::Framed &w,
                   const std::vector<std::string> &rows) {
    for (size_t row = 0; row < rows.size(); ++row) {
        if (!rows[row].empty()) {
            ncurses.write_at(w, 1, static_cast<int>(row) + 1, rows[row]);
        }
    }
}

// Times textwin_work(iteration) and ncurses_work(iteration) in each
// iteration, after a first untimed run of each that must leave equal
// screens, textwin's showing the display as the front end must draw it, and
// pass check_first_run (empty: no difference), and reports per operation
// (operations_per_iteration of them).
template <typename TextwinWork, typename NcursesWork>
void side_by_side(benchmark::State &state, Sides &sides, int operations_per_iteration,
                  bool with_cursor, TextwinWork textwin_work, NcursesWork ncurses_work,
                  const std::function<std::string()> &check_first_run = {}) {
    textwin_work(0);
    sides.use_ncurses();
    ncurses_work(0);
    std::string difference = check_first_run ? check_first_run() : std::string();
    if (difference.empty()) {
        difference = sides.difference(with_cursor);
    }
    if (difference.empty()) {
        difference = sides.textwin_mismatch();
    }
    sides.stop_watching();
    if (!difference.empty()) {
        state.SkipWithError(difference.c_str());
        return;
    }
    const size_t textwin_before = sides.textwin_bytes();
    const size_t ncurses_before = sides.ncurses_bytes();
    double textwin_seconds = 0, ncurses_seconds = 0;
    int iteration = 1;
    for (auto _ : state) {
        const double textwin = seconds([&] { textwin_work(iteration); });
        sides.use_ncurses();
        ncurses_seconds += seconds([&] { ncurses_work(iteration); });
        textwin_seconds += textwin;
        state.SetIterationTime(textwin);
        ++iteration;
    }
    report_side_by_side(state, static_cast<double>(state.iterations()) * operations_per_iteration,
                        textwin_seconds, ncurses_seconds, sides.textwin_bytes() - textwin_before,
                        sides.ncurses_bytes() - ncurses_before);
}

// Open the listing window over the text, write the mail listing, close it,
// bring the terminal up to date: the screen is as before, so little or
// nothing goes out.
void BM_PopupListing(benchmark::State &state) {
    const std::vector<std::string> listing = listing_rows();
    Sides sides;
    if (!sides.ok()) {
        state.SkipWithError("ncurses cannot use xterm-256color");
        return;
    }
    int10_set_cursor_type(15, 14);
    sides.draw();
    sides.use_ncurses();
    sides.ncurses.show_cursor(false);
    sides.ncurses.update();
    side_by_side(
        state, sides, 1, false,
        [&](int) {
            Window *w = win_open(&kBorder, kListingLeft, kListingTop, kListingWidth, kListingHeight,
                                 kListingAttr);
            for (const char *line : mail_listing) {
                win_puts(w, line);
            }
            win_close(w);
            sides.draw();
        },
        [&](int) {
            NcursesSide::Framed w = sides.ncurses.open_framed(
                kListingLeft, kListingTop, kListingWidth, kListingHeight, kFrameAttr, kListingAttr);
            write_listing(sides.ncurses, w, listing);
            sides.ncurses.close(w);
            sides.ncurses.update();
        });
}
BENCHMARK(BM_PopupListing)->UseManualTime();

// As BM_PopupListing, with the terminal brought up to date also while the
// window shows: the window goes out, then the text it covered.
void BM_PopupListingShown(benchmark::State &state) {
    const std::vector<std::string> listing = listing_rows();
    Sides sides;
    if (!sides.ok()) {
        state.SkipWithError("ncurses cannot use xterm-256color");
        return;
    }
    int10_set_cursor_type(15, 14);
    sides.draw();
    sides.use_ncurses();
    sides.ncurses.show_cursor(false);
    sides.ncurses.update();
    // The first, untimed run keeps what each terminal shows with the window.
    ShownScreen textwin_with_window, ncurses_with_window;
    ShownPage page_with_window;
    side_by_side(
        state, sides, 1, false,
        [&](int iteration) {
            Window *w = win_open(&kBorder, kListingLeft, kListingTop, kListingWidth, kListingHeight,
                                 kListingAttr);
            for (const char *line : mail_listing) {
                win_puts(w, line);
            }
            sides.draw();
            if (iteration == 0) {
                textwin_with_window = sides.textwin_shown();
                page_with_window = capture_shown_page(sides.display);
            }
            win_close(w);
            sides.draw();
        },
        [&](int iteration) {
            NcursesSide::Framed w = sides.ncurses.open_framed(
                kListingLeft, kListingTop, kListingWidth, kListingHeight, kFrameAttr, kListingAttr);
            write_listing(sides.ncurses, w, listing);
            sides.ncurses.update();
            if (iteration == 0) {
                ncurses_with_window = sides.ncurses_shown();
            }
            sides.ncurses.close(w);
            sides.ncurses.update();
        },
        [&] {
            const std::string mismatch =
                sides.textwin_mismatch(textwin_with_window, page_with_window);
            return mismatch.empty()
                       ? screen_difference(textwin_with_window, ncurses_with_window, false)
                       : mismatch;
        });
}
BENCHMARK(BM_PopupListingShown)->UseManualTime();

// 1,000 characters typed into the listing window, row after row, the
// terminal brought up to date after each, the cursor on the next position.
void BM_TypeCharacters(benchmark::State &state) {
    Sides sides;
    if (!sides.ok()) {
        state.SkipWithError("ncurses cannot use xterm-256color");
        return;
    }
    Window *w =
        win_open(&kBorder, kListingLeft, kListingTop, kListingWidth, kListingHeight, kListingAttr);
    int10_set_cursor_type(10, 11);
    win_goto(w, 1, 1);
    sides.draw();
    sides.use_ncurses();
    NcursesSide::Framed framed = sides.ncurses.open_framed(
        kListingLeft, kListingTop, kListingWidth, kListingHeight, kFrameAttr, kListingAttr);
    sides.ncurses.show_cursor(true);
    sides.ncurses.move_cursor(framed, 1, 1);
    sides.ncurses.update();

    const auto col_of = [](int typed) { return typed % kListingWidth + 1; };
    const auto row_of = [](int typed) { return typed / kListingWidth + 1; };
    side_by_side(
        state, sides, kTypedCharacters, true,
        [&](int iteration) {
            const char ch = static_cast<char>('a' + iteration % 26);
            for (int typed = 0; typed < kTypedCharacters; ++typed) {
                w->col = static_cast<int16_t>(col_of(typed));
                w->row = static_cast<int16_t>(row_of(typed));
                win_putc(w, ch);
                win_goto(w, static_cast<int16_t>(col_of(typed + 1)),
                         static_cast<int16_t>(row_of(typed + 1)));
                sides.draw();
            }
        },
        [&](int iteration) {
            const char ch = static_cast<char>('a' + iteration % 26);
            for (int typed = 0; typed < kTypedCharacters; ++typed) {
                sides.ncurses.put_at(framed, col_of(typed), row_of(typed), ch);
                sides.ncurses.move_cursor(framed, col_of(typed + 1), row_of(typed + 1));
                sides.ncurses.update();
            }
        });
    sides.use_ncurses();
    sides.ncurses.close(framed);
    win_close(w);
}
BENCHMARK(BM_TypeCharacters)->UseManualTime();

// 1,000 characters inserted at column 1 of a full 78-column line of the
// full-screen window, the terminal brought up to date after each.
void BM_InsertAtLineStart(benchmark::State &state) {
    Sides sides;
    if (!sides.ok()) {
        state.SkipWithError("ncurses cannot use xterm-256color");
        return;
    }
    Window *w = win_open(&kBorder, 0, 0, kEditWidth, kEditHeight, kEditAttr);
    std::string line;
    for (int col = 1; col <= kEditWidth; ++col) {
        line += full_line_char(col);
    }
    win_goto(w, 1, kEditRow);
    win_puts(w, line.c_str());
    int10_set_cursor_type(10, 11);
    win_goto(w, 2, kEditRow);
    sides.draw();
    sides.use_ncurses();
    NcursesSide::Framed framed =
        sides.ncurses.open_framed(0, 0, kEditWidth, kEditHeight, kFrameAttr, kEditAttr);
    for (int col = 1; col <= kEditWidth; ++col) {
        sides.ncurses.put_at(framed, col, kEditRow, full_line_char(col));
    }
    sides.ncurses.show_cursor(true);
    sides.ncurses.move_cursor(framed, 2, kEditRow);
    sides.ncurses.update();

    side_by_side(
        state, sides, kInsertedCharacters, true,
        [&](int iteration) {
            for (int inserted = 0; inserted < kInsertedCharacters; ++inserted) {
                w->col = 1;
                w->row = kEditRow;
                win_insert_char(w, static_cast<int16_t>('a' + (iteration + inserted) % 26));
                win_goto(w, 2, kEditRow);
                sides.draw();
            }
        },
        [&](int iteration) {
            for (int inserted = 0; inserted < kInsertedCharacters; ++inserted) {
                sides.ncurses.insert_at(framed, 1, kEditRow,
                                        static_cast<char>('a' + (iteration + inserted) % 26));
                sides.ncurses.move_cursor(framed, 2, kEditRow);
                sides.ncurses.update();
            }
        });
    sides.use_ncurses();
    sides.ncurses.close(framed);
    win_close(w);
}
BENCHMARK(BM_InsertAtLineStart)->UseManualTime();

} // namespace

int main(int argc, char **argv) {
    return side_by_side_main(argc, argv);
}

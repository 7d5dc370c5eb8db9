// Stacked windows beside ncursesw's panel library on the same visible work:
// ten overlapping framed windows of 64 x 18, each full of text in colours of
// its own, over a screen of text; one of them raised, hidden and shown, or
// moved, each step followed by an update into a drained pseudo-terminal of
// 80 x 25 (TERM xterm-256color, C.UTF-8). textwin is the library with
// stacking on, on a SimulatedDisplay drawn by the terminal front end;
// ncurses is one newwin per window holding its border and text, on a panel
// of its own over a full-screen background panel, reordered with
// top_panel, hide_panel, show_panel and move_panel and brought out with
// update_panels and doupdate.
//
// Before timing, one run of the work on each side must leave the two
// terminals (libvterm reads each pseudo-terminal) showing the same glyphs,
// colours and attributes in every cell, or the benchmark fails. Each
// iteration runs the work on both; the counters give the time and bytes per
// step of each side and the ratios textwin / ncurses.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "drained_pty.h"
#include "ncurses_side.h"
#include "side_by_side_report.h"
#include "side_by_side_work.h"
#include "terminal/terminal_screen.h"
#include <textwin/simulated_display.h>
#include <textwin/window.h>

using namespace textwin;
using namespace textwin::detail;

namespace {

constexpr const char *kTerm = "xterm-256color";
constexpr int kWindows = 10;

// The ten windows' frames and interiors: the corner steps 1.5 columns right
// and half a row down from one to the next, so each overlaps all the others.
int window_left(int i) {
    return 3 * i / 2;
}
int window_top(int i) {
    return i / 2;
}
uint8_t window_attr(int i) {
    static const uint8_t kAttrs[kWindows] = {0x1E, 0x2F, 0x4E, 0x30, 0x5F,
                                             0x70, 0x1F, 0x6E, 0x3F, 0x0A};
    return kAttrs[i];
}
uint8_t frame_attr(int i) {
    return static_cast<uint8_t>(window_attr(i) ^ 0x08);
}
std::string window_line(int i, int row) {
    char text[80];
    std::snprintf(text, sizeof text, "Window %d, line %2d: pack my box with five dozen jugs", i,
                  row);
    return text;
}

BorderSet single_border(uint8_t attr) {
    const auto cell = [attr](uint8_t code) { return static_cast<Cell>(attr << 8 | code); };
    return {cell(0xDA), cell(0xBF), cell(0xC0), cell(0xD9), cell(0xB3), cell(0xC4)};
}

// Both programs on their own terminals, each with the ten windows open in
// the same order, the first at the bottom.
class Desktops {
  public:
    Desktops()
        : textwin_pty_(true), ncurses_pty_(true), ncurses(ncurses_pty_.slave(), kTerm),
          screen(textwin_pty_.slave(), textwin_pty_.slave(), kTerm) {
        ncurses.select();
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
        ncurses.show_cursor(false);
        int10_set_cursor_type(15, 14);
        win_set_stacking(1);
        for (int i = 0; i < kWindows; ++i) {
            const BorderSet border = single_border(frame_attr(i));
            Window *w = win_open(&border, static_cast<int16_t>(window_left(i)),
                                 static_cast<int16_t>(window_top(i)), kListingWidth, kListingHeight,
                                 window_attr(i));
            NcursesSide::Framed framed =
                ncurses.open_framed(window_left(i), window_top(i), kListingWidth, kListingHeight,
                                    frame_attr(i), window_attr(i));
            for (int row = 1; row <= kListingHeight; ++row) {
                const std::string line = window_line(i, row);
                win_goto(w, 1, static_cast<int16_t>(row));
                win_put_text(w, line.c_str());
                ncurses.write_at(framed, 1, row, line);
            }
            windows.push_back(w);
            panels.push_back(framed);
        }
        screen.draw(display);
        ncurses.update();
    }
    ~Desktops() {
        ncurses.select();
        for (NcursesSide::Framed &framed : panels) {
            ncurses.close(framed);
        }
        for (Window *w : windows) {
            win_close(w);
        }
        win_set_stacking(0);
        ncurses.delete_background();
        screen.give_back();
        int10_set_provider(nullptr, nullptr);
    }
    Desktops(const Desktops &) = delete;
    Desktops &operator=(const Desktops &) = delete;

    bool ok() const { return ncurses.ok() && screen.ok() && windows.size() == kWindows; }

    std::string difference() {
        return screen_difference(textwin_pty_.shown(), ncurses_pty_.shown(), false);
    }
    // On the first, untimed run: what each terminal shows after the first
    // step, compared as well as the screens at the end.
    void keep_textwin_midway(bool first) {
        if (first) {
            textwin_midway = textwin_pty_.shown();
        }
    }
    void keep_ncurses_midway(bool first) {
        if (first) {
            ncurses_midway = ncurses_pty_.shown();
        }
    }
    ShownScreen textwin_midway, ncurses_midway;
    void stop_watching() {
        textwin_pty_.stop_keeping_screen();
        ncurses_pty_.stop_keeping_screen();
    }
    size_t textwin_bytes() { return textwin_pty_.bytes_so_far(); }
    size_t ncurses_bytes() { return ncurses_pty_.bytes_so_far(); }

  private:
    DrainedPty textwin_pty_, ncurses_pty_;

  public:
    NcursesSide ncurses;
    SimulatedDisplay display;
    TerminalScreen screen;
    std::vector<Window *> windows;                           // in opening order
    std::vector<NcursesSide::Framed> panels;                 // the same
    std::vector<int> order = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}; // bottom to top
};

// Runs textwin_work(true) and ncurses_work(true) once untimed, checks the
// terminals equal midway and at the end, then times both (with false) in
// each iteration; steps is the updates one run makes.
template <typename TextwinWork, typename NcursesWork>
void side_by_side(benchmark::State &state, Desktops &sides, int steps, TextwinWork textwin_work,
                  NcursesWork ncurses_work) {
    if (!sides.ok()) {
        state.SkipWithError("no terminal for ncurses, or a window did not open");
        return;
    }
    textwin_work(true);
    sides.ncurses.select();
    ncurses_work(true);
    std::string difference = screen_difference(sides.textwin_midway, sides.ncurses_midway, false);
    if (difference.empty()) {
        difference = sides.difference();
    } else {
        difference = "midway, " + difference;
    }
    sides.stop_watching();
    if (!difference.empty()) {
        state.SkipWithError(difference.c_str());
        return;
    }
    const size_t textwin_before = sides.textwin_bytes();
    const size_t ncurses_before = sides.ncurses_bytes();
    double textwin_seconds = 0, ncurses_seconds = 0;
    for (auto _ : state) {
        const double textwin = seconds([&] { textwin_work(false); });
        sides.ncurses.select();
        ncurses_seconds += seconds([&] { ncurses_work(false); });
        textwin_seconds += textwin;
        state.SetIterationTime(textwin);
    }
    report_side_by_side(state, static_cast<double>(state.iterations()) * steps, textwin_seconds,
                        ncurses_seconds, sides.textwin_bytes() - textwin_before,
                        sides.ncurses_bytes() - ncurses_before);
}

// The bottom window raised to the top, ten times, so that each window is
// raised once and the order is as it was.
void BM_RaiseAmongTen(benchmark::State &state) {
    Desktops sides;
    std::vector<int> textwin_order = sides.order, ncurses_order = sides.order;
    side_by_side(
        state, sides, kWindows,
        [&](bool first) {
            for (int step = 0; step < kWindows; ++step) {
                const int bottom = textwin_order.front();
                textwin_order.erase(textwin_order.begin());
                textwin_order.push_back(bottom);
                win_raise(sides.windows[static_cast<size_t>(bottom)]);
                sides.screen.draw(sides.display);
                sides.keep_textwin_midway(first && step == 0);
            }
        },
        [&](bool first) {
            for (int step = 0; step < kWindows; ++step) {
                const int bottom = ncurses_order.front();
                ncurses_order.erase(ncurses_order.begin());
                ncurses_order.push_back(bottom);
                sides.ncurses.raise(sides.panels[static_cast<size_t>(bottom)]);
                sides.ncurses.update();
                sides.keep_ncurses_midway(first && step == 0);
            }
        });
}
BENCHMARK(BM_RaiseAmongTen)->UseManualTime();

// The top window hidden, then shown again.
void BM_HideShowAmongTen(benchmark::State &state) {
    Desktops sides;
    const size_t top = kWindows - 1;
    side_by_side(
        state, sides, 2,
        [&](bool first) {
            win_hide(sides.windows[top]);
            sides.screen.draw(sides.display);
            sides.keep_textwin_midway(first);
            win_show(sides.windows[top]);
            sides.screen.draw(sides.display);
        },
        [&](bool first) {
            sides.ncurses.hide(sides.panels[top]);
            sides.ncurses.update();
            sides.keep_ncurses_midway(first);
            sides.ncurses.show(sides.panels[top]);
            sides.ncurses.update();
        });
}
BENCHMARK(BM_HideShowAmongTen)->UseManualTime();

// The top window moved one column right, then back.
void BM_MoveAmongTen(benchmark::State &state) {
    Desktops sides;
    const size_t top = kWindows - 1;
    const int left = window_left(kWindows - 1), row = window_top(kWindows - 1);
    side_by_side(
        state, sides, 2,
        [&](bool first) {
            win_move(sides.windows[top], static_cast<int16_t>(left + 1), static_cast<int16_t>(row));
            sides.screen.draw(sides.display);
            sides.keep_textwin_midway(first);
            win_move(sides.windows[top], static_cast<int16_t>(left), static_cast<int16_t>(row));
            sides.screen.draw(sides.display);
        },
        [&](bool first) {
            sides.ncurses.move(sides.panels[top], left + 1, row);
            sides.ncurses.update();
            sides.keep_ncurses_midway(first);
            sides.ncurses.move(sides.panels[top], left, row);
            sides.ncurses.update();
        });
}
BENCHMARK(BM_MoveAmongTen)->UseManualTime();

} // namespace

int main(int argc, char **argv) {
    return side_by_side_main(argc, argv);
}

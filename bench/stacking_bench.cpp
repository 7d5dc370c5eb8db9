// Stacked windows beside ncursesw's panel library, termbox and tickit on the
// same visible work: ten overlapping framed windows of 64 x 18, each full of
// text in colours of its own, over a screen of text; one of them raised,
// hidden and shown, or moved, each step followed by an update into a drained
// pseudo-terminal of 80 x 25 (TERM xterm-256color, C.UTF-8). textwin is its
// own program (textwin_side) with stacking on, under terminal_run, each
// update Console::present(); ncurses is one newwin per window holding its
// border and text, on a panel of its own over a full-screen background
// panel, reordered with top_panel, hide_panel, show_panel and move_panel;
// termbox keeps the windows and draws again, bottom to top, the rectangle a
// change uncovers; tickit has a child window per window, reordered with
// tickit_window_raise_to_front, hide, show and reposition.
//
// Before timing, one run of the work on each side must leave every peer's
// terminal (libvterm reads each pseudo-terminal) showing the same glyphs,
// colours and attributes in every cell as textwin's, after the first step
// and at the end, or the benchmark fails. Each iteration runs the work on
// every side; the counters give the time and bytes per step of each side
// and the ratios textwin / each peer.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "side_by_side_sides.h"
#include "side_by_side_work.h"

namespace {

// The ten windows open in order, the first at the bottom, the cursor hidden.
template <typename Peer>
auto open_ten(Peer &peer) {
    peer.show_cursor(false);
    std::vector<decltype(peer.open_framed(0, 0, 1, 1, 0, 0))> windows;
    for (int i = 0; i < kWindows; ++i) {
        windows.push_back(peer.open_framed(window_left(i), window_top(i), kListingWidth,
                                           kListingHeight, window_frame_attr(i), window_attr(i)));
        for (int row = 1; row <= kListingHeight; ++row) {
            peer.write_at(windows.back(), 1, row, window_line(i, row));
        }
    }
    return windows;
}

// The bottom window raised to the top, ten times, so that each window is
// raised once and the order is as it was.
void BM_RaiseAmongTen(benchmark::State &state) {
    compare(
        state, "raise", kWindows, false,
        [](auto &peer) {
            return std::make_pair(open_ten(peer), std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        },
        [](auto &peer, auto &kept, int, const std::function<void()> &checkpoint) {
            auto &[windows, order] = kept;
            for (int step = 0; step < kWindows; ++step) {
                const int bottom = order.front();
                order.erase(order.begin());
                order.push_back(bottom);
                peer.raise(windows[static_cast<size_t>(bottom)]);
                peer.update();
                if (step == 0 && checkpoint) {
                    checkpoint();
                }
            }
        });
}
BENCHMARK(BM_RaiseAmongTen)->UseManualTime();

// The top window hidden, then shown again.
void BM_HideShowAmongTen(benchmark::State &state) {
    compare(
        state, "hide_show", 2, false, [](auto &peer) { return open_ten(peer); },
        [](auto &peer, auto &windows, int, const std::function<void()> &checkpoint) {
            peer.hide(windows.back());
            peer.update();
            if (checkpoint) {
                checkpoint();
            }
            peer.show(windows.back());
            peer.update();
        });
}
BENCHMARK(BM_HideShowAmongTen)->UseManualTime();

// The top window moved one column right, then back.
void BM_MoveAmongTen(benchmark::State &state) {
    compare(
        state, "move", 2, false, [](auto &peer) { return open_ten(peer); },
        [](auto &peer, auto &windows, int, const std::function<void()> &checkpoint) {
            const int left = window_left(kWindows - 1), top = window_top(kWindows - 1);
            peer.move(windows.back(), left + 1, top);
            peer.update();
            if (checkpoint) {
                checkpoint();
            }
            peer.move(windows.back(), left, top);
            peer.update();
        });
}
BENCHMARK(BM_MoveAmongTen)->UseManualTime();

} // namespace

int main(int argc, char **argv) {
    return side_by_side_main(argc, argv);
}

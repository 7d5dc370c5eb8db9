// textwin beside ncursesw (with its panel library), termbox and libtickit
// on the same visible work, each program writing to its own drained
// pseudo-terminal of 80 x 25, TERM xterm-256color, in C.UTF-8. textwin is a
// program of its own (textwin_side) run as programs run the library: under
// terminal_run, the terminal brought up to date by Console::present(), the
// pseudo-terminal its controlling terminal; the benchmark tells it to run
// each iteration and it answers with the time the work took. The peers are
// set up as their competent users would (ncurses_side.h, termbox_side.h,
// tickit_side.h). Each iteration runs the work on every side, one after the
// other, and the counters give the time and the bytes per operation of each
// and the ratios textwin / each peer. The time column is textwin's.
//
// Before timing, one run of the work on each side must leave every peer's
// terminal (a terminal emulator, libvterm, reads each pseudo-terminal)
// showing the same glyphs, colours, attributes (and cursor, where it
// matters) as textwin's, midway where the work updates more than once and
// at the end, or the benchmark fails: the comparison stays a comparison of
// equal work.
//
// After the usual output a table of the figures follows.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "demo/common.h"
#include "side_by_side_sides.h"
#include "side_by_side_work.h"
#include <textwin/simulated_display.h>
#include <textwin/window.h>

using namespace textwin;

namespace {

// The listing's interior rows as the textwin window shows them, without
// their trailing blanks: what the peers write, row by row.
std::vector<std::string> listing_rows() {
    SimulatedDisplay scratch;
    scratch.install();
    constexpr BorderSet kBorder = {0x02DA, 0x02BF, 0x02C0, 0x02D9, 0x02B3, 0x02C4};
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

// Opens the listing window on a peer and writes the listing's rows.
template <typename Peer>
auto open_listing(Peer &peer, const std::vector<std::string> &rows) {
    auto w = peer.open_framed(kListingLeft, kListingTop, kListingWidth, kListingHeight, kFrameAttr,
                              kListingAttr);
    for (size_t row = 0; row < rows.size(); ++row) {
        if (!rows[row].empty()) {
            peer.write_at(w, 1, static_cast<int>(row) + 1, rows[row]);
        }
    }
    return w;
}

const auto hidden_cursor = [](auto &peer) {
    peer.show_cursor(false);
    return 0;
};

// Open the listing window over the text, write the mail listing, close it,
// bring the terminal up to date: the screen is as before.
void BM_PopupListing(benchmark::State &state) {
    const std::vector<std::string> listing = listing_rows();
    compare(state, "popup", 1, false, hidden_cursor,
            [&listing](auto &peer, int, int, const std::function<void()> &) {
                auto w = open_listing(peer, listing);
                peer.close(w);
                peer.update();
            });
}
BENCHMARK(BM_PopupListing)->UseManualTime();

// As BM_PopupListing, with the terminal brought up to date also while the
// window shows: the window goes out, then the text it covered.
void BM_PopupListingShown(benchmark::State &state) {
    const std::vector<std::string> listing = listing_rows();
    compare(state, "popup_shown", 1, false, hidden_cursor,
            [&listing](auto &peer, int, int, const std::function<void()> &checkpoint) {
                auto w = open_listing(peer, listing);
                peer.update();
                if (checkpoint) {
                    checkpoint();
                }
                peer.close(w);
                peer.update();
            });
}
BENCHMARK(BM_PopupListingShown)->UseManualTime();

// 1,000 characters typed into the listing window, row after row, the
// terminal brought up to date after each, the cursor on the next position.
void BM_TypeCharacters(benchmark::State &state) {
    compare(
        state, "typing", kTypedCharacters, true,
        [](auto &peer) {
            auto w = peer.open_framed(kListingLeft, kListingTop, kListingWidth, kListingHeight,
                                      kFrameAttr, kListingAttr);
            peer.show_cursor(true);
            peer.move_cursor(w, 1, 1);
            return w;
        },
        [](auto &peer, auto &w, int iteration, const std::function<void()> &) {
            const char ch = static_cast<char>('a' + iteration % 26);
            for (int typed = 0; typed < kTypedCharacters; ++typed) {
                peer.put_at(w, typed_col(typed), typed_row(typed), ch);
                peer.move_cursor(w, typed_col(typed + 1), typed_row(typed + 1));
                peer.update();
            }
        });
}
BENCHMARK(BM_TypeCharacters)->UseManualTime();

// 1,000 characters inserted at column 1 of a full 78-column line of the
// full-screen window, the terminal brought up to date after each.
void BM_InsertAtLineStart(benchmark::State &state) {
    compare(
        state, "insert", kInsertedCharacters, true,
        [](auto &peer) {
            auto w = peer.open_framed(0, 0, kEditWidth, kEditHeight, kFrameAttr, kEditAttr);
            for (int col = 1; col <= kEditWidth; ++col) {
                peer.put_at(w, col, kEditRow, full_line_char(col));
            }
            peer.show_cursor(true);
            peer.move_cursor(w, 2, kEditRow);
            return w;
        },
        [](auto &peer, auto &w, int iteration, const std::function<void()> &) {
            for (int inserted = 0; inserted < kInsertedCharacters; ++inserted) {
                peer.insert_at(w, 1, kEditRow,
                               static_cast<char>('a' + (iteration + inserted) % 26));
                peer.move_cursor(w, 2, kEditRow);
                peer.update();
            }
        });
}
BENCHMARK(BM_InsertAtLineStart)->UseManualTime();

// Every cell of the screen changed: the other screen in even iterations,
// the text again in odd ones, one update each.
void BM_EveryCellChanged(benchmark::State &state) {
    compare(state, "every_cell", 1, false, hidden_cursor,
            [](auto &peer, int, int iteration, const std::function<void()> &) {
                if (iteration % 2 == 0) {
                    peer.fill_background(other_screen_char, other_screen_attr);
                } else {
                    peer.fill_background(background_char, background_attr);
                }
                peer.update();
            });
}
BENCHMARK(BM_EveryCellChanged)->UseManualTime();

} // namespace

int main(int argc, char **argv) {
    return side_by_side_main(argc, argv);
}

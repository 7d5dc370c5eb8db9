// textwin's program in the side-by-side benchmarks, as a program runs the
// library: under terminal_run on the terminal of its standard input, the
// terminal brought up to date with Console::present() after every change.
// It runs behind a pseudo-terminal that the benchmark drains, and does the
// work it is told in its argument, an iteration at a time, as the benchmark
// asks over the pipes of side_by_side_protocol.h, timing each itself; in
// the first iteration it also sends its display's page at each checkpoint
// and at the end, for the benchmark to check what its terminal shows.
//
//   textwin_side popup|popup_shown|typing|insert|every_cell|raise|hide_show|move
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "demo/common.h"
#include "shown_page.h"
#include "side_by_side_protocol.h"
#include "side_by_side_work.h"
#include <textwin/screen.h>
#include <textwin/simulated_display.h>
#include <textwin/terminal.h>
#include <textwin/window.h>

using namespace textwin;

namespace {

// The demo's frame: single lines in attribute 0x02.
constexpr BorderSet kBorder = {0x02DA, 0x02BF, 0x02C0, 0x02D9, 0x02B3, 0x02C4};

bool answer(int64_t value) {
    // A failed write returns -1, which becomes a huge unsigned value in this comparison and so
    // also counts as false.
    return write(kAnswerFd, &value, sizeof value) == sizeof value;
}

// Repeats because one write may take only part of the bytes. An error or a count of zero gives up,
// with part of the data possibly sent.
bool write_all(const void *bytes, size_t size) {
    const auto *at = static_cast<const char *>(bytes);
    while (size > 0) {
        const ssize_t count = write(kAnswerFd, at, size);
        if (count <= 0) {
            return false;
        }
        at += count;
        size -= static_cast<size_t>(count);
    }
    return true;
}

// Sends what the display's page shows now, after the answer that announces it.
bool send_page(int64_t announce, const SimulatedDisplay &display) {
    const ShownPage page = capture_shown_page(display);
    SentPage sent{page.columns,    page.rows,          page.mode,
                  page.cursor_col, page.cursor_row,    page.cursor_start,
                  page.cursor_end, page.blink ? 1 : 0, {}};
    std::copy(page.colours.begin(), page.colours.end(), sent.colours);
    // The order is fixed: the announcing answer, then the header with the columns and rows, then
    // the cells, whose number the reader can work out from that header. The first failure stops
    // the rest.
    return answer(announce) && write_all(&sent, sizeof sent) &&
           write_all(page.cells.data(), page.cells.size() * sizeof(Cell));
}

bool next_command(int32_t &command) {
    auto *at = reinterpret_cast<char *>(&command);
    // A read may return fewer bytes than asked for, so the command is gathered piece by piece. The
    // end of the pipe gives false, and a command cut off there is not used.
    for (size_t got = 0; got < sizeof command;) {
        const ssize_t count = read(kCommandFd, at + got, sizeof command - got);
        if (count <= 0) {
            return false;
        }
        got += static_cast<size_t>(count);
    }
    return true;
}

// The work of one benchmark: set up once, then one iteration at a time;
// checkpoint() in the first iteration stops until the benchmark has looked.
struct Work {
    // Left empty for an unknown name, which is how serve() recognises one.
    std::function<void()> set_up;
    std::function<void(int iteration, const std::function<void()> &checkpoint)> iteration;
};

// Fills the whole screen, cell by cell, from text and attr.
void fill_screen(char (*text)(int, int), uint8_t (*attr)(int, int)) {
    std::array<Cell, kScreenColumns> cells;
    for (int row = 0; row < kScreenRows; ++row) {
        for (int col = 0; col < kScreenColumns; ++col) {
            // The attribute is the high byte and the character the low one: 0x1E with 'A' (0x41)
            // gives 0x1E41. The cast to uint8_t keeps a negative char from spreading its sign bits
            // over the attribute.
            cells[static_cast<size_t>(col)] =
                static_cast<Cell>(attr(col, row) << 8 | static_cast<uint8_t>(text(col, row)));
        }
        scr_put_row(0, static_cast<int16_t>(row), cells.data(), cells.size());
    }
}

uint8_t background_attr(int, int) {
    return kBackgroundAttr;
}

// Does not present, so the caller decides whether the open window ever reaches the terminal.
Window *open_listing() {
    Window *w =
        win_open(&kBorder, kListingLeft, kListingTop, kListingWidth, kListingHeight, kListingAttr);
    for (const char *line : mail_listing) {
        win_puts(w, line);
    }
    return w;
}

BorderSet single_border(uint8_t attr) {
    // Puts the colour in the high byte: attribute 0x16, the first stacked window's frame, turns
    // 0xDA into 0x16DA. With 0x02 the result equals kBorder.
    const auto cell = [attr](uint8_t code) { return static_cast<Cell>(attr << 8 | code); };
    return {cell(0xDA), cell(0xBF), cell(0xC0), cell(0xD9), cell(0xB3), cell(0xC4)};
}

// The ten stacked windows, opened in order, the first at the bottom.
std::vector<Window *> open_ten() {
    // Stacking is switched on before the first window opens, since the works that use these
    // windows change them while they overlap.
    win_set_stacking(1);
    std::vector<Window *> windows;
    for (int i = 0; i < kWindows; ++i) {
        const BorderSet border = single_border(window_frame_attr(i));
        Window *w = win_open(&border, static_cast<int16_t>(window_left(i)),
                             static_cast<int16_t>(window_top(i)), kListingWidth, kListingHeight,
                             window_attr(i));
        // Rows and columns count from 1 inside the frame. The longest line has 51 characters, so
        // none reaches the right edge of the 64 columns.
        for (int row = 1; row <= kListingHeight; ++row) {
            win_goto(w, 1, static_cast<int16_t>(row));
            win_put_text(w, window_line(i, row).c_str());
        }
        windows.push_back(w);
    }
    return windows;
}

void hidden_cursor() {
    int10_set_cursor_type(15, 14);
}

// What the work keeps open between iterations (one work per process).
Window *w = nullptr;
// Stays in opening order, so an index is a window's number even after raises. The back is window
// 9, which hide_show and move treat as the top one.
std::vector<Window *> windows;
std::vector<int> order; // bottom to top

// The returned functions hold console by reference and share the variables above, so the console
// must outlive the Work, and set_up must run before the first iteration.
Work work_named(const std::string &name, Console &console) {
    if (name == "popup") {
        return {hidden_cursor, [&console](int, const std::function<void()> &) {
                    // Opened and closed before the single present(), so the update sees only what
                    // is left once both are done.
                    win_close(open_listing());
                    console.present();
                }};
    }
    if (name == "popup_shown") {
        return {hidden_cursor, [&console](int, const std::function<void()> &checkpoint) {
                    Window *listing = open_listing();
                    console.present();
                    // Called while the listing is open and presented, so the comparison sees the
                    // window itself and not just the restored background.
                    checkpoint();
                    win_close(listing);
                    console.present();
                }};
    }
    if (name == "typing") {
        return {[] {
                    w = win_open(&kBorder, kListingLeft, kListingTop, kListingWidth, kListingHeight,
                                 kListingAttr);
                    int10_set_cursor_type(10, 11);
                    win_goto(w, 1, 1);
                },
                [&console](int iteration, const std::function<void()> &) {
                    // The letter changes with the iteration, 'a' in 0 and 'b' in 1, so typing over
                    // the same cells still changes them.
                    const char ch = static_cast<char>('a' + iteration % 26);
                    for (int typed = 0; typed < kTypedCharacters; ++typed) {
                        // The place is worked out from the character's number: number 63 goes to
                        // column 64 of row 1, and number 64 to column 1 of row 2. The last, 999,
                        // lands at column 40 of row 16, within the 18 rows.
                        w->col = static_cast<int16_t>(typed_col(typed));
                        w->row = static_cast<int16_t>(typed_row(typed));
                        win_putc(w, ch);
                        win_goto(w, static_cast<int16_t>(typed_col(typed + 1)),
                                 static_cast<int16_t>(typed_row(typed + 1)));
                        console.present();
                    }
                }};
    }
    if (name == "insert") {
        return {[] {
                    w = win_open(&kBorder, 0, 0, kEditWidth, kEditHeight, kEditAttr);
                    std::string line;
                    for (int col = 1; col <= kEditWidth; ++col) {
                        line += full_line_char(col);
                    }
                    win_goto(w, 1, kEditRow);
                    win_puts(w, line.c_str());
                    int10_set_cursor_type(10, 11);
                    // Leaves the position where every insert also ends, so the first iteration
                    // starts like the later ones.
                    win_goto(w, 2, kEditRow);
                },
                [&console](int iteration, const std::function<void()> &) {
                    for (int inserted = 0; inserted < kInsertedCharacters; ++inserted) {
                        // Set afresh for each insert, because the round before ended with a move
                        // to column 2.
                        w->col = 1;
                        w->row = kEditRow;
                        win_insert_char(w, static_cast<int16_t>('a' + (iteration + inserted) % 26));
                        win_goto(w, 2, kEditRow);
                        console.present();
                    }
                }};
    }
    if (name == "every_cell") {
        // Even iterations show the other screen, odd ones the background.
        return {hidden_cursor, [&console](int iteration, const std::function<void()> &) {
                    // serve() has drawn the background before iteration 0, so that iteration
                    // already changes every cell. This holds later only while even and odd numbers
                    // alternate.
                    if (iteration % 2 == 0) {
                        fill_screen(other_screen_char, other_screen_attr);
                    } else {
                        fill_screen(background_char, background_attr);
                    }
                    console.present();
                }};
    }
    if (name == "raise") {
        return {[] {
                    hidden_cursor();
                    windows = open_ten();
                    order = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
                },
                [&console](int, const std::function<void()> &checkpoint) {
                    for (int step = 0; step < kWindows; ++step) {
                        // order mirrors the stacking that win_raise() produces: after step 0 it
                        // reads 1 to 9, then 0. The two must change together, or a later step
                        // would raise a window that is not at the bottom.
                        const int bottom = order.front();
                        order.erase(order.begin());
                        order.push_back(bottom);
                        win_raise(windows[static_cast<size_t>(bottom)]);
                        console.present();
                        if (step == 0) {
                            checkpoint();
                        }
                    }
                }};
    }
    if (name == "hide_show") {
        return {[] {
                    hidden_cursor();
                    windows = open_ten();
                },
                [&console](int, const std::function<void()> &checkpoint) {
                    // Each half has its own present(), so an iteration is two updates and ends
                    // with the window visible, ready for the next.
                    win_hide(windows.back());
                    console.present();
                    checkpoint();
                    win_show(windows.back());
                    console.present();
                }};
    }
    if (name == "move") {
        return {[] {
                    hidden_cursor();
                    windows = open_ten();
                },
                [&console](int, const std::function<void()> &checkpoint) {
                    // Window 9 stands at column 13, row 4. One column further right, its 66
                    // columns end exactly at the screen's edge, and the second move puts it back
                    // for the next iteration.
                    const int left = window_left(kWindows - 1), top = window_top(kWindows - 1);
                    win_move(windows.back(), static_cast<int16_t>(left + 1),
                             static_cast<int16_t>(top));
                    console.present();
                    checkpoint();
                    win_move(windows.back(), static_cast<int16_t>(left), static_cast<int16_t>(top));
                    console.present();
                }};
    }
    return {};
}

// Returns 2 for an unknown work, 1 when an answer cannot be sent, and 0 when a negative command or
// the end of the pipe stops the loop.
int serve(const std::string &name, Console &console, const SimulatedDisplay &display) {
    const Work work = work_named(name, console);
    if (!work.set_up) {
        return 2;
    }
    // Drawn before set_up, so the windows open over the text. The ready answer follows the first
    // present(), which keeps all of this out of the timed part.
    fill_screen(background_char, background_attr);
    work.set_up();
    console.present();
    if (!answer(kReadyAnswer)) {
        return 1;
    }
    int32_t command = 0;
    // The command is itself the iteration number, so 0 selects the run whose pages are sent.
    while (next_command(command) && command >= 0) {
        // Only the first iteration stops at the checkpoints.
        const bool first = command == 0;
        // Sends the page, then blocks until another command arrives; its value is ignored. A
        // failure here cannot be returned through the work, so _exit ends the process at once,
        // without running destructors. In later iterations the call does nothing.
        const std::function<void()> checkpoint = [first, &display] {
            int32_t go_on = 0;
            if (first && !(send_page(kCheckpointAnswer, display) && next_command(go_on))) {
                _exit(1);
            }
        };
        const auto start = std::chrono::steady_clock::now();
        work.iteration(command, checkpoint);
        const auto took = std::chrono::steady_clock::now() - start;
        // The time was taken before this, so sending the final page is not counted, though waits
        // at checkpoints in iteration 0 are. The page goes first and the nanoseconds last, which
        // makes the time the closing answer of every iteration.
        if ((first && !send_page(kPageAnswer, display)) ||
            !answer(std::chrono::duration_cast<std::chrono::nanoseconds>(took).count())) {
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        return 2;
    }
    const std::string name = argv[1];
    SimulatedDisplay display;
    // The scr_ and win_ calls take no display argument, so it is installed before the work starts.
    // Being a local of main, it outlives the whole terminal_run call.
    display.install();
    return terminal_run(display, [&](Console &console) { return serve(name, console, display); });
}

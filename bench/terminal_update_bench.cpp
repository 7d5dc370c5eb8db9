// Bringing a terminal up to date after a change of one cell, one row and
// the whole screen: time per update and bytes written per update, into a
// pseudo-terminal whose other side a thread drains.
#include <pty.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <clocale>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <thread>

#include "terminal/terminal_screen.h"
#include "video/simulated_display.h"

namespace {

// Ends a batch of output on the drained side, so that the drain can tell
// when everything before it has arrived. ncurses never writes these bytes
// (they are no UTF-8).
constexpr std::string_view kMarker = "\xff\xfe\xfd";

class DrainedPty {
  public:
    DrainedPty() {
        winsize size{};
        size.ws_col = 80;
        size.ws_row = 25;
        openpty(&master_, &slave_, nullptr, nullptr, &size);
        drain_ = std::thread([this] { drain(); });
    }
    ~DrainedPty() {
        close(slave_); // the drain's read then fails and it ends
        drain_.join();
        close(master_);
    }
    int slave() const { return slave_; }

    // The bytes that reached the other side so far, once all written
    // before this call have arrived.
    size_t bytes_so_far() {
        std::unique_lock lock(mutex_);
        const int wanted = markers_seen_ + 1;
        if (write(slave_, kMarker.data(), kMarker.size()) < 0) {
            return bytes_;
        }
        seen_.wait(lock, [&] { return markers_seen_ >= wanted; });
        return bytes_;
    }

  private:
    void drain() {
        char buffer[65536];
        size_t matched = 0; // marker bytes matched at the end of the stream
        while (true) {
            const ssize_t count = read(master_, buffer, sizeof buffer);
            if (count <= 0) {
                return;
            }
            std::lock_guard lock(mutex_);
            for (ssize_t i = 0; i < count; ++i) {
                ++bytes_;
                matched =
                    buffer[i] == kMarker[matched] ? matched + 1 : (buffer[i] == kMarker[0] ? 1 : 0);
                if (matched == kMarker.size()) {
                    bytes_ -= kMarker.size();
                    matched = 0;
                    ++markers_seen_;
                    seen_.notify_all();
                }
            }
        }
    }

    int master_ = -1, slave_ = -1;
    std::thread drain_;
    std::mutex mutex_;
    std::condition_variable seen_;
    size_t bytes_ = 0;
    int markers_seen_ = 0;
};

// Runs change(display, iteration) and one update per benchmark iteration.
template <typename Change>
void measure(benchmark::State &state, Change change) {
    std::setlocale(LC_ALL, "C.UTF-8");
    DrainedPty pty;
    SimulatedDisplay display;
    TerminalScreen screen(pty.slave(), pty.slave(), "xterm-256color");
    if (!screen.ok()) {
        state.SkipWithError("ncurses cannot use xterm-256color");
        return;
    }
    screen.draw(display);
    const size_t before = pty.bytes_so_far();
    int iteration = 0;
    for (auto _ : state) {
        change(display, iteration++);
        screen.draw(display);
    }
    screen.give_back();
    const size_t written = pty.bytes_so_far() - before;
    state.counters["bytes_per_update"] =
        benchmark::Counter(static_cast<double>(written), benchmark::Counter::kAvgIterations);
}

Cell changing_cell(int col, int row, int iteration) {
    const int attribute = ((row + iteration) % 8) << 4 | ((col + iteration) % 16);
    return static_cast<Cell>(attribute << 8 | ('A' + (col + row + iteration) % 26));
}

void BM_UpdateOneCell(benchmark::State &state) {
    measure(state, [](SimulatedDisplay &display, int iteration) {
        display.set_cell(0, 40, 12, static_cast<Cell>(0x0700 | ('a' + iteration % 26)));
    });
}
BENCHMARK(BM_UpdateOneCell);

void BM_UpdateOneLine(benchmark::State &state) {
    measure(state, [](SimulatedDisplay &display, int iteration) {
        for (int col = 0; col < display.columns(); ++col) {
            display.set_cell(0, col, 12, changing_cell(col, 12, iteration));
        }
    });
}
BENCHMARK(BM_UpdateOneLine);

void BM_UpdateFullScreen(benchmark::State &state) {
    measure(state, [](SimulatedDisplay &display, int iteration) {
        for (int row = 0; row < display.rows(); ++row) {
            for (int col = 0; col < display.columns(); ++col) {
                display.set_cell(0, col, row, changing_cell(col, row, iteration));
            }
        }
    });
}
BENCHMARK(BM_UpdateFullScreen);

} // namespace

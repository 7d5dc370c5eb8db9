// Cost of the line and character edits on a full-screen window of an 80 x 25
// simulated display, per cell each edit moves. Every moved cell is a read
// and a write through the video services, so the figure is the price of one
// cell round trip.
#include <benchmark/benchmark.h>

#include <textwin/simulated_display.h>
#include <textwin/window.h>

using namespace textwin;

namespace {

constexpr int16_t kWidth = 78;
constexpr int16_t kHeight = 23;

const BorderSet kBorder = {0x07C9, 0x07BB, 0x07C8, 0x07BC, 0x07BA, 0x07CD};

// A window whose 78 x 23 interior fills the screen inside its frame, every
// interior cell holding a character in its own attribute.
class FullScreenWindow {
  public:
    FullScreenWindow() {
        display_.install();
        scr_page = 0;
        w = win_open(&kBorder, 0, 0, kWidth, kHeight, 0x1E);
        for (int row = 1; row <= kHeight; ++row) {
            for (int col = 1; col <= kWidth; ++col) {
                const Cell ch = static_cast<Cell>('!' + (row * kWidth + col) % 90);
                const Cell attr = static_cast<Cell>((row + col) & 0x7F);
                display_.set_cell(0, col, row, static_cast<Cell>(attr << 8 | ch));
            }
        }
    }
    ~FullScreenWindow() { win_close(w); }
    FullScreenWindow(const FullScreenWindow &) = delete;
    FullScreenWindow &operator=(const FullScreenWindow &) = delete;

    Window *w = nullptr;

  private:
    SimulatedDisplay display_;
};

// Time per moved cell: the counter is cells per iteration, inverted rate.
void count_cells_moved(benchmark::State &state, double cells_per_call) {
    state.counters["per_cell_moved"] =
        benchmark::Counter(cells_per_call, benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}

// At column 1 the other 77 cells of the line move one column right; the
// last one is dropped.
void BM_InsertCharFullLine(benchmark::State &state) {
    FullScreenWindow screen;
    for (auto _ : state) {
        screen.w->col = 1;
        screen.w->row = 12;
        benchmark::DoNotOptimize(win_insert_char(screen.w, 'x'));
    }
    count_cells_moved(state, kWidth - 1);
}
BENCHMARK(BM_InsertCharFullLine);

// At column 1 the 77 cells right of the cursor move one column left.
void BM_DeleteCharFullLine(benchmark::State &state) {
    FullScreenWindow screen;
    for (auto _ : state) {
        screen.w->col = 1;
        screen.w->row = 12;
        benchmark::DoNotOptimize(win_delete_char(screen.w));
    }
    count_cells_moved(state, kWidth - 1);
}
BENCHMARK(BM_DeleteCharFullLine);

// On row 1 the 22 rows below move down one row in one scroll call.
void BM_InsertLineTopRow(benchmark::State &state) {
    FullScreenWindow screen;
    for (auto _ : state) {
        screen.w->col = 1;
        screen.w->row = 1;
        benchmark::DoNotOptimize(win_insert_line(screen.w));
    }
    count_cells_moved(state, static_cast<double>(kHeight - 1) * kWidth);
}
BENCHMARK(BM_InsertLineTopRow);

} // namespace

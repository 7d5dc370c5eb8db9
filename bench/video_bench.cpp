// Cost of single video service calls on an 80 x 25 simulated display, the
// way the screen layer makes them: a cursor placement and a one-cell read
// or write, through an installed display and through the built-in default
// one; and the longer services: a row written with one count, a page
// scrolled by a line. "per_cell" is the time per cell read or written.
#include <benchmark/benchmark.h>

#include <textwin/int10.h>
#include <textwin/screen.h>
#include <textwin/simulated_display.h>

using namespace textwin;

namespace {

void report_cells(benchmark::State &state, double cells_per_iteration) {
    state.counters["per_cell"] =
        benchmark::Counter(cells_per_iteration, benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
}

// Every cell of the 80 x 25 page once per iteration, one call pair each.
template <typename CellCall>
void every_cell(benchmark::State &state, CellCall cell_call) {
    for (auto _ : state) {
        for (int16_t row = 0; row < 25; ++row) {
            for (int16_t col = 0; col < 80; ++col) {
                cell_call(col, row);
            }
        }
    }
    report_cells(state, 2000.0);
}

void put_cell(int16_t col, int16_t row) {
    scr_put_cell(col, row, static_cast<Cell>(0x1E00 | (col + row)));
}

void get_cell(int16_t col, int16_t row) {
    benchmark::DoNotOptimize(scr_get_cell(col, row));
}

void BM_PutCell(benchmark::State &state) {
    SimulatedDisplay display;
    display.install();
    every_cell(state, put_cell);
    int10_set_provider(nullptr, nullptr);
}
BENCHMARK(BM_PutCell);

void BM_GetCell(benchmark::State &state) {
    SimulatedDisplay display;
    display.install();
    every_cell(state, get_cell);
    int10_set_provider(nullptr, nullptr);
}
BENCHMARK(BM_GetCell);

// The same calls on the display the services use when none is installed.
void BM_PutCellDefaultDisplay(benchmark::State &state) {
    int10_set_provider(nullptr, nullptr);
    every_cell(state, put_cell);
}
BENCHMARK(BM_PutCellDefaultDisplay);

void BM_GetCellDefaultDisplay(benchmark::State &state) {
    int10_set_provider(nullptr, nullptr);
    every_cell(state, get_cell);
}
BENCHMARK(BM_GetCellDefaultDisplay);

// One call with a count of 80 per row.
void BM_WriteRowWithOneCount(benchmark::State &state) {
    SimulatedDisplay display;
    display.install();
    for (auto _ : state) {
        for (int16_t row = 0; row < 25; ++row) {
            scr_put_cells(0, row, 80, 0x1E41);
        }
    }
    report_cells(state, 2000.0);
    int10_set_provider(nullptr, nullptr);
}
BENCHMARK(BM_WriteRowWithOneCount);

// The whole page up by one line: 1920 cells moved, 80 blanked.
void BM_ScrollPageUp(benchmark::State &state) {
    SimulatedDisplay display;
    display.install();
    const ScrollRect page{0, 0, 79, 24};
    for (auto _ : state) {
        int10_scroll_up(&page, 1, 0x07);
    }
    report_cells(state, 2000.0);
    int10_set_provider(nullptr, nullptr);
}
BENCHMARK(BM_ScrollPageUp);

} // namespace

// How textwin's own costs grow: opening and closing a window with the area
// of its frame, inserting a character with the width of the line, and an
// update of the terminal with the number of cells that changed (not with
// the size of the screen). Google Benchmark fits the complexity.
#include <benchmark/benchmark.h>

#include "measure_updates.h"
#include <textwin/simulated_display.h>
#include <textwin/window.h>

using namespace textwin;

namespace {

constexpr BorderSet kBorder = {0x02DA, 0x02BF, 0x02C0, 0x02D9, 0x02B3, 0x02C4};

// A frame of width x height interior cells in the top-left corner.
void BM_OpenCloseByFrameArea(benchmark::State &state) {
    const auto width = static_cast<int16_t>(state.range(0));
    const auto height = static_cast<int16_t>(state.range(1));
    SimulatedDisplay display;
    display.install();
    for (auto _ : state) {
        Window *w = win_open(&kBorder, 0, 0, width, height, 0x0E);
        benchmark::DoNotOptimize(w);
        win_close(w);
    }
    state.SetComplexityN((width + 2) * (height + 2));
    int10_set_provider(nullptr, nullptr);
}
BENCHMARK(BM_OpenCloseByFrameArea)
    ->Args({2, 1})
    ->Args({6, 3})
    ->Args({14, 6})
    ->Args({30, 10})
    ->Args({46, 16})
    ->Args({64, 18})
    ->Args({78, 23})
    ->Complexity(benchmark::oN);

// At column 1 of a full line of a window range(0) columns wide.
void BM_InsertCharByLineWidth(benchmark::State &state) {
    const auto width = static_cast<int16_t>(state.range(0));
    SimulatedDisplay display;
    display.install();
    Window *w = win_open(&kBorder, 0, 0, width, 3, 0x1E);
    for (int col = 1; col <= width; ++col) {
        display.set_cell(0, col, 2, static_cast<Cell>(0x1E00 | ('a' + col % 26)));
    }
    for (auto _ : state) {
        w->col = 1;
        w->row = 2;
        benchmark::DoNotOptimize(win_insert_char(w, 'x'));
    }
    state.SetComplexityN(width);
    win_close(w);
    int10_set_provider(nullptr, nullptr);
}
BENCHMARK(BM_InsertCharByLineWidth)->DenseRange(8, 78, 10)->Complexity(benchmark::oN);

// range(0) cells changed, row after row from the top, then one update into
// a drained pseudo-terminal; bytes_per_update alongside.
void BM_UpdateByChangedCells(benchmark::State &state) {
    const int changed = static_cast<int>(state.range(0));
    measure_updates(state, [changed](SimulatedDisplay &display, int iteration) {
        const Cell cell = static_cast<Cell>(0x0700 | ('a' + iteration % 26));
        for (int i = 0; i < changed; ++i) {
            display.set_cell(0, i % display.columns(), i / display.columns(), cell);
        }
    });
    state.SetComplexityN(changed);
}
BENCHMARK(BM_UpdateByChangedCells)->RangeMultiplier(4)->Range(1, 2000)->Complexity(benchmark::oN);

} // namespace

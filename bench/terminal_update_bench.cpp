// Bringing a terminal up to date after a change of one cell, one row and
// the whole screen: time per update and bytes written per update, into a
// pseudo-terminal whose other side a thread drains.
#include <benchmark/benchmark.h>

#include "measure_updates.h"

using namespace textwin;

namespace {

Cell changing_cell(int col, int row, int iteration) {
    const int attribute = ((row + iteration) % 8) << 4 | ((col + iteration) % 16);
    return static_cast<Cell>(attribute << 8 | ('A' + (col + row + iteration) % 26));
}

void BM_UpdateOneCell(benchmark::State &state) {
    measure_updates(state, [](SimulatedDisplay &display, int iteration) {
        display.set_cell(0, 40, 12, static_cast<Cell>(0x0700 | ('a' + iteration % 26)));
    });
}
BENCHMARK(BM_UpdateOneCell);

void BM_UpdateOneLine(benchmark::State &state) {
    measure_updates(state, [](SimulatedDisplay &display, int iteration) {
        for (int col = 0; col < display.columns(); ++col) {
            display.set_cell(0, col, 12, changing_cell(col, 12, iteration));
        }
    });
}
BENCHMARK(BM_UpdateOneLine);

void BM_UpdateFullScreen(benchmark::State &state) {
    measure_updates(state, [](SimulatedDisplay &display, int iteration) {
        for (int row = 0; row < display.rows(); ++row) {
            for (int col = 0; col < display.columns(); ++col) {
                display.set_cell(0, col, row, changing_cell(col, row, iteration));
            }
        }
    });
}
BENCHMARK(BM_UpdateFullScreen);

} // namespace

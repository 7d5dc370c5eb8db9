// Bringing a terminal up to date after a change of one cell (in the colours
// drawn last, and in others), one row and the whole screen: time per update and bytes written per
// update, into a pseudo-terminal whose other side a thread drains.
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

// One cell whose colours differ from the last cell drawn: 0x1E and 0x07 in
// turn, so that every update sets both colours.
void BM_UpdateOneCellNewColours(benchmark::State &state) {
    measure_updates(state, [](SimulatedDisplay &display, int iteration) {
        const Cell attribute = iteration % 2 == 0 ? 0x1E00 : 0x0700;
        display.set_cell(0, 40, 12, static_cast<Cell>(attribute | ('a' + iteration % 26)));
    });
}
BENCHMARK(BM_UpdateOneCellNewColours);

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

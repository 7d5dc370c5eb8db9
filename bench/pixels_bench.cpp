// The pixel renderer against a plain copy of a 720 x 400 RGB frame, measured
// in the same iterations: a full redraw of the 80 x 25 page (every cell
// changed), and the redraw after one typed character (one cell and the
// cursor's move). Each iteration times the render and a frame copy apart;
// the counters are their ratios, so the machine's speed cancels out:
//   x_frame_copy   the render's time / the frame copy's
//   x_cell         (one character only) the render's time / a full
//                  redraw's time per cell, the cells' worth of pixels a
//                  typed key costs
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include <textwin/pixels.h>

using namespace textwin;

namespace {

using Clock = std::chrono::steady_clock;

double seconds_of(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A screen of text in varied attributes; shift changes every cell.
void fill(SimulatedDisplay &display, int shift) {
    for (int row = 0; row < 25; row++) {
        for (int col = 0; col < 80; col++) {
            const int i = row * 80 + col + shift;
            display.set_cell(0, col, row,
                             static_cast<Cell>((0x10 + i % 0x60) << 8 | (i % 94 + 33)));
        }
    }
}

// The peer: one frame of the same size copied as it is.
double frame_copy(std::vector<uint8_t> &to, const std::vector<uint8_t> &from) {
    const Clock::time_point start = Clock::now();
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    return seconds_of(start);
}

void BM_FullRedraw(benchmark::State &state) {
    SimulatedDisplay display;
    PixelRenderer renderer;
    renderer.render(display, 0);
    std::vector<uint8_t> copy(renderer.image().pixels.size());
    double render_time = 0, copy_time = 0;
    int shift = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fill(display, ++shift);
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(renderer.render(display, 0));
        render_time += seconds_of(start);
        copy_time += frame_copy(copy, renderer.image().pixels);
    }
    state.counters["x_frame_copy"] = render_time / copy_time;
}
BENCHMARK(BM_FullRedraw);

void BM_TypedCharacter(benchmark::State &state) {
    SimulatedDisplay display;
    fill(display, 0);
    PixelRenderer renderer, full;
    renderer.render(display, 0);
    std::vector<uint8_t> copy(renderer.image().pixels.size());
    double render_time = 0, copy_time = 0, full_time = 0;
    int typed = 0;
    for (auto _ : state) {
        // A character written at the cursor, which moves on.
        const int col = typed % 78 + 1, row = typed / 78 % 23 + 1;
        typed++;
        display.set_cell(0, col, row, static_cast<Cell>(0x1E00 | ('a' + typed % 26)));
        VideoRegisters regs{0x0200, 0, 0, static_cast<uint16_t>(row << 8 | (col + 1))};
        display.service(regs);

        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(renderer.render(display, 0));
        render_time += seconds_of(start);
        copy_time += frame_copy(copy, renderer.image().pixels);

        state.PauseTiming();
        fill(display, typed); // every cell, for the full redraw's time per cell
        start = Clock::now();
        benchmark::DoNotOptimize(full.render(display, 0));
        full_time += seconds_of(start);
        fill(display, 0);
        renderer.render(display, 0);
        state.ResumeTiming();
    }
    state.counters["x_frame_copy"] = render_time / copy_time;
    state.counters["x_cell"] = render_time / (full_time / 2000);
}
BENCHMARK(BM_TypedCharacter);

} // namespace

// Cost of opening and closing a window and of writing into it, on an 80 x 25
// simulated display. "per_cell" is the time per cell read or written;
// "calls" the video service calls one iteration makes.
#include <benchmark/benchmark.h>

#include <cstring>

#include <textwin/simulated_display.h>
#include <textwin/window.h>

using namespace textwin;

namespace {

constexpr BorderSet kBorder = {0x1FC9, 0x1FBB, 0x1FC8, 0x1FBC, 0x1FBA, 0x1FCD};
constexpr uint16_t kAttr = 0x1E;
constexpr int16_t kFullWidth = 78;
constexpr int16_t kFullHeight = 23;
constexpr const char kLine[] = "The quick brown fox jumps over the lazy ";
static_assert(sizeof kLine - 1 == 40);

// A provider that counts the service calls it forwards to a display.
struct CallCounter {
    SimulatedDisplay *display;
    long calls = 0;

    static void provide(VideoRegisters *regs, void *context) {
        auto *self = static_cast<CallCounter *>(context);
        ++self->calls;
        self->display->service(*regs);
    }
};

// The service calls one run of operation makes on display.
template <typename Operation>
long count_calls(SimulatedDisplay &display, Operation operation) {
    CallCounter counter{&display};
    int10_set_provider(CallCounter::provide, &counter);
    operation();
    display.install();
    return counter.calls;
}

void report(benchmark::State &state, double cells_per_iteration, long calls_per_iteration) {
    state.counters["per_cell"] =
        benchmark::Counter(cells_per_iteration, benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
    state.counters["calls"] = static_cast<double>(calls_per_iteration);
}

// The frame fills the screen: 2000 cells saved, 206 frame cells and 1794
// interior blanks written, 2000 cells restored.
void BM_OpenCloseFullScreen(benchmark::State &state) {
    SimulatedDisplay display;
    display.install();
    const auto open_close = [] {
        Window *w = win_open(&kBorder, 0, 0, kFullWidth, kFullHeight, kAttr);
        benchmark::DoNotOptimize(w);
        win_close(w);
    };
    const long calls = count_calls(display, open_close);
    for (auto _ : state) {
        open_close();
    }
    report(state, 2000.0 + 206.0 + 1794.0 + 2000.0, calls);
    int10_set_provider(nullptr, nullptr);
}
BENCHMARK(BM_OpenCloseFullScreen);

// A 40-character line from column 1 of the full-screen window.
void BM_PutsLine(benchmark::State &state) {
    SimulatedDisplay display;
    display.install();
    Window *w = win_open(&kBorder, 0, 0, kFullWidth, kFullHeight, kAttr);
    const auto puts_line = [w] {
        w->col = 1;
        benchmark::DoNotOptimize(win_puts(w, kLine));
    };
    const long calls = count_calls(display, puts_line);
    for (auto _ : state) {
        puts_line();
    }
    report(state, std::strlen(kLine), calls);
    win_close(w);
    int10_set_provider(nullptr, nullptr);
}
BENCHMARK(BM_PutsLine);

// One character at a time along row 1, back to column 1 at the right edge,
// so that every character is written.
void BM_PutcCharacter(benchmark::State &state) {
    SimulatedDisplay display;
    display.install();
    Window *w = win_open(&kBorder, 0, 0, kFullWidth, kFullHeight, kAttr);
    const auto putc_one = [w] {
        benchmark::DoNotOptimize(win_putc(w, 'x'));
        if (w->col > w->width) {
            w->col = 1;
        }
    };
    const long calls = count_calls(display, putc_one);
    for (auto _ : state) {
        putc_one();
    }
    report(state, 1.0, calls);
    win_close(w);
    int10_set_provider(nullptr, nullptr);
}
BENCHMARK(BM_PutcCharacter);

} // namespace

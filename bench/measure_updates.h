// Times bringing a terminal up to date after a change to the display, and
// counts the bytes written, into a pseudo-terminal whose other side a
// thread drains.
#ifndef TEXTWIN_BENCH_MEASURE_UPDATES_H
#define TEXTWIN_BENCH_MEASURE_UPDATES_H

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstddef>

#include "drained_pty.h"
#include "terminal/terminal_screen.h"
#include <textwin/simulated_display.h>

// Runs change(display, iteration) and one update per benchmark iteration
// on an 80 x 25 display drawn for xterm-256color; bytes_per_update
// alongside the time.
template <typename Change>
void measure_updates(benchmark::State &state, Change change) {
    std::setlocale(LC_ALL, "C.UTF-8");
    DrainedPty pty;
    textwin::SimulatedDisplay display;
    textwin::detail::TerminalScreen screen(pty.slave(), pty.slave(), "xterm-256color");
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
    state.counters["bytes_per_update"] = benchmark::Counter(
        static_cast<double>(pty.bytes_so_far() - before), benchmark::Counter::kAvgIterations);
}

#endif

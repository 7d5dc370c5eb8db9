// What the side-by-side benchmarks share: the sides run one after the other
// in every iteration, their terminals compared cell for cell before timing,
// the counters of time and bytes per operation with the ratios textwin /
// each peer, and a main that prints them as a table after the usual output.
#ifndef TEXTWIN_BENCH_SIDE_BY_SIDE_REPORT_H
#define TEXTWIN_BENCH_SIDE_BY_SIDE_REPORT_H

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "vterm_screen.h"

// Empty when the two screens are the same (and, with_cursor, their cursors),
// else their first difference.
std::string screen_difference(const ShownScreen &textwin, const ShownScreen &peer,
                              const std::string &peer_name, bool with_cursor);

// The seconds work() takes.
template <typename Work>
double seconds(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One program of a comparison, on its own drained terminal.
struct Side {
    std::string name; // "textwin", "ncurses", "termbox", "tickit"
    // Runs the work of iteration number iteration and returns the seconds
    // it took (negative: the program failed); in iteration 0 it calls
    // checkpoint() where the terminals are to be compared midway.
    std::function<double(int iteration, const std::function<void()> &checkpoint)> run;
    std::function<ShownScreen()> shown;  // once all written has arrived
    std::function<size_t()> bytes;       // sent so far
    std::function<void()> stop_watching; // the terminal's screen is not needed any more
    // Where set: empty when what the terminal showed at checkpoint at (the
    // last: at the end) is what the program's own display showed then.
    std::function<std::string(size_t at, const ShownScreen &shown)> check_own = {};
};

// Runs every side once untimed, sides[0] being textwin: each peer's terminal
// must then show what textwin's shows at every checkpoint and at the end
// (with_cursor: the cursors too), and each side pass its own check_own, or
// the benchmark fails. Then times every
// side in each iteration, one after the other, and reports per operation
// (operations_per_iteration of them); the manual time is textwin's.
void side_by_side(benchmark::State &state, std::vector<Side> &sides, int operations_per_iteration,
                  bool with_cursor);

// Runs the benchmarks as Google Benchmark's main does, then prints the
// figures (the medians where there are repetitions) as a table; fails (1)
// when any benchmark stopped with an error.
int side_by_side_main(int argc, char **argv);

#endif

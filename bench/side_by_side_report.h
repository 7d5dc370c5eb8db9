// What the side-by-side benchmarks share: the two terminals compared cell
// for cell, the timing of one side's work, the counters of time and bytes
// per operation with their ratios textwin / ncurses, and a main that prints
// them as a table after the usual output.
#ifndef TEXTWIN_BENCH_SIDE_BY_SIDE_REPORT_H
#define TEXTWIN_BENCH_SIDE_BY_SIDE_REPORT_H

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <string>

#include "vterm_screen.h"

// Empty when the two screens are the same (and, with_cursor, their cursors),
// else their first difference.
std::string screen_difference(const ShownScreen &textwin, const ShownScreen &ncurses,
                              bool with_cursor);

// The seconds work() takes.
template <typename Work>
double seconds(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The counters of one benchmark: each side's time and bytes per operation
// and the ratios textwin / ncurses.
void report_side_by_side(benchmark::State &state, double operations, double textwin_seconds,
                         double ncurses_seconds, size_t textwin_bytes, size_t ncurses_bytes);

// Runs the benchmarks as Google Benchmark's main does, then prints the
// figures (the medians where there are repetitions) as a table.
int side_by_side_main(int argc, char **argv);

#endif

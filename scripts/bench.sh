#!/usr/bin/env bash
# Builds the release preset and runs textwin beside ncursesw, termbox and
# tickit on the same work, a keystroke's round trip beside a raw echo, the
# bytes and time of single terminal updates, then textwin's own scaling
# benchmarks. Prints the machine, the benchmark output and the tables of
# time and byte ratios textwin / each peer; fails when a side-by-side
# benchmark found the screens different. Extra arguments go to the
# side-by-side, stacking, click and keystroke benchmarks (for example
# --benchmark_repetitions=5 --benchmark_report_aggregates_only=true).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"

echo "=== machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "=== textwin beside ncurses, termbox and tickit"
build/release/bench/side_by_side_bench "$@"
echo "=== a keystroke's round trip, textwin beside a raw echo"
build/release/bench/keystroke_bench "$@"
echo "=== windows in any order, textwin beside the panel library, termbox and tickit"
build/release/bench/stacking_bench "$@"
echo "=== a click's round trip beside a key's"
build/release/bench/click_bench "$@"
echo "=== single terminal updates"
build/release/bench/terminal_update_bench
echo "=== textwin's scaling"
build/release/bench/scaling_bench
if [ -x build/release/bench/pixels_bench ]; then
    echo "=== the pixel renderer beside a frame copy"
    build/release/bench/pixels_bench
fi

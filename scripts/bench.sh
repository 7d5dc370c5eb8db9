#!/usr/bin/env bash
# Builds the release preset and runs textwin beside ncursesw on the same
# work, then textwin's own scaling benchmarks. Prints the machine, the
# benchmark output and the table of time and byte ratios textwin / ncurses.
# Extra arguments go to the side-by-side benchmark (for example
# --benchmark_repetitions=5).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"

echo "=== machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "=== textwin and ncurses side by side"
build/release/bench/side_by_side_bench "$@"
echo "=== textwin's scaling"
build/release/bench/scaling_bench

#!/usr/bin/env bash
# Installs a build of textwin into a throwaway prefix and builds the examples
# against it, once through the CMake package and once through pkg-config.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/dev}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
cmake -S examples -B "$prefix/examples" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$prefix/examples"
"$prefix/examples/overlapping_windows" | tail -n 13 >"$prefix/cmake.out"

export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
# shellcheck disable=SC2046 # pkg-config's output is a list of flags
cc -std=c11 -o "$prefix/overlapping_windows" examples/c/overlapping_windows.c \
    $(pkg-config --cflags --libs textwin)
"$prefix/overlapping_windows" | tail -n 13 >"$prefix/pkgconfig.out"

cmp "$prefix/cmake.out" "$prefix/pkgconfig.out"
echo "installed textwin: examples built and run through CMake and pkg-config"

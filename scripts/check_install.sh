#!/usr/bin/env bash
# Installs a build of textwin into a throwaway prefix and builds the examples
# against it, once through the CMake package and once through pkg-config.
# The C example runs and both builds print the same screens; the C++ example
# runs behind a pseudo-terminal, is typed into and must print what was typed.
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

# shellcheck disable=SC2046
c++ -std=c++20 -o "$prefix/typing_window" examples/cpp/typing_window.cpp \
    $(pkg-config --cflags --libs textwin-terminal)

# Runs the typing example on an 80 x 25 pseudo-terminal, waits (with a
# deadline) until it has drawn its help window, types two lines and Esc, and
# looks for them in the screen it prints on leaving.
type_into() {
    local program=$1 keys=$prefix/keys out=$prefix/pty.out status=0
    rm -f "$keys" "$out"
    mkfifo "$keys"
    TERM=xterm-256color LC_ALL=C.UTF-8 timeout 20 script -qefc \
        "stty rows 25 cols 80; exec $program" /dev/null <"$keys" >"$out" &
    local pid=$!
    exec 7>"$keys" # held open, so that the program's input does not end
    for _ in $(seq 100); do
        grep -q "Esc ends" "$out" && break
        sleep 0.1
    done
    printf 'Hi\rthere\033' >&7
    wait "$pid" || status=$?
    exec 7>&-
    if [ "$status" -ne 0 ] ||
        ! tr -d '\r' <"$out" | LC_ALL=C.UTF-8 grep -q '^    ║Hi  *║' ||
        ! tr -d '\r' <"$out" | LC_ALL=C.UTF-8 grep -q '^    ║there  *║'; then
        echo "$program: status $status, typed text not on the printed screen" >&2
        return 1
    fi
}
type_into "$prefix/examples/typing_window"
type_into "$prefix/typing_window"

echo "installed textwin: C and C++ examples built and run through CMake and pkg-config"

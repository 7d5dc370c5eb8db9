#!/usr/bin/env bash
# Installs the Debian packages a task needs that this machine lacks; safe to
# run again (nothing is installed when everything is present).
#
#   scripts/deps.sh [group...]    default: every group
#
#   build   building the library (CMake, Ninja, a C++ compiler, pkg-config)
#   demo    build, and the terminal front end's ncursesw: the demo, textwin-keys
#   test    demo, and what the tests, fuzzing, memcheck and the install check
#           use: GoogleTest and GoogleMock, clang and its sanitizer and fuzzer
#           runtime, valgrind, libvterm, script(1) and tmux; and the pixel
#           renderer's optional parts: libpng (PNG pictures), SDL2 (the
#           window front end), Xvfb, xdotool and Xlib (its end-to-end test); a real
#           xterm on a virtual X display driven with xdotool (the mouse)
#   bench   demo, Google Benchmark, and the side-by-side benchmarks' peers:
#           termbox and libtickit
#   bios    nasm and DOSBox, to record the video BIOS's results again
#           (tests/video/bios_dumps/regenerate.sh); the tests do not need them
#
# As root it runs apt-get; otherwise through sudo where there is sudo.
# Without either it lists the missing packages with the command that
# installs them, and fails.
set -euo pipefail

build=(cmake ninja-build g++ pkg-config)
demo=("${build[@]}" libncurses-dev)
test=("${demo[@]}" googletest libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev valgrind libvterm-dev bsdutils tmux
    libpng-dev libsdl2-dev xvfb xterm xdotool libx11-dev)
bench=("${demo[@]}" libbenchmark-dev libtermbox-dev libtickit-dev)
bios=(nasm dosbox)

[ $# -gt 0 ] || set -- test bench
packages=()
for group in "$@"; do
    case "$group" in
    build) packages+=("${build[@]}") ;;
    demo) packages+=("${demo[@]}") ;;
    test) packages+=("${test[@]}") ;;
    bench) packages+=("${bench[@]}") ;;
    bios) packages+=("${bios[@]}") ;;
    *)
        echo "deps.sh: unknown group '$group' (build, demo, test, bench, bios)" >&2
        exit 2
        ;;
    esac
done
mapfile -t packages < <(printf '%s\n' "${packages[@]}" | sort -u)

if ! command -v dpkg-query >/dev/null; then
    echo "deps.sh: not a Debian system; make sure these (Debian names) are installed: ${packages[*]}" >&2
    exit 0
fi
missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

install=(apt-get install -y --no-install-recommends "${missing[@]}")
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them as root, then run this again:" >&2
    echo "    apt-get update && ${install[*]}" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${install[@]}" -qq
